#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "platform/os/Mmsystem.h"
#include "platform/os/Sound.h"
#include "qw5/TextEntryValues.h"
#include "speech/FakeSpeechEngine.h"
#include "speech/Voice.h"
#include "speech/VoiceFolder.h"

#include <regex>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::Pressing;
using lumivox::test::ScriptedSlots;

namespace {

// The volume level (0 to 4) the device is at, as ApplyVolume sets it.
int deviceLevel()
{
  std::uint32_t V = 0;
  waveOutGetVolume(WAVE_MAPPER, &V);
  switch (V & 0xFFFF) {
  case 0: return 0;
  case 0x4444: return 1;
  case 0x8888: return 2;
  case 0xDDDD: return 3;
  case 0xFFFF: return 4;
  default: return -1;
  }
}

// The text an engine was given, without the speech markup around it.
std::string plain(const std::string& Spoken)
{
  const std::string Bare = std::regex_replace(Spoken, std::regex("<[^>]*>"), "");
  const auto First = Bare.find_first_not_of(' ');
  const auto Last = Bare.find_last_not_of(' ');
  return First == std::string::npos ? std::string() : Bare.substr(First, Last - First + 1);
}

// What the sound player was asked, each with the device level it played at.
struct SoundLog {
  SoundLog()
  {
    m_old = lumivox::setSoundPlayer(
        {[this](const std::filesystem::path& F, bool Async) {
           log.push_back(std::string(Async ? "async " : "sync ") + F.filename().string() + " at " +
                         std::to_string(deviceLevel()));
           return true;
         },
         nullptr,
         [this](const std::filesystem::path& F) {
           log.push_back("loop " + F.filename().string() + " at " + std::to_string(deviceLevel()));
           return true;
         },
         [this] { log.push_back("stop"); }});
  }
  ~SoundLog() { lumivox::setSoundPlayer(m_old); }
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  std::vector<std::string> log;

private:
  lumivox::SoundPlayer m_old;
};

// The main window with scripted engines and no volumes to search, its voice
// speaking everything through the first engine slot.
struct Speaking {
  explicit Speaking(Desk& D, const std::string& Settings = "[General]\r\nAskForStat=0\r\n[Sound]\r\nVolume=1\r\n")
      : oldMounts(lumivox::setMountTableReader([] { return std::string(); })), p(D, Settings)
  {
    p.form->Volume->Load();
    p.form->ApplyVolume();
    p.form->Voice->Output = sayAllExternal;
    p.form->Voice->ExternalVoiceIF = soSAPI5;
  }
  ~Speaking() { lumivox::setMountTableReader(oldMounts); }

  std::vector<std::string> spoken() const
  {
    std::vector<std::string> Out;
    for (const std::string& S : slots.sapi5->spoken)
      Out.push_back(plain(S));
    return Out;
  }

  ScriptedSlots slots; // before the window, which makes its voice at once
  lumivox::MountTableReader oldMounts;
  Pressing p;
};

} // namespace

TEST(TMainForm, TheAnswersAndTheShoutSpeakTheButtonsTextAndOnlyTheShoutIsLoud)
{
  struct Case {
    Tevent event;
    int levelWhileSpeaking;
  } cases[] = {{eSAYYES, 1}, {eSAYNO, 1}, {eSHOUTTHIS, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(c.event)));
    Desk desk;
    Speaking s(desk);
    int Level = -1;
    s.slots.sapi5->onSpeak = [&Level](const std::string&) { Level = deviceLevel(); };
    EXPECT_TRUE(s.p.form->PerformEvent(c.event, "hello there", 0, 0));
    EXPECT_EQ(s.spoken(), std::vector<std::string>{"hello there"});
    EXPECT_EQ(Level, c.levelWhileSpeaking);
    EXPECT_EQ(deviceLevel(), 1);
    EXPECT_EQ(s.p.form->Volume->Default, 1);
    EXPECT_TRUE(s.p.saved("Volume=1")); // the loud moment is never saved
  }
}

TEST(TMainForm, OnlyKindZeroRingsTheCallAndEveryOtherKindSoundsTheAlarmUntilItIsStopped)
{
  {
    Desk desk;
    Speaking s(desk);
    SoundLog sounds;
    EXPECT_TRUE(s.p.form->PerformEvent(ePLAYSOUND, "", 0, 0));
    EXPECT_EQ(sounds.log, (std::vector<std::string>{"sync call.wav at 3", "sync call.wav at 3",
                                                     "sync call.wav at 3"}));
    EXPECT_EQ(deviceLevel(), 1);
    EXPECT_EQ(s.p.form->Volume->Default, 1);
  }
  for (int Kind : {1, 2, -1}) {
    SCOPED_TRACE(Kind);
    Desk desk;
    Speaking s(desk);
    SoundLog sounds;
    WideString Said;
    std::vector<std::string> WhileShown;
    desk.answerNextModal([&](TForm& f) {
      Said = dynamic_cast<TMessageForm&>(f).MessageText;
      WhileShown = sounds.log;
      f.ModalResult = mrOk;
    });
    EXPECT_TRUE(s.p.form->PerformEvent(ePLAYSOUND, "", Kind, 0));
    EXPECT_EQ(Said, u"Stop the alarm!");
    EXPECT_EQ(WhileShown, std::vector<std::string>{"loop alarm.wav at 4"});
    EXPECT_EQ(sounds.log, (std::vector<std::string>{"loop alarm.wav at 4", "stop"}));
    EXPECT_EQ(deviceLevel(), 1);
    EXPECT_TRUE(s.p.saved("Volume=1"));
  }
}

TEST(TMainForm, TheOutputDeviceEventStoresItsChoiceAndAppliesItToTheVoice)
{
  struct Case {
    int given;
    int stored;
    Tsay output;
  } cases[] = {{1, 1, sayAllExternal}, {2, 2, sayUnknownExternal}, {3, 0, sayAllDigitized},
               {-1, 0, sayAllDigitized}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    Desk desk;
    Speaking s(desk, "[General]\r\nAskForStat=0\r\nAskToCopyVoice=0\r\n[Voice]\r\nExternalVoiceType=2\r\n");
    // No recorded voice anywhere: the recorded voice asks for its CD, through
    // the window's gaze question.
    WideString Asked;
    if (c.output != sayAllExternal)
      desk.answerNextModal([&Asked](TForm& f) {
        Asked = dynamic_cast<TYNform&>(f).QuestionText;
        f.ModalResult = mrCancel;
      });
    int Failed = 0;
    s.p.form->Voice->OnLoadFailed = [&Failed](TObject*, const AnsiString&) { ++Failed; };
    EXPECT_TRUE(s.p.form->PerformEvent(eOUTPUTDEVICE, "", c.given, 0));
    EXPECT_TRUE(s.p.saved("OutputDevice=" + std::to_string(c.stored)));
    EXPECT_EQ(s.p.form->Voice->Output, c.output);
    EXPECT_EQ(s.p.form->Voice->ExternalVoiceIF, soSAPI4); // the other settings are read again
    EXPECT_EQ(Failed, 1);                                 // and the voice is loaded
    if (c.output != sayAllExternal) {
      EXPECT_NE(lumivox::wideToAnsi(Asked).find("cant find the voice"), std::string::npos);
    }
  }
}

TEST(TMainForm, SwitchingSpeechOffSilencesTheTextButNotTheAnswers)
{
  Desk desk;
  Speaking s(desk);
  VoiceOn = true;
  EXPECT_TRUE(s.p.form->PerformEvent(eTOGGLEVOICEONOFF, "", 0, 0));
  EXPECT_FALSE(VoiceOn);
  s.p.form->SpeakText("not heard");
  EXPECT_TRUE(s.p.form->PerformEvent(eSAYYES, "yes", 0, 0));
  EXPECT_TRUE(s.p.form->PerformEvent(eSHOUTTHIS, "help", 0, 0));
  EXPECT_TRUE(s.p.form->PerformEvent(eTOGGLEVOICEONOFF, "", 0, 0));
  EXPECT_TRUE(VoiceOn);
  s.p.form->SpeakText("heard");
  EXPECT_EQ(s.spoken(), (std::vector<std::string>{"yes", "help", "heard"}));
  EXPECT_EQ(desk.boxes().size(), 0u); // no "Function not implemented" on the way
}
