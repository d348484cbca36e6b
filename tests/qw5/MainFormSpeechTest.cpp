/*
 * Runs the main window's speech and sound events against scripted engines and a sound player that
 * only keeps a log. An event may change the device volume for a moment and put it back before it
 * returns, so the level is read inside the engine's and the player's callbacks, while the sound
 * would be heard, and again afterwards. Speaking builds the window on the scripted engines with
 * the volume at level 1, which makes a raised level and its return easy to tell apart. The later
 * tests go through real button clicks, one of them on the shipped layout and word list.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "platform/os/Mmsystem.h"
#include "platform/os/Sound.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/FakeSpeechEngine.h"
#include "speech/Voice.h"
#include "speech/VoiceFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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
  // Only the low word, one channel, is looked at. A value that is none of the five steps gives -1,
  // so a level set halfway or by other means fails a comparison instead of being rounded to a
  // step.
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

// The text the first slot's engine was given, without the speech markup
// around it.
std::string plain(const std::string& Spoken)
{
  // The space before the closing pitch tag belongs to the markup, not to the text. A text with a
  // space of its own keeps it: "hi " followed by that space and the tag gives back "hi ".
  static const std::regex Wrapped("<rate absspeed=\"-?[0-9]+\"> <pitch absmiddle=\"-?[0-9]+\">(.*) "
                                  "</pitch> </rate>");
  std::smatch M;
  // Text that does not fit the pattern comes back with a prefix, so the comparison fails and the
  // message shows what the engine really got.
  return std::regex_match(Spoken, M, Wrapped) ? M[1].str() : "unwrapped: " + Spoken;
}

// What the sound player was asked, each with the device level it played at.
struct SoundLog {
  // Puts the logging player in place of the current one for the lifetime of this object. An entry
  // holds the way of playing, the bare file name and the level at that moment, as in "sync
  // call.wav at 3".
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
  // The player's callbacks write to this object's log, so the former player has to be back before
  // the log is destroyed.
  ~SoundLog() { lumivox::setSoundPlayer(m_old); }
  // The callbacks hold this object's address; a copy would share them and put the old player back
  // a second time.
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  std::vector<std::string> log;

private:
  lumivox::SoundPlayer m_old;
};

// The main window with scripted engines and no volumes to search, its voice
// speaking everything through the first engine slot.
struct Speaking {
  explicit Speaking(
      Desk& D, const std::string& Settings = "[General]\r\nAskForStat=0\r\n[Sound]\r\nVolume=1\r\n")
      : oldMounts(lumivox::setMountTableReader([] { return std::string(); })), p(D, Settings)
  {
    // With the default settings this brings the device to level 1, the level the tests expect to
    // find again after an event.
    p.form->Volume->Load();
    p.form->ApplyVolume();
    // Set directly on the voice and not through the stored settings, so an event that reads the
    // settings again replaces both values.
    p.form->Voice->Output = sayAllExternal;
    p.form->Voice->ExternalVoiceIF = soSAPI5;
  }
  ~Speaking() { lumivox::setMountTableReader(oldMounts); }

  std::vector<std::string> spoken() const
  {
    std::vector<std::string> Out;
    // Only the SAPI5 slot is read; a text sent to the other engine would be missing from the
    // result.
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
    // Stays at -1 if the engine is never called, which no case expects.
    int Level = -1;
    s.slots.sapi5->onSpeak = [&Level](const std::string&) { Level = deviceLevel(); };
    EXPECT_TRUE(s.p.form->PerformEvent(c.event, "hello there", 0, 0));
    EXPECT_EQ(s.spoken(), std::vector<std::string>{"hello there"});
    EXPECT_EQ(Level, c.levelWhileSpeaking);
    // Checked after the event has returned: the shout went to 4 while speaking and must be back at
    // 1, in the device as well as in the setting below.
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
    // Three separate synchronous plays, at level 3: louder than the 1 set before, but below the 4
    // of the alarm.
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
    // The answer runs while the message is open. Copying the log there shows that the loop had
    // started and had not been stopped yet; the "stop" may only come once the message is closed.
    desk.answerNextModal([&](TForm& f) {
      // The cast to a reference throws if any other form is shown, so the test cannot go on with
      // the wrong dialog.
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
  // The choices 1 and 2 are stored as given; 3 and -1 are stored as 0, the recorded voice.
  struct Case {
    int given;
    int stored;
    Tsay output;
  } cases[] = {{1, 1, sayAllExternal},
               {2, 2, sayUnknownExternal},
               {3, 0, sayAllDigitized},
               {-1, 0, sayAllDigitized}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    Desk desk;
    // ExternalVoiceType=2 differs from the engine Speaking sets by hand, so finding soSAPI4 after
    // the event proves that the voice settings were read from the file again.
    Speaking s(
        desk,
        "[General]\r\nAskForStat=0\r\nAskToCopyVoice=0\r\n[Voice]\r\nExternalVoiceType=2\r\n");
    // No recorded voice anywhere: the recorded voice asks for its CD, through
    // the window's gaze question.
    WideString Asked;
    // An answer is queued only for the outputs that use recorded words, since speaking everything
    // through the engine asks no question.
    if (c.output != sayAllExternal)
      desk.answerNextModal([&Asked](TForm& f) {
        Asked = dynamic_cast<TYNform&>(f).QuestionText;
        f.ModalResult = mrCancel;
      });
    int Failed = 0;
    // Attached after the window is built, so it counts only what the event itself causes: one
    // load, failing once, in each of the four cases.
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
  // The event flips the flag, so the starting value has to be known for the first press to mean
  // off.
  MainForm->TextEntry.VoiceOn = true;
  EXPECT_TRUE(s.p.form->PerformEvent(eTOGGLEVOICEONOFF, "", 0, 0));
  EXPECT_FALSE(MainForm->TextEntry.VoiceOn);
  s.p.form->SpeakText("not heard");
  EXPECT_TRUE(s.p.form->PerformEvent(eSAYYES, "yes", 0, 0));
  EXPECT_TRUE(s.p.form->PerformEvent(eSHOUTTHIS, "help", 0, 0));
  EXPECT_TRUE(s.p.form->PerformEvent(eTOGGLEVOICEONOFF, "", 0, 0));
  EXPECT_TRUE(MainForm->TextEntry.VoiceOn);
  s.p.form->SpeakText("heard");
  // The missing "not heard" shows that SpeakText obeys the switch, while the answer and the shout
  // pass it by.
  EXPECT_EQ(s.spoken(), (std::vector<std::string>{"yes", "help", "heard"}));
  EXPECT_EQ(desk.boxes().size(), 0u); // no "Function not implemented" on the way
}

TEST(TMainForm, AWordTypedOnTheShippedLayoutIsSpokenByTheEngineWhenItsSpaceComes)
{
  const std::filesystem::path Shipped = std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data";
  const std::filesystem::path English =
      std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / "english";
  ASSERT_TRUE(std::filesystem::exists(English / "data2.kq")) << "the build makes " << English;
  auto bytesOf = [](const std::filesystem::path& File) {
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  };
  ScriptedSlots slots; // the engines the program would install, before its window
  std::vector<std::string> editorWhenSpoken;
  // Notes the editor's text at the moment of speaking, which tells whether the space was written
  // before or after the word was read.
  slots.sapi5->onSpeak = [&editorWhenSpoken](const std::string&) {
    editorWhenSpoken.push_back(MainForm->Editor->GetText());
  };
  lumivox::test::ProgramFolders folders;
  std::string Settings = bytesOf(Shipped / "Qw5.ini");
  const auto Voice = Settings.find("[Voice]\r\n");
  ASSERT_NE(Voice, std::string::npos);
  // The section header with its line end is 9 characters long, so the key goes in as the first
  // line of the section.
  Settings.insert(Voice + 9, "ReadWhen=0\r\n");
  folders.writeProgramFile("Qw5.ini", Settings);
  std::filesystem::create_directories(folders.work() / "layouts");
  folders.writeWorkFile("layouts/English.qwl", bytesOf(Shipped / "layouts" / "English.qwl"));
  std::filesystem::copy(English, folders.work() / "english",
                        std::filesystem::copy_options::recursive);
  Desk desk;
  // The unit files are opened before the window is created and closed again at the end of the
  // test.
  lumivox::qw5::unitFiles().openAtStart();
  desk.app().CreateForm(MainForm);
  desk.app().CreateForm(YNform);
  desk.app().CreateForm(MessageForm);
  MainForm->Startup(); // no question for a recorded voice: the shipped settings use the engine
  MainForm->Show();
  desk.round();
  // With shift off the first letter stays small, so the expected word is "hi " and not "Hi ".
  MainForm->Editor->SetShiftState(OFF);
  // A letter takes two clicks: the first opens a group, the second picks from it. The same label
  // therefore changes its meaning, and label 3 is first the group and then the "i" inside it.
  desk.click(MainForm->UCLabel[3]);         // "g h i j k l"
  desk.click(MainForm->UCLabel[2]);         // "h"
  desk.click(MainForm->UCLabel[3]);         // "g h i j k l"
  desk.click(MainForm->UCLabel[3]);         // "i"
  EXPECT_TRUE(slots.sapi5->spoken.empty()); // letters are not read one by one
  desk.click(MainForm->UCLabel[8]);         // Space
  // Has to stop the test on failure, because the next line reads the first element.
  ASSERT_EQ(slots.sapi5->spoken.size(), 1u);
  EXPECT_EQ(plain(slots.sapi5->spoken[0]), "hi ");
  EXPECT_EQ(editorWhenSpoken, std::vector<std::string>{"hi "}); // once the space is in
  EXPECT_TRUE(slots.sapi4->spoken.empty());
  lumivox::qw5::unitFiles().closeAll();
}

TEST(TMainForm, APressWhileTheVoiceReadsOnlyStopsTheReading)
{
  Desk desk;
  Speaking s(desk);
  // The states are global, so those left by other work are removed first. The two new ones lead to
  // each other through place 5, so a press that acts shows as a change of CurrentStateId.
  states.clear();
  states[0][5] = lumivox::test::stateButton(1, u"Go on");
  states[1][5] = lumivox::test::stateButton(0, u"Back");
  s.p.show(0);
  // The scripted engine now keeps reporting that it is speaking, as if a long text were being
  // read.
  s.slots.sapi5->neverSilent = true;
  desk.click(s.p.form->UCLabel[5]);
  EXPECT_EQ(CurrentStateId, 0); // no action
  EXPECT_EQ(ClickCount, 0);     // no count
  EXPECT_GT(s.slots.sapi5->stops, 0);

  s.slots.sapi5->neverSilent = false;
  // The same button now acts and is counted, so it was the reading that held back the first press
  // and not a button without effect.
  desk.click(s.p.form->UCLabel[5]);
  EXPECT_EQ(CurrentStateId, 1);
  EXPECT_EQ(ClickCount, 1);
}
