#include "speech/Voice.h"

#include "controls/MyAssert.h"
#include "platform/backend/Clipboard.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Mmsystem.h"
#include "platform/os/Sound.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Assert.h"
#include "speech/NumberWords.h"
#include "speech/SAPI4unit.h"
#include "speech/SAPI5unit.h"
#include "speech/SpeexPlayer.h"
#include "speech/VoiceFolder.h"
#include "speech/VoiceParser.h"

#include <fstream>
#include <utility>

TVoice* ThisVoice = nullptr;

namespace {

// Set while a say from outside the component is being spoken.
bool isinsay = false;

lumivox::RecordingPlayers defaultPlayers()
{
  lumivox::RecordingPlayers P;
  P.wave = [](const AnsiString& File) { return sndPlaySoundA(File.c_str(), SND_FILENAME); };
  P.speex = [](const AnsiString& File) { return PlaySpeexStream(File); };
  P.beep = [] { MessageBeep(0); };
  return P;
}

lumivox::RecordingPlayers& players()
{
  static lumivox::RecordingPlayers P = defaultPlayers();
  return P;
}

// One round of the message loop: other handlers of the main window run here.
void pump()
{
  if (Application)
    Application->ProcessMessages();
  else
    Sleep(1);
}

// A round, then a wait until something is to be done or a little time
// passed: for waits on something outside the program, such as a word being
// spoken, which must not keep a core busy.
void pumpWaiting()
{
  if (Application)
    Application->ProcessMessagesWaiting(10);
  else
    Sleep(10);
}

void toClipboard(const AnsiString& Text)
{
  lumivox::backend::setClipboardText(lumivox::ansiToUtf8(Text, lumivox::ansiCodePage()));
}

void DoneReadingCallback()
{
  LUMIVOX_ASSERT(ThisVoice);
  ThisVoice->DoneReading();
}

} // namespace

namespace lumivox {
RecordingPlayers setRecordingPlayers(RecordingPlayers Players)
{
  if (!Players.wave && !Players.speex && !Players.beep)
    Players = defaultPlayers();
  return std::exchange(players(), std::move(Players));
}
} // namespace lumivox

TVoice::TVoice(TComponent* AOwner) : TVoiceBase(AOwner)
{
  Path = ".";
  IndexFile = "wordidx.dat";
  TryLoadFromCD = true;
  TryLoadFromNet = false;
  Output = sayAllDigitized;
  SayUnknown = sayIspell;
  Decimalpointname = "komma";
  ExternalVoiceIF = soCLIPBOARD;
  VoiceGender = vgMALE;
  // The engines build their voice lists once per run, here at start.
  if (SAPI4present())
    ListVoicesSAPI4();
  if (SAPI5present())
    ListVoicesSAPI5();
}

TVoice::~TVoice()
{
  if (ThisVoice == this) {
    ThisVoice = nullptr;
    SetSAPI4StopCallback(nullptr); // no end of audio may reach a voice that is gone
  }
  if (SAPI5Available())
    CloseSAPI5();
  if (SAPI4Available())
    CloseSAPI4();
  ExternalVoiceCreated = false;
}

// ---- The outside voice --------------------------------------------------------

void TVoice::InitExternalVoice()
{
  ThisVoice = this;
  SetSAPI4StopCallback(&DoneReadingCallback);
  if (ExternalVoiceCreated || Output == sayAllDigitized)
    return;
  switch (ExternalVoiceIF) {
  case soSAPI5:
    ExternalVoiceCreated = InitSAPI5();
    break;
  case soSAPI4:
    ExternalVoiceCreated = InitSAPI4();
    break;
  case soCLIPBOARD:
    break;
  }
}

Tvoicestate TVoice::GetState()
{
  if (Output == sayAllDigitized)
    return static_cast<Tvoicestate>(SpeakingMark);
  InitExternalVoice();
  switch (ExternalVoiceIF) {
  case soCLIPBOARD:
    return static_cast<Tvoicestate>(SpeakingMark);
  case soSAPI5:
    if (SpeakingMark == vsPAUSED)
      return vsPAUSED;
    return SAPI5Speaking() ? vsSPEAKING : vsSTOPPED;
  case soSAPI4: {
    if (SAPI4Speaking())
      return vsSPEAKING;
    return static_cast<Tvoicestate>(SpeakingMark);
  }
  }
  MyAssert(false, "TVoice:GetState - unknown external voice interface");
  return vsSTOPPED;
}

bool TVoice::IsReading()
{
  InitExternalVoice();
  if (Output == sayAllDigitized)
    return GetState() == vsSPEAKING;
  switch (ExternalVoiceIF) {
  case soCLIPBOARD:
    return false;
  case soSAPI5:
    if (GetState() == vsPAUSED)
      return false;
    return SAPI5Speaking() || GetState() == vsSPEAKING;
  case soSAPI4:
    return SAPI4Speaking() || GetState() == vsSPEAKING;
  }
  MyAssert(false, "TVoice:IsReading - unknown external voice interface");
  return false;
}

void TVoice::Pause()
{
  InitExternalVoice();
  if (Output == sayAllDigitized) {
    SpeakingMark = vsPAUSED;
    return;
  }
  switch (ExternalVoiceIF) {
  case soCLIPBOARD:
    SpeakingMark = vsPAUSED;
    return;
  case soSAPI5:
    SpeakingMark = vsPAUSED;
    PauseSAPI5();
    return;
  case soSAPI4:
    SpeakingMark = vsPAUSED;
    PauseSAPI4();
    return;
  }
  MyAssert(false, "TVoice:Pause - unknown external voice interface");
}

void TVoice::Resume()
{
  InitExternalVoice();
  const bool Digitized = Output == sayAllDigitized;
  if (!Digitized && ExternalVoiceIF != soCLIPBOARD && ExternalVoiceIF != soSAPI5 &&
      ExternalVoiceIF != soSAPI4) {
    MyAssert(false, "TVoice:Resume - unknown external voice interface");
    return;
  }
  if (GetState() != vsPAUSED)
    return;
  SpeakingMark = vsSPEAKING;
  if (Digitized)
    return;
  if (ExternalVoiceIF == soSAPI5)
    ResumeSAPI5();
  else if (ExternalVoiceIF == soSAPI4)
    ResumeSAPI4();
}

void TVoice::StopReading()
{
  InitExternalVoice();
  if (Output != sayAllExternal) {
    StopRequested = true;
    // Unknown words (or the whole text, with no recording loaded) play on
    // the outside voice: a stop silences it too, not only the next word.
    if (Output == sayUnknownExternal &&
        (ExternalVoiceIF == soSAPI5 || ExternalVoiceIF == soSAPI4)) {
      if (ExternalVoiceIF == soSAPI5 ? SAPI5Speaking() : SAPI4Speaking()) {
        if (ExternalVoiceIF == soSAPI5)
          StopSAPI5();
        else
          StopSAPI4();
      }
      // A reading of words running ends itself at the flag.
      if (m_readingDepth == 0)
        SpeakingMark = vsSTOPPED;
    }
    return;
  }
  switch (ExternalVoiceIF) {
  case soCLIPBOARD:
    StopRequested = true;
    SpeakingMark = vsSTOPPED;
    break;
  case soSAPI5:
    StopSAPI5();
    SpeakingMark = vsSTOPPED;
    StopRequested = true;
    DoneReading();
    break;
  case soSAPI4:
    StopSAPI4();
    SpeakingMark = vsSTOPPED;
    StopRequested = true;
    DoneReading();
    break;
  }
}

void TVoice::DoneReading()
{
  if (GetState() == vsSPEAKING)
    SpeakingMark = vsSTOPPED;
}

bool TVoice::SAPI5present()
{
  return SAPI5Available();
}

bool TVoice::SAPI4present()
{
  return SAPI4Available();
}

std::vector<AnsiString> TVoice::ListVoices()
{
  return listvoicesSAPI4();
}

std::vector<AnsiString> TVoice::ListVoicesSAPI4()
{
  return SAPI4Available() ? listvoicesSAPI4() : std::vector<AnsiString>{};
}

std::vector<AnsiString> TVoice::ListVoicesSAPI5()
{
  return SAPI5Available() ? listvoicesSAPI5() : std::vector<AnsiString>{};
}

bool TVoice::SetVoice(const AnsiString& Name)
{
  return setvoiceSAPI4(Name);
}

bool TVoice::SetLanguageVoice(const AnsiString& Code)
{
  // Only espeak-ng's slot picks voices by language; the other keeps its own.
  return ExternalVoiceIF == soSAPI5 && setlanguageSAPI5(Code);
}

bool TVoice::SetVoiceSAPI4(const AnsiString& Name)
{
  return setvoiceSAPI4(Name);
}

bool TVoice::SetVoiceSAPI5(const AnsiString& Name)
{
  return setvoiceSAPI5(Name);
}

AnsiString TVoice::CurrentVoice()
{
  return CurrentVoiceSAPI4Name();
}

AnsiString TVoice::CurrentVoiceSAPI4()
{
  return CurrentVoiceSAPI4Name();
}

AnsiString TVoice::CurrentVoiceSAPI5()
{
  return currentvoiceSAPI5();
}

void TVoice::AfterLoad()
{
  if (OnAfterLoad)
    OnAfterLoad(this);
}

void TVoice::LoadFailed(AnsiString& FileName)
{
  if (OnLoadFailed)
    OnLoadFailed(this, FileName);
}

// ---- The recorded voice -----------------------------------------------------------

const AnsiString& TVoice::HomePath() const
{
  if (!m_volumePath.empty() && Path == m_volumePath)
    return m_homePath;
  return Path;
}

AnsiString TVoice::findOnVolumes(bool Cd)
{
  for (const std::string& Dir :
       lumivox::mountedVolumes(Cd ? lumivox::VolumeKind::Cd : lumivox::VolumeKind::Network))
    if (SpeexVoiceExists(Dir, IndexFile) || WavVoiceExists(Dir, IndexFile))
      return Dir;
  return {};
}

AnsiString TVoice::VoiceIsOnCD()
{
  return TryLoadFromCD ? findOnVolumes(true) : AnsiString();
}

AnsiString TVoice::VoiceIsOnNet()
{
  return TryLoadFromNet ? findOnVolumes(false) : AnsiString();
}

bool TVoice::VoiceIsOnHD()
{
  const AnsiString& Home = HomePath();
  return WavVoiceExists(Home, IndexFile) || SpeexVoiceExists(Home, IndexFile);
}

void TVoice::Load()
{
  // A volume found at an earlier load may be gone: each load starts from home.
  const AnsiString Home = HomePath();
  Path = Home;
  m_homePath = Home;
  m_volumePath.clear();
  if (TryLoadFromNet) {
    const AnsiString Net = VoiceIsOnNet();
    if (!Net.empty())
      Path = Net;
  }
  if (TryLoadFromCD) {
    const AnsiString Cd = VoiceIsOnCD();
    if (!Cd.empty())
      Path = Cd;
  }
  if (Path != Home)
    m_volumePath = Path;

  AnsiString Folder;
  if (SpeexVoiceExists(Path, IndexFile)) {
    DigitizedMode = 2;
    Folder = SpeexVoiceFolder(Path, VoiceGender == vgFEMALE);
  } else if (WavVoiceExists(Path, IndexFile)) {
    DigitizedMode = 1;
    Folder = WavVoiceFolder(Path);
  }
  AnsiString FileName = Folder.empty() ? AnsiString() : Folder + IndexFile;
  std::ifstream In;
  if (!FileName.empty())
    In.open(lumivox::resolveForReading(FileName), std::ios::binary);
  if (!In.is_open() || !In || !load(Folder, In))
    LoadFailed(FileName);
  AfterLoad();
}

bool TVoice::load(const AnsiString& Folder, std::istream& In, AnsiString* Error)
{
  // A new voice replaces the old one whole: no word of the earlier voice may
  // play a recording of this one.
  Tminidict Fresh;
  if (!LoadWordIndex(Fresh, In, Error))
    return false;
  WordIndex.swap(Fresh);
  VoiceFolder = Folder;
  VoiceMode = DigitizedMode;
  FDigitizedIsLoaded = true;
  FDigitizedVoiceFound = !WordIndex.empty();
  return true;
}

// ---- Speaking ---------------------------------------------------------------------

void TVoice::say(const AnsiString& Text, const bool Nested)
{
  if (isinsay && !Nested)
    return; // offered from a handler while a reading runs: dropped
  struct Guard {
    bool outer;
    ~Guard()
    {
      if (outer)
        isinsay = false;
    }
  } G{!Nested};
  if (!Nested)
    isinsay = true;

  InitExternalVoice();
  if (!DigitizedIsLoaded() && Output == sayAllDigitized)
    return;
  if (Output == sayAllExternal || !DigitizedIsLoaded()) {
    StopReading();
    SpeakingMark = vsSPEAKING;
    sayexternalasync(Text);
  } else {
    std::list<AnsiString> Words;
    std::list<unsigned> Ids;
    ParseWordsAndIndexes(Text, Words, Ids, WordIndex);
    say(Words, Ids);
  }
  LUMIVOX_ASSERT(isinsay);
}

void TVoice::say(std::list<AnsiString>& Words, std::list<unsigned>& Ids)
{
  InitExternalVoice();
  MyAssert(Words.size() == Ids.size(), "Tvoice:say - mismatching size of words and ID's");
  if (Output == sayAllDigitized && !DigitizedIsLoaded())
    return;
  // Number words and the decimal point are readings of their own inside this
  // one; only the outermost reading starts and ends the state, so a stop asked
  // for during a number ends the whole reading and spelling goes on after it.
  const bool Outermost = m_readingDepth == 0;
  struct Depth {
    int& depth;
    ~Depth() { --depth; }
  } D{++m_readingDepth};
  if (Outermost) {
    StopRequested = false;
    SpeakingMark = vsSPEAKING;
  }
  for (const AnsiString& Word : Words) {
    const unsigned Id = Ids.front();
    Ids.pop_front();
    pump();
    while (GetState() == vsPAUSED && !StopRequested)
      pump();
    if (StopRequested)
      break;
    FCurrentlySaying = Word;
    AnsiString IntegerPart, FractionPart;
    if (Id == 3 && SplitNumber(Word, IntegerPart, FractionPart)) {
      say(texttonumber(LangCode, IntegerPart, false), true);
      if (!FractionPart.empty()) {
        say(Decimalpointname, true);
        spell(FractionPart);
      }
    } else if (Word.size() == 1 && Id == 0) {
      say(static_cast<unsigned char>(Word[0]));
    } else if (Id == 0) {
      if (Output == sayUnknownExternal)
        sayexternal(Word);
      else
        spell(Word);
    } else if (Id > 3) {
      if (!say_byindex(Id))
        sayexternal(Word);
    }
    // 1, 2 and 3 (delimiters, sentence ends, numbers that are no plain
    // number) are silent.
  }
  if (Outermost) {
    SpeakingMark = vsSTOPPED;
    DoneReading();
  }
}

void TVoice::say(unsigned char c)
{
  InitExternalVoice();
  if (Output != sayAllDigitized) {
    const AnsiString Text(1, static_cast<char>(c));
    switch (ExternalVoiceIF) {
    case soCLIPBOARD:
      toClipboard(Text);
      return;
    case soSAPI5:
      SpeakSAPI5(Text);
      return;
    case soSAPI4:
      SpeakSAPI4(Text);
      return;
    }
    LUMIVOX_ASSERT(false);
  }
  if (DigitizedIsLoaded())
    playfile(CharRecordingPath(c));
}

void TVoice::spell(AnsiString Word)
{
  InitExternalVoice();
  switch (SayUnknown) {
  case sayIspell:
    playfile(SentenceRecordingPath(1)); // "the word is spelled"
    [[fallthrough]];
  case saySpell:
    for (const char c : Word) {
      if (StopRequested || SpeakingMark == vsSTOPPED) {
        SpeakingMark = vsSTOPPED;
        DoneReading();
        return;
      }
      say(static_cast<unsigned char>(c));
    }
    break;
  case sayBeep:
    if (players().beep)
      players().beep();
    break;
  case sayPause:
    Sleep(250);
    break;
  }
}

bool TVoice::say_byindex(long i)
{
  return playfile(WordRecordingPath(i));
}

bool TVoice::playfile(const AnsiString& FileName)
{
  if (!FileExistsQuiet(FileName))
    return false;
  pump();
  const AnsiString File = lumivox::resolveForReading(FileName).string();
  // The player follows the voice the file belongs to, the one loaded last.
  const auto& P = players();
  switch (VoiceMode) {
  case 1:
    return P.wave ? P.wave(File) : false;
  case 2:
    return P.speex ? P.speex(File) : false;
  default:
    return false;
  }
}

void TVoice::sayexternal(const AnsiString& Text)
{
  InitExternalVoice();
  FCurrentlySaying = Text;
  switch (ExternalVoiceIF) {
  case soCLIPBOARD:
    while (GetState() == vsPAUSED && !StopRequested)
      pump();
    if (StopRequested)
      return;
    SpeakingMark = vsSPEAKING;
    toClipboard(Text);
    for (int i = 0; i < 20; ++i) { // about a second for the screen reader
      Sleep(50);
      pump();
    }
    if (SpeakingMark != vsPAUSED)
      SpeakingMark = vsSTOPPED;
    break;
  case soSAPI5:
    try {
      SpeakSAPI5(Text);
      // A stop asked for meanwhile ends the wait (the word itself goes on).
      while (SAPI5Speaking() && !StopRequested)
        pumpWaiting();
    } catch (const std::exception&) {
    }
    break;
  case soSAPI4:
    try {
      SpeakSAPI4(Text);
      while (SAPI4Speaking() && !StopRequested)
        pump();
    } catch (const std::exception&) {
    }
    break;
  }
}

void TVoice::sayexternalasync(const AnsiString& Text)
{
  InitExternalVoice();
  FCurrentlySaying = Text;
  switch (ExternalVoiceIF) {
  case soCLIPBOARD:
    toClipboard(Text);
    break;
  case soSAPI5:
    try {
      SpeakSAPI5(Text);
      SpeakingMark = vsSPEAKING;
    } catch (const std::exception&) {
    }
    break;
  case soSAPI4:
    try {
      SpeakSAPI4(Text);
      SpeakingMark = vsSPEAKING;
    } catch (const std::exception&) {
    }
    break;
  }
}
