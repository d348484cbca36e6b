// Speech and text entry as the user meets them on the main window: how loud
// a shout plays, a press during an outside voice's reading, the blank after
// a chosen suggestion, and the suggestions after every change of the text.
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "language/BigWordPred.h"
#include "language/ModelWriter.h"
#include "platform/os/Mmsystem.h"
#include "qw5/GridTestSupport.h"
#include "qw5/PressTestSupport.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/SpeechEngine.h"
#include "speech/Voice.h"
#include "speech/VoiceFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::Pressing;
using lumivox::test::ProgramFolders;

namespace {

// The volume level (0 to 4) the device is at, as ApplyVolume sets it.
int deviceLevel()
{
  std::uint32_t V = 0;
  waveOutGetVolume(WAVE_MAPPER, &V);
  switch (V & 0xFFFF) {
  case 0:
    return 0;
  case 0x4444:
    return 1;
  case 0x8888:
    return 2;
  case 0xDDDD:
    return 3;
  case 0xFFFF:
    return 4;
  default:
    return -1;
  }
}

// An outside voice that plays on after speak returns, as the shipped one
// does, until it is stopped or the test lets it finish. Each look at it
// while it plays notes the device level its samples play at.
struct Playback {
  bool playing = false;
  int stops = 0;
  std::vector<std::string> spoken;
  std::vector<int> levelsWhilePlaying;
};

class PlayingEngine final : public lumivox::SpeechEngine {
public:
  explicit PlayingEngine(std::shared_ptr<Playback> P) : m_p(std::move(P)) {}
  bool open() override { return true; }
  void close() override {}
  bool speak(const std::string& Utf8, bool) override
  {
    m_p->spoken.push_back(Utf8);
    m_p->playing = true;
    return true;
  }
  bool speaking() override
  {
    if (m_p->playing)
      m_p->levelsWhilePlaying.push_back(deviceLevel());
    return m_p->playing;
  }
  void stop() override
  {
    ++m_p->stops;
    m_p->playing = false;
  }
  void pause() override {}
  void resume() override {}
  std::vector<std::string> voices() override { return {"Anna"}; }
  bool selectVoice(const std::string&) override { return true; }
  std::string currentVoice() override { return "Anna"; }

private:
  std::shared_ptr<Playback> m_p;
};

// The playing engine in both slots for the life of the object.
struct PlayingSlots {
  PlayingSlots()
  {
    lumivox::resetSpeechSlots();
    m_old5 = lumivox::setSapi5EngineFactory(
        [p = playback] { return std::make_unique<PlayingEngine>(p); });
    m_old4 = lumivox::setSapi4EngineFactory(
        [p = playback] { return std::make_unique<PlayingEngine>(p); });
  }
  ~PlayingSlots()
  {
    lumivox::resetSpeechSlots();
    lumivox::setSapi5EngineFactory(m_old5);
    lumivox::setSapi4EngineFactory(m_old4);
  }
  PlayingSlots(const PlayingSlots&) = delete;
  PlayingSlots& operator=(const PlayingSlots&) = delete;

  std::shared_ptr<Playback> playback = std::make_shared<Playback>();

private:
  lumivox::SpeechEngineFactory m_old5, m_old4;
};

// The main window at volume 1, no volumes searched for a recorded voice,
// speaking through the playing engine.
struct Speaking {
  explicit Speaking(Desk& D, Tsay Output = sayAllExternal)
      : oldMounts(lumivox::setMountTableReader([] { return std::string(); })),
        p(D, "[General]\r\nAskForStat=0\r\n[Sound]\r\nVolume=1\r\n")
  {
    p.form->Volume->Load();
    p.form->ApplyVolume();
    p.form->Voice->Output = Output;
    p.form->Voice->ExternalVoiceIF = soSAPI5;
  }
  ~Speaking() { lumivox::setMountTableReader(oldMounts); }

  PlayingSlots slots; // before the window, which makes its voice at once
  lumivox::MountTableReader oldMounts;
  Pressing p;
};

} // namespace

TEST(Shout, PlaysLoudUntilItHasFinishedAndThenTheVolumeIsBack)
{
  Desk desk;
  Speaking s(desk);
  Playback& play = *s.slots.playback;
  EXPECT_TRUE(s.p.form->PerformEvent(eSHOUTTHIS, "help me", 0, 0));
  ASSERT_TRUE(play.playing);
  desk.advance(300);
  desk.advance(300);
  ASSERT_FALSE(play.levelsWhilePlaying.empty());
  EXPECT_EQ(play.levelsWhilePlaying, std::vector<int>(play.levelsWhilePlaying.size(), 4));
  EXPECT_EQ(deviceLevel(), 4);
  play.playing = false; // the last sample has played
  desk.advance(200);
  EXPECT_EQ(deviceLevel(), 1);
  EXPECT_EQ(s.p.form->Volume->Default, 1);

  // A shout over a shout still playing, then the window closed while it
  // plays: the volume the user had is what is saved.
  play.levelsWhilePlaying.clear();
  EXPECT_TRUE(s.p.form->PerformEvent(eSHOUTTHIS, "help", 0, 0));
  EXPECT_TRUE(s.p.form->PerformEvent(eSHOUTTHIS, "now", 0, 0));
  desk.advance(300);
  EXPECT_EQ(play.levelsWhilePlaying, std::vector<int>(play.levelsWhilePlaying.size(), 4));
  s.p.form->Free();
  s.p.form = nullptr;
  EXPECT_TRUE(s.p.saved("Volume=1"));
}

TEST(Shout, WithTheRecordedVoiceOrTheClipboardTheVolumeIsBackWhenSayReturns)
{
  Desk desk;
  Speaking s(desk);
  s.p.form->Voice->ExternalVoiceIF = soCLIPBOARD; // nothing plays on after say
  EXPECT_TRUE(s.p.form->PerformEvent(eSHOUTTHIS, "help", 0, 0));
  EXPECT_EQ(deviceLevel(), 1);
  EXPECT_EQ(s.p.form->Volume->Default, 1);
}

TEST(PressWhileReading, APressDuringTheOutsideVoiceStopsItAtOnceAndTheNextPressActs)
{
  for (Tsay Output : {sayUnknownExternal, sayAllExternal}) {
    SCOPED_TRACE(Output == sayUnknownExternal ? "unknown words external" : "all external");
    Desk desk;
    Speaking s(desk, Output);
    Playback& play = *s.slots.playback;
    layouts[0] = wsEDITOR;
    Tqwbutton Letter;
    Letter.Buttontype = bCHAR;
    Letter.Parameter = u"a";
    states[0][4] = Letter;
    s.p.show(0);
    s.p.form->Editor->SetText("");
    s.p.form->Editor->SetShiftState(OFF);
    // No recorded voice is loaded: the text goes to the outside voice.
    s.p.form->Voice->say("a long text read aloud", false);
    ASSERT_TRUE(play.playing);
    ASSERT_TRUE(s.p.form->Voice->IsReading());

    s.p.form->Label1Click(s.p.form->UCLabel[4]);
    EXPECT_FALSE(play.playing) << "the voice reads on";
    EXPECT_FALSE(s.p.form->Voice->IsReading());
    EXPECT_EQ(s.p.form->Editor->GetText(), ""); // the stopping press does nothing else

    s.p.form->Label1Click(s.p.form->UCLabel[4]);
    EXPECT_EQ(s.p.form->Editor->GetText(), "a");
  }
}

namespace {

using Words = std::vector<AnsiString>;

// A small English folder: "hello" is followed by the, damn, darn and dance.
void writeSmallEnglish(const ProgramFolders& Folders)
{
  const std::vector<std::pair<const char*, std::uint32_t>> Unigrams = {
      {".", 1},     {"the", 900},  {"they", 500}, {"then", 400}, {"there", 300}, {"this", 200},
      {"tie", 150}, {"damn", 800}, {"darn", 100}, {"dance", 90}, {"hello", 50},  {"Paris", 40},
  };
  Words List;
  std::vector<lumivox::ModelCount> Counts;
  for (const auto& [Word, Count] : Unigrams) {
    Counts.push_back({static_cast<std::uint32_t>(List.size()), Count});
    List.push_back(Word);
  }
  Folders.writeWorkFile("english/dict.factory", lumivox::dictFactoryText(List));
  Folders.writeWorkFile("english/1gram.factory.compressed", lumivox::unigramFactoryText(Counts));
  Folders.writeWorkFile("english/2gram.factory.compressed2",
                        lumivox::bigramFactoryBytes(
                            List, {lumivox::BigramContext{10, {{1, 5}, {7, 4}, {8, 3}, {9, 2}}}}));
  Folders.writeWorkFile("english/data2.kq", "thick 10\r\nthin 11\r\n#\r\n");
  Folders.writeWorkFile("english/ikkegodkendte.kq", "\r\n");
}

// The main window on the small folder, one editor state, its voice through
// the playing engine.
struct Suggesting {
  Suggesting()
  {
    writeSmallEnglish(folders);
    Tprogram p;
    p.Language = English;
    p.Predictor = ptNORMAL;
    p.States[0] = lumivox::test::plainState();
    p.Layouts[0] = wsEDITOR;
    p.SaveProgram(u"small.qwl");
    form->LoadLayout("small.qwl");
    form->SuggestionsOnWordButton->SetValue(2);
    form->ChangeState(0, -1);
    form->Voice->Output = sayAllExternal;
    form->Voice->ExternalVoiceIF = soSAPI5;
  }
  // The text as the user left it, the caret at its end, its suggestions shown.
  void typed(const AnsiString& Text)
  {
    form->Editor->SetText(Text);
    form->Editor->SetSelStart(static_cast<int>(Text.size()));
    form->Editor->SetShiftState(OFF);
    MainForm->TextEntry.TextChanged = true;
    form->UpdatePredictions();
  }
  // A press of cell A2, made to be b.
  void press(const Tqwbutton& b)
  {
    states[CurrentStateId][4] = b;
    form->ProcessButton(CurrentStateId, 4);
  }
  Words shown() const
  {
    return {suggestionAt(MainForm->TextEntry.MLWSuggestions, 0),
            suggestionAt(MainForm->TextEntry.MLWSuggestions, 1)};
  }
  // What the suggestions are for the text as it stands, computed afresh.
  Words fresh()
  {
    MainForm->TextEntry.TextChanged = true;
    form->UpdatePredictions();
    return shown();
  }
  std::uint32_t learned(const AnsiString& Word) const
  {
    for (const Tunileaf& L : form->WordPred->userunigrams().leaves)
      if (L.word() == Word)
        return L.freq;
    return 0;
  }

  PlayingSlots slots; // before the window, which makes its voice at once
  ProgramFolders folders;
  Desk desk;
  Grid grid{desk};
  TMainForm* form = grid.form;
};

Tqwbutton typeButton(Tbuttontype Type, int Rank = 0)
{
  Tqwbutton b;
  b.Buttontype = Type;
  b.idx = Rank;
  b.NextState = 0;
  return b;
}

} // namespace

TEST(SuggestionThenSpace, TheSpaceAfterAChosenSuggestionFinishesNoWordAgain)
{
  Suggesting s;
  s.form->SaveUserLanguage->SetValue(true);
  s.form->ReadWhen->SetValue(0); // each word read as it is finished
  s.typed("hello th");
  ASSERT_EQ(s.shown(), (Words{"the", "they"}));
  s.press(typeButton(bMLW, 0));
  EXPECT_EQ(s.form->Editor->GetText(), "hello the ");
  s.press(typeButton(bSPACE));
  EXPECT_EQ(s.form->Editor->GetText(), "hello the  ");
  EXPECT_EQ(s.slots.playback->spoken.size(), 1u) << "the word was read again";
  EXPECT_EQ(s.learned("the"), 1u);

  // Nor does a blank after a blank; a Space after a letter finishes its word
  // as ever.
  s.press(typeButton(bSPACE));
  EXPECT_EQ(s.slots.playback->spoken.size(), 1u);
  Tqwbutton Letter = typeButton(bCHAR);
  Letter.Parameter = u"x";
  s.press(Letter);
  s.press(typeButton(bSPACE));
  EXPECT_EQ(s.slots.playback->spoken.size(), 2u);
  EXPECT_EQ(s.learned("x"), 1u);
}

TEST(SuggestionsAfterEditing, EveryDeletionAndItsUndoUpdateTheSuggestions)
{
  struct Case {
    const char* what;
    Tevent event;
    bool undo; // the deletion is taken back by a second press
  } cases[] = {
      {"delete word", eDELWORD, false},
      {"delete sentence", eDELSENTENCE, false},
      {"delete paragraph", eDELPARAGRAPH, false},
      {"undo a deleted word", eDELWORD, true},
      {"undo a deleted sentence", eDELSENTENCE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Suggesting s;
    s.typed("hello. hello da");
    const Words Typed = s.shown();
    ASSERT_EQ(Typed, (Words{"damn", "darn"}));
    s.press(lumivox::test::eventButton(c.event, 0, 0));
    ASSERT_NE(s.form->Editor->GetText(), "hello. hello da");
    Words Shown = s.shown();
    EXPECT_EQ(Shown, s.fresh()) << "after the deletion: " << s.form->Editor->GetText();
    if (!c.undo)
      continue;
    // What the deletion showed stays on the buttons until the undo.
    s.press(lumivox::test::eventButton(eOPERATIONUNDO, 0, 0));
    EXPECT_EQ(s.form->Editor->GetText(), "hello. hello da");
    Shown = s.shown();
    EXPECT_EQ(Shown, Typed);
  }
}
