/*
 * Drives the main window through its life on a headless desktop: start, first activation, moves,
 * layout loads and closing. A typical test writes settings and layout files, builds a Desk and a
 * Started, queues answers to the dialogs it expects, and then calls Startup, because those dialogs
 * open and must be answered inside that call. Results are read from the form, from shared globals
 * such as states, CurrentStateId and ClickCount, and from the files left on disk. The last three
 * tests skip Startup and run the pointer hold through FormActivate, moving a test clock forward by
 * exact milliseconds.
 */
#include "qw5/QwUnit.h"
#include "qw5/StartupPointerHold.h"

#include "PressTestSupport.h"
#include "Qw5TestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/os/Audio.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

// Compared byte for byte, so the tabs, the column order and the closing \r\n are all part of what
// the tests demand of a fresh statistics file.
const std::string StatsHeader =
    "Index\tTextFieldEvent\tAKNSperChar\tWPM\tCPM\tEffectiveTime\tNet_WPM\tKeyStrokePerChar\t"
    "AverageDurationOfUninterrupted\tnumUninterrupted\tDeleteKey\tTextLength\r\n";

// Speech through the engine: a language loaded at start asks nothing about
// copying a voice.
const std::string EngineVoice = "[Voice]\r\nOutputDevice=1\r\n";

// A file that cannot be opened gives an empty string and no error here, so a misspelt fixture name
// shows up later, as a layout that fails to load.
std::string fixture(const std::string& Name)
{
  // Binary mode keeps \r\n as it stands in the fixture on a platform that would otherwise
  // translate line ends.
  std::ifstream In(std::string(LUMIVOX_TEST_DATA_DIR) + "/fixtures/" + Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// The main window with its gaze dialogs and the unit's files, as a start
// makes them.
struct Started {
  // Startup is left to the test, which first has to queue its dialog answers or change what the
  // start will meet.
  explicit Started(Desk& desk)
  {
    // The main window is created first because in the VCL the first form made by CreateForm
    // becomes the main form, whose closing ends the program.
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    // A plain copy of the global pointer that CreateForm has just filled; Started does not own the
    // form.
    form = MainForm;
  }
  TMainForm* form = nullptr;
};

// Answers the next gaze message and keeps what it said.
void answerMessage(Desk& desk, WideString& Said)
{
  // The answer runs when the dialog opens, not here. Said is held by reference, so it must outlive
  // that moment, and it stays empty if no dialog comes. A failed ASSERT leaves just the lambda,
  // before ModalResult is set.
  desk.answerNextModal([&Said](TForm& f) {
    auto* m = dynamic_cast<TMessageForm*>(&f);
    ASSERT_NE(m, nullptr);
    Said = m->MessageText;
    f.ModalResult = mrOk;
  });
}

} // namespace

// Each case starts the program with a different mix of named and shipped layout, then checks one
// message and one outcome. In three cases the shipped layout steps in; in two no sound layout is
// left and a single Exit button is shown.
TEST(TMainForm, AStartLayoutThatIsMissingOrDamagedIsNamedAndTheShippedOneOrAnExitTakesItsPlace)
{
  // Before, the user was left on an empty grid with no way out, told to run
  // a program that does not exist.
  struct Case {
    const char* what;
    const char* defaultLayout; // null: none named
    const char* own;           // the named file's content; null: missing
    bool shipped;              // layouts\English.qwl is there and sound
    // Pieces to be found anywhere in the one message, so wording between them may change without
    // breaking the test.
    std::vector<std::u16string> said;
    bool exitOnly;
  } cases[] = {
      {"missing",
       "c:\\gone\\x.qwl",
       nullptr,
       true,
       {u"The layout file \"c:\\gone\\x.qwl\" was not found.",
        u"Lumivox uses the layout \"layouts\\English.qwl\" instead."},
       false},
      {"damaged",
       "mine.qwl",
       "<LumiLayout>",
       true,
       {u"The layout file \"mine.qwl\" could not be read: ", u"instead."},
       false},
      {"none named",
       nullptr,
       nullptr,
       true,
       {u"No layout file is named in Qw5.ini ([Path] DefaultLayout).", u"instead."},
       false},
      {"missing, nothing shipped",
       "x.qwl",
       nullptr,
       false,
       {u"\"x.qwl\" was not found.", u"\"layouts\\English.qwl\" was not found.",
        u"Lumivox shows only an Exit button."},
       true},
      {"the shipped one damaged",
       "layouts\\English.qwl",
       "garbage",
       false,
       {u"The layout file \"layouts\\English.qwl\" could not be read: ",
        u"Lumivox shows only an Exit button."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    std::string settings = "[General]\r\nAskForStat=0\r\n" + EngineVoice;
    // With no layout named, the whole [Path] section is left out, and DefaultLayout is expected to
    // read as an empty string.
    if (c.defaultLayout)
      settings += std::string("[Path]\r\nDefaultLayout=") + c.defaultLayout + "\r\n";
    folders.writeProgramFile("Qw5.ini", settings);
    // The folder exists in all cases, so where nothing is shipped it is the file alone that is
    // missing.
    std::filesystem::create_directories(folders.work() / "layouts");
    if (c.shipped)
      folders.writeWorkFile("layouts/English.qwl", fixture("start.qwl"));
    // The content goes to the file the setting names: "mine.qwl" beside the work files, or the
    // shipped name itself in the last case. A case with content must therefore name a layout too,
    // since a std::string cannot be built from a null pointer.
    if (c.own)
      folders.writeWorkFile(
          std::string(c.defaultLayout) == "mine.qwl" ? "mine.qwl" : "layouts/English.qwl", c.own);
    Desk desk;
    Started s(desk);
    WideString said;
    // One answer is queued even where two files fail: the fourth case expects both file names and
    // the Exit notice within the same message.
    answerMessage(desk, said);
    s.form->Startup();
    for (const std::u16string& part : c.said) {
      SCOPED_TRACE(lumivox::wideToAnsi(part));
      EXPECT_NE(said.find(part), WideString::npos) << lumivox::wideToAnsi(said);
    }
    EXPECT_EQ(said.find(u"Config.exe"), WideString::npos);
    // The setting stays, so a mended file is taken at the next start.
    EXPECT_EQ(s.form->DefaultLayout->Default, c.defaultLayout ? c.defaultLayout : "");
    EXPECT_EQ(s.form->Caption(), "Lumivox 5");
    s.form->Show();
    desk.round();
    if (c.exitOnly) {
      // The size is asserted first: a different count would mean a layout was loaded and the
      // button checks below would look at the wrong grid.
      ASSERT_EQ(states.size(), 1u);
      EXPECT_EQ(s.form->UCLabel[5]->Caption(), u"Exit");
      EXPECT_TRUE(s.form->UCLabel[5]->Visible());
      // A press asks whether to close, by gaze dialog.
      desk.answerNextModal([](TForm& f) {
        EXPECT_NE(dynamic_cast<TYNform*>(&f), nullptr);
        // Cancel declines the closing, so the case ends with the window still in place and the
        // next one starts from a fresh desk.
        f.ModalResult = mrCancel;
      });
      desk.click(s.form->UCLabel[5]);
    } else {
      EXPECT_EQ(states.size(), 2u); // the shipped layout's
      // 3 is the id of the start state in the start.qwl fixture, which here plays the shipped
      // layout. Ids come from the layout and are not positions, as the fixture has just two
      // states.
      EXPECT_EQ(CurrentStateId, 3);
    }
  }
}

TEST(TMainForm, ADamagedSettingsFileIsNamedAndWhatCouldBeReadIsUsedAndKept)
{
  ProgramFolders folders;
  // The unreadable bytes are the third line, after [General] and AskForStat=0, which is the number
  // the message must give. Good settings follow on purpose, to show that reading goes on past the
  // damage.
  const std::string ini = "[General]\r\nAskForStat=0\r\n\x01\x7f\xff garbage\r\n"
                          "DwellTime=900\r\nControlType=1\r\n" +
                          EngineVoice;
  folders.writeProgramFile("Qw5.ini", ini);
  folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  folders.writeProgramFile("Qw5.ini", ini + "[Path]\r\nDefaultLayout=start.qwl\r\n");
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  EXPECT_NE(said.find(u"The settings file \""), WideString::npos) << lumivox::wideToAnsi(said);
  EXPECT_NE(said.find(u"Qw5.ini\" is damaged: line 3"), WideString::npos)
      << lumivox::wideToAnsi(said);
  EXPECT_EQ(said.find(u"Config.exe"), WideString::npos);
  // The lines after the bad one are in force.
  EXPECT_EQ(s.form->CurrentDwell, 900);
  // The layout is named in the last section of the file, so two loaded states prove that later
  // sections were read as well, not just the rest of [General].
  EXPECT_EQ(states.size(), 2u);
  // A write keeps every line it does not change, the bad one too.
  s.form->SetBounds(10, 20, 700, 500);
  const std::string after = folders.readProgramFile("Qw5.ini");
  // The bad line and its two neighbours are searched for as one run, which checks their order and
  // line ends along with their content.
  EXPECT_NE(after.find("\x01\x7f\xff garbage\r\nDwellTime=900\r\nControlType=1\r\n"),
            std::string::npos);
  EXPECT_NE(after.find("LumivoxWidth=700"), std::string::npos);
}

TEST(TMainForm, AReadOnlySettingsFileIsToldAndDoesNotEndTheStart)
{
  // Before, the first save of the window's size raised out of the start and
  // the program ended before the grid.
  ProgramFolders folders;
  const std::string ini = "[General]\r\nAskForStat=0\r\nLumivoxLeft=30\r\nLumivoxTop=40\r\n"
                          "LumivoxWidth=640\r\nLumivoxHeight=480\r\n" +
                          EngineVoice + "[Path]\r\nDefaultLayout=start.qwl\r\n";
  folders.writeProgramFile("Qw5.ini", ini);
  folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  // The given permissions replace the old ones, taking the write bit away. This has to follow
  // writeProgramFile, which needs to write the same file.
  std::filesystem::permissions(folders.program() / "Qw5.ini",
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read);
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  // The message is answered inside this call; the start must then go on to the window's place and
  // the layout, which the checks below confirm.
  EXPECT_NO_THROW(s.form->Startup());
  EXPECT_NE(said.find(u"Qw5.ini\" cannot be written"), WideString::npos)
      << lumivox::wideToAnsi(said);
  // Bounds takes left, top, width and height, so the expected rectangle runs from (30, 40) to
  // (670, 520).
  EXPECT_EQ(s.form->BoundsRect(), Bounds(30, 40, 640, 480));
  EXPECT_EQ(states.size(), 2u);
  // Compared whole, so a partial write or an added key would fail as well as a changed value.
  EXPECT_EQ(folders.readProgramFile("Qw5.ini"), ini);
}

TEST(TMainForm, WithoutASoundDeviceTheStartSaysSoOnceByGazeMessage)
{
  struct Case {
    const char* what;
    bool opens;
  } cases[] = {{"no device", false}, {"a device", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n" + EngineVoice +
                                            "[Path]\r\nDefaultLayout=start.qwl\r\n");
    folders.writeWorkFile("start.qwl", fixture("start.qwl"));
    // The clock is declared before the audio driver that uses it, and both sit outside the inner
    // block, so they outlive the desk and the form that may still use them while being destroyed.
    lumivox::ManualClock clock;
    lumivox::RecordingAudio audio(clock);
    audio.present = c.opens;
    audio.opens = c.opens;
    // Set before the desk exists, so that the start already meets this driver.
    lumivox::AudioDriver* old = lumivox::setAudioDriver(&audio);
    {
      Desk desk;
      Started s(desk);
      WideString said;
      // With a device no message is expected, so no answer is queued for one.
      if (!c.opens)
        answerMessage(desk, said);
      s.form->Startup();
      if (!c.opens) {
        // rfind with position 0 can match at the very start alone, so a result of 0 means "begins
        // with".
        EXPECT_EQ(said.rfind(u"Speech has no sound device", 0), 0u) << lumivox::wideToAnsi(said);
      }
      s.form->reportSoundDevice(); // once a run: no second message
    }
    // Put back after the block has destroyed the form and before audio goes out of scope;
    // otherwise the global driver pointer would be left dangling for later tests.
    lumivox::setAudioDriver(old);
  }
}

// The base name decides the file names. Without a question they are Stats.txt, Stats1.txt and
// 1.txt to 5.txt; the answer "B7" turns them into B7_old.txt, B71_old.txt and B71.txt to B75.txt.
TEST(TMainForm, StartupOpensTheStatisticsFilesAsTheSettingsAsk)
{
  struct Case {
    const char* what;
    const char* settings;
    const char* answer; // to the base-name question; null when none is asked
    // These are filled with an old run beforehand and must come out empty; the files in headed do
    // not exist before the start and must hold the header and nothing else.
    std::vector<std::string> emptied;
    std::vector<std::string> headed;
  } cases[] = {
      {"no question, emptied",
       "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n",
       nullptr,
       {"Stats.txt", "Stats1.txt", "1.txt"},
       {"2.txt", "3.txt", "4.txt", "5.txt"}},
      {"base name asked",
       "[General]\r\nAskForStat=1\r\n[Voice]\r\nOutputDevice=1\r\n",
       "B7",
       {"B7_old.txt", "B71_old.txt", "B71.txt"},
       {"B72.txt", "B73.txt", "B74.txt", "B75.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    folders.writeProgramFile("Qw5.ini", c.settings);
    for (const std::string& f : c.emptied)
      folders.writeWorkFile(f, "old run\r\n");
    Desk desk;
    Started s(desk);
    if (c.answer) {
      // Copied into the lambda by value because this variable is gone by the time Startup opens
      // the question.
      const std::string answer = c.answer;
      desk.answerNextModal([answer](TForm& f) {
        auto* edit = dynamic_cast<TEdit*>(f.FindComponent("Edit"));
        ASSERT_NE(edit, nullptr);
        edit->SetText(answer);
        f.ModalResult = mrOk;
      });
    }
    WideString said;
    // Neither case names a layout, so the missing-layout message comes too. It follows the
    // base-name question, and the answers are queued in that same order.
    answerMessage(desk, said);
    s.form->Startup();
    // The files are closed before they are read back, so nothing still buffered is missed.
    lumivox::qw5::unitFiles().closeAll();
    for (const std::string& f : c.emptied) {
      SCOPED_TRACE(f);
      EXPECT_EQ(folders.readWorkFile(f), "");
    }
    for (const std::string& f : c.headed) {
      SCOPED_TRACE(f);
      EXPECT_EQ(folders.readWorkFile(f), StatsHeader);
    }
  }
}

// The counterpart of the test above, with AppendStats=1: old lines stay, Stats.txt gains nothing
// from the start itself, and 2.txt gets the header after its old text.
TEST(TMainForm, AppendedStatisticsKeepWhatEarlierRunsWrote)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini",
                           "[General]\r\nAskForStat=0\r\nAppendStats=1\r\n" + EngineVoice);
  folders.writeWorkFile("Stats.txt", "earlier\r\n");
  folders.writeWorkFile("2.txt", "earlier\n");
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  lumivox::qw5::unitFiles().closeAll();
  EXPECT_EQ(folders.readWorkFile("Stats.txt"), "earlier\r\n");
  // The old line ends in a bare \n and must stay so: appending may not rewrite line ends already
  // in the file.
  EXPECT_EQ(folders.readWorkFile("2.txt"), "earlier\n" + StatsHeader);
}

// No message is answered here: when a file of the same name lies in the current folder, the start
// takes it silently. The first test's c:\gone\x.qwl has no such match and is reported.
TEST(TMainForm, ALayoutWhoseFolderIsGoneIsTakenFromTheCurrentFolder)
{
  ProgramFolders folders;
  const std::string settings =
      "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=c:\\old\\layouts\\start.qwl\r\n"
      "[Voice]\r\nOutputDevice=1\r\n";
  folders.writeProgramFile("Qw5.ini", settings);
  folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  Desk desk;
  Started s(desk);
  s.form->Startup();
  EXPECT_EQ(s.form->StartState, 3);
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(s.form->Caption(), "Lumivox 5");
  const std::string used = s.form->DefaultLayout->Default;
  EXPECT_NE(used.find("start.qwl"), std::string::npos);
  // The old folder must be gone from the setting in memory, so later uses of DefaultLayout find
  // the file that was really loaded.
  EXPECT_EQ(used.find("old"), std::string::npos);
  // Kept in memory only.
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("c:\\old\\layouts\\start.qwl"),
            std::string::npos);
}

TEST(TMainForm, TheFirstActivationShowsTheStartStateAndLaterOnesDoNothing)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini",
                           "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=start.qwl\r\n"
                           "[Voice]\r\nOutputDevice=1\r\n");
  folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  Desk desk;
  Started s(desk);
  s.form->Startup();
  s.form->Show();
  // Show alone is not enough; the round lets the desktop deal with what showing the window set
  // off, before the state is checked.
  desk.round();
  EXPECT_TRUE(FirstActivationDone);
  EXPECT_EQ(CurrentStateId, 3);
  EXPECT_EQ(CurrentWindowType, wsINPUT);
  EXPECT_EQ(s.form->UCLabel[5]->Caption(), u"Back");
  desk.advance(lumivox::qw5::StartupPointerHold::HoldMs); // past the start's hold of the pointer
  // A press on the button goes to its next state; a new activation does not
  // bring the start state back.
  desk.click(s.form->UCLabel[5]);
  EXPECT_EQ(CurrentStateId, 0);
  // Called directly, as if the window came to the front again; state 0 must stay although the
  // start state is 3.
  s.form->FormActivate(s.form);
  EXPECT_EQ(CurrentStateId, 0);
  lumivox::qw5::unitFiles().closeAll();
  // Startup by itself leaves Stats.txt empty, as the statistics test shows, so this line was
  // written after the window was shown.
  EXPECT_EQ(folders.readWorkFile("Stats.txt").rfind("Date and time is ", 0), 0u);
}

TEST(TMainForm, TheWindowTakesItsPlaceFromTheSettingsAndSavesItWhenMovedOrClosed)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini",
                           "[General]\r\nAskForStat=0\r\nLumivoxLeft=30\r\nLumivoxTop=40\r\n"
                           "LumivoxWidth=640\r\nLumivoxHeight=480\r\n" +
                               EngineVoice);
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  TMainForm& m = *s.form;
  EXPECT_EQ(m.Left(), 30);
  EXPECT_EQ(m.Top(), 40);
  EXPECT_EQ(m.Width(), 640);
  EXPECT_EQ(m.Height(), 480);
  // A change of bounds is saved at once: the file is read straight after it, with no close in
  // between.
  m.SetBounds(50, 60, 700, 500);
  std::string ini = folders.readProgramFile("Qw5.ini");
  EXPECT_NE(ini.find("LumivoxWidth=700"), std::string::npos);
  EXPECT_NE(ini.find("LumivoxHeight=500"), std::string::npos);
  EXPECT_NE(ini.find("LumivoxLeft=50"), std::string::npos);
  m.Show();
  desk.round();
  // Moves the window by its left edge alone, so the top saved in the end must still be the 60 set
  // before.
  m.SetLeft(80);
  m.Close();
  ini = folders.readProgramFile("Qw5.ini");
  EXPECT_NE(ini.find("LumivoxLeft=80"), std::string::npos);
  EXPECT_NE(ini.find("LumivoxTop=60"), std::string::npos);
}

TEST(TMainForm, AMinimisedWindowSavesNeitherItsSizeNorItsPlace)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n" + EngineVoice);
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  s.form->Show();
  desk.round();
  s.form->SetBounds(10, 20, 700, 500);
  // Taken after a save in the normal state, so the file already holds 700 by 500 and a later save
  // of the minimised bounds would show as a difference.
  const std::string before = folders.readProgramFile("Qw5.ini");
  s.form->SetWindowState(wsMinimized);
  // Neither this change nor the Close may reach the file, though both save in the normal state.
  s.form->SetBounds(0, 0, 160, 28);
  s.form->Close();
  EXPECT_EQ(folders.readProgramFile("Qw5.ini"), before);
}

// The inner block ends the form's life while the folders remain, so the file can be read after the
// destructor has saved.
TEST(TMainForm, DestroyingTheWindowSavesTheVolume)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini",
                           "[General]\r\nAskForStat=0\r\n[Sound]\r\nVolume=2\r\n" + EngineVoice);
  {
    Desk desk;
    Started s(desk);
    WideString said;
    answerMessage(desk, said);
    s.form->Startup();
    // The file starts with Volume=2, so the 1 found at the end can only come from this change.
    s.form->Volume->SetValue(1);
  }
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("Volume=1"), std::string::npos);
}

// The failure handlers may create a file but must not overwrite one, since a file that failed to
// load can still hold the user's words. data6.kq exists and is kept; data2.kq and 2gram.user are
// missing and get an empty list in their own format, "#" and "-1".
TEST(TMainForm, AFailedLanguageFileIsCreatedAsAnEmptyListOnlyWhenItIsMissing)
{
  ProgramFolders folders;
  Desk desk;
  Started s(desk);
  folders.writeWorkFile("data6.kq", "hello world #\r\n");
  s.form->LangLoadFailed(nullptr, ".\\data6.kq");
  s.form->LangLoadFailed(nullptr, ".\\data2.kq");
  s.form->WordPredLoadFailed(".\\2gram.user");
  EXPECT_EQ(folders.readWorkFile("data6.kq"), "hello world #\r\n");
  EXPECT_EQ(folders.readWorkFile("data2.kq"), "#\r\n");
  EXPECT_EQ(folders.readWorkFile("2gram.user"), "-1\r\n");
}

TEST(TMainForm, LoadingALayoutPutsItsTablesLanguageAndTextsInPlace)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[Voice]\r\nOutputDevice=1\r\n"); // speech through the engine
  folders.writeProgramFile("locale/English.txt", lumivox::test::utf16Table("088 Lumivox five\r\n"));
  folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  Desk desk;
  Started s(desk);
  // A leftover id that the layout does not start with; loading has to replace it with 3.
  CurrentStateId = 7;
  EXPECT_TRUE(s.form->LoadLayout("start.qwl"));
  EXPECT_EQ(CurrentStateId, 3);
  EXPECT_EQ(s.form->StartState, 3);
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(layouts.at(3), wsINPUT);
  EXPECT_FALSE(ExperimentActive);
  EXPECT_EQ(UILanguage, 1);
  // With UILanguage at 1 the second of the three texts is chosen.
  EXPECT_EQ(PickText("da", "en", "ja"), "en");
  EXPECT_EQ(TheTranslation.Get(1, u"x"), u"Lumivox five");
  EXPECT_EQ(s.form->Editor->LanguageCode, LC_UK);
  // A file that is no layout leaves the loaded one in place.
  folders.writeWorkFile("broken.qwl", "<LumiLayout>");
  // The load throws before it touches the states in place, so a caller that catches the error can
  // go on with the old layout.
  EXPECT_ANY_THROW(s.form->LoadLayout("broken.qwl"));
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(CurrentStateId, 3);
}

TEST(TMainForm, StartupStartsTheTimersOfTheControlType)
{
  struct Case {
    const char* what;
    const char* settings;
    // In milliseconds; 0 means dwell is off, and the checks below derive all the dwell flags from
    // it.
    int dwell;
    bool scanning;
    // False for the scan case although the setting allows the change: scanning already runs, so
    // there is nothing to change to. A time of 0 also keeps the timer off.
    bool changeToScan;
  } cases[] = {
      {"click", "ControlType=0\r\n", 0, false, false},
      {"dwell", "ControlType=1\r\nDwellTime=900\r\n", 900, false, false},
      {"scan", "ControlType=2\r\nAutoScanTime=700\r\nEnableChangeToScan=1\r\n", 0, true, false},
      {"click, change to scan allowed", "ControlType=0\r\nEnableChangeToScan=1\r\n", 0, false,
       true},
      {"click, change to scan after no time",
       "ControlType=0\r\nEnableChangeToScan=1\r\nChangeToScanTime=0\r\n", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    folders.writeProgramFile("Qw5.ini", std::string("[General]\r\nAskForStat=0\r\n") + c.settings +
                                            EngineVoice);
    Desk desk;
    Started s(desk);
    WideString said;
    answerMessage(desk, said);
    s.form->Startup();
    TMainForm& m = *s.form;
    EXPECT_EQ(m.CurrentDwell, c.dwell);
    EXPECT_EQ(DwellControlActive, c.dwell != 0);
    EXPECT_EQ(m.IsDwellActive(), c.dwell != 0);
    for (TUCLabelComponent* b : m.UCLabel) {
      EXPECT_EQ(b->EyeDwell, c.dwell != 0);
      if (c.dwell) {
        EXPECT_EQ(b->EyePauseToClick, c.dwell);
      }
    }
    EXPECT_EQ(m.LayoutScanTimer->Enabled(), c.scanning);
    if (c.scanning) {
      EXPECT_EQ(m.LayoutScanTimer->Interval(), 700);
    }
    EXPECT_EQ(m.ChangeToScanTimer->Enabled(), c.changeToScan);
    // The interval is 1000 in all the cases, whether or not the timer is enabled, including the
    // one where ChangeToScanTime is 0.
    EXPECT_EQ(m.ChangeToScanTimer->Interval(), 1000);
    EXPECT_FALSE(m.Bf_Timer->Enabled());
    EXPECT_FALSE(m.EyeNavigateTimer->Enabled());
    // Follows the dwell time when there is one, 900 in the dwell case, and otherwise falls back to
    // 750.
    EXPECT_EQ(m.EyeNaviDwellTimer->Interval(), c.dwell ? c.dwell : 750);
    EXPECT_EQ(m.WebScanTimer->Interval(), 600);
  }
}

namespace {

// In screen coordinates, so it can be compared with Mouse->CursorPos and stays right when the
// window is moved away from the corner.
TPoint middleOf(const TControl* C)
{
  return C->ClientToScreen(Point(C->Width() / 2, C->Height() / 2));
}

} // namespace

TEST(TMainForm, AfterTheStartupHoldThePointerGoesBackToTheButtonTheUserWentTo)
{
  // The hold runs with the message loop: each move the user makes is read at
  // once and pulled back to the corner (0, 0), and no button the user rests on
  // meanwhile presses, however long the user stays.
  struct Case {
    const char* what;
    // A button the pointer already rests on counts as one the user went to: with 7 here and no
    // moves, 7 is pressed after the hold.
    int before;             // the grid button the pointer is on as the hold begins, -1 none
    std::vector<int> moves; // grid buttons; -1 off the window
    int pressed;            // the button whose dwell presses after the hold, -1 none
    bool awayFromTheCorner;
  } cases[] = {
      {"no move: the pointer stays in the corner", -1, {}, -1, false},
      {"onto a button: its dwell starts", -1, {5}, 5, false},
      {"the last of two buttons", -1, {5, 6}, 6, false},
      {"off the window: nothing", -1, {-1}, -1, false},
      {"onto a button, then off the window", -1, {5, -1}, -1, false},
      {"a window away from the corner", -1, {2}, 2, true},
      {"on a button as the hold begins", 7, {}, 7, true},
      {"and from there off the window", 7, {-1}, -1, true},
      {"and from there onto another", 7, {3}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    lumivox::test::Pressing p(desk);
    // Both states get a full grid of buttons leading to state 1, so a press on whichever button
    // the case picks is seen as CurrentStateId 1.
    for (int s : {0, 1})
      for (int k = 0; k < 12; ++k)
        states[s][k] = lumivox::test::stateButton(1, u"Cell");
    // The window then spans (100, 120) to (900, 720), so the held pointer at (0, 0) is over none
    // of its buttons, and the off-window points stay outside.
    if (c.awayFromTheCorner)
      p.form->SetBounds(100, 120, 800, 600);
    p.show();
    // 800 ms is the measure for the waits below: 900 is long enough to press if the hold failed to
    // prevent it, and 850 long enough to press once afterwards.
    p.form->DwellTime->SetValue(800);
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    ASSERT_TRUE(p.form->IsDwellActive());
    if (c.before < 0)
      desk.moveTo(1000, 740); // off the window
    else
      desk.moveTo(p.form->UCLabel[static_cast<std::size_t>(c.before)]);
    // Makes the next FormActivate count as the first one, which is what starts the hold; later
    // activations do nothing.
    FirstActivationDone = false;
    const std::int64_t Start = desk.clock().nowMs();
    p.form->FormActivate(p.form);
    // The clock moves only when the test advances it or the code waits, so an equal time shows
    // that the hold does not block the message loop.
    EXPECT_EQ(desk.clock().nowMs(), Start) << "the activation waited";
    desk.round();
    EXPECT_EQ(Mouse->CursorPos(), Point(0, 0)) << "held in the corner";
    for (int k : c.moves) {
      // The user goes there and stays longer than a dwell.
      const TPoint To =
          k < 0 ? Point(1010, 750) : middleOf(p.form->UCLabel[static_cast<std::size_t>(k)]);
      desk.moveTo(To.X, To.Y);
      desk.advance(lumivox::qw5::StartupPointerHold::PullBackMs);
      EXPECT_EQ(Mouse->CursorPos(), Point(0, 0)) << "the move was not read and pulled back";
      desk.advance(900);
    }
    // Cases use up different amounts of time, so the rest is worked out from Start and stops at
    // 2999 ms. Two moves already take 1800 ms plus two pull-backs; more or longer moves must still
    // fit within the 3 s.
    desk.advance(static_cast<int>(Start + 3000 - desk.clock().nowMs()) - 1);
    EXPECT_EQ(ClickCount, 0) << "pressed during the hold";
    EXPECT_EQ(Mouse->CursorPos(), Point(0, 0));
    desk.advance(1);
    EXPECT_FALSE(p.form->m_pointerHold->holding()) << "the hold lasts 3 s";
    // The dwell begins when the pointer is put back at 3000 ms, so 850 ms covers one dwell of 800
    // but not a second.
    desk.advance(850);
    // After the user left the window, or never moved, the pointer must not be put on a button, as
    // that would start a dwell nobody asked for.
    if (c.pressed < 0) {
      for (const TUCLabelComponent* B : p.form->UCLabel)
        EXPECT_NE(Application->hoverControl(), B) << "the pointer was put on " << B->Tag;
      EXPECT_EQ(ClickCount, 0);
      continue;
    }
    EXPECT_EQ(Mouse->CursorPos(), middleOf(p.form->UCLabel[static_cast<std::size_t>(c.pressed)]));
    EXPECT_EQ(ClickCount, 1);
    EXPECT_EQ(CurrentStateId, 1);
  }
}

TEST(TMainForm, ADialogShownDuringTheStartupHoldEndsItWithNoGoingBack)
{
  // The pointer is left to a user answering a dialog, and nothing the user
  // went to before is gone back to: it could lie under the dialog's answers.
  Desk desk;
  lumivox::test::Pressing p(desk);
  for (int s : {0, 1})
    for (int k = 0; k < 12; ++k)
      states[s][k] = lumivox::test::stateButton(1, u"Cell");
  p.show();
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  desk.moveTo(1000, 740);
  FirstActivationDone = false;
  p.form->FormActivate(p.form);
  // Gives the hold a button to go back to; without it, the final check that the pointer stays put
  // would prove nothing.
  desk.moveTo(p.form->UCLabel[5]); // the user goes onto a button, and is pulled back
  desk.advance(500);
  ASSERT_EQ(Mouse->CursorPos(), Point(0, 0));
  // Declared outside the lambda because the position is compared again long after the dialog has
  // closed.
  TPoint Answering;
  desk.answerNextModal([&](TForm& f) {
    desk.moveTo(MessageForm->YesLabel);
    Answering = Mouse->CursorPos();
    desk.advance(100);
    EXPECT_EQ(Mouse->CursorPos(), Answering) << "pulled away from the dialog";
    f.ModalResult = mrOk;
  });
  // Returns once the lambda has set ModalResult, so the moves and checks in it happen while the
  // dialog is open.
  p.form->ShowDwellMessageButton(u"A message", u"OK");
  EXPECT_FALSE(p.form->m_pointerHold->holding());
  // Runs well past the 3 s at which an unbroken hold would have ended and moved the pointer.
  desk.advance(4000);
  EXPECT_EQ(Mouse->CursorPos(), Answering) << "the pointer was put back";
  EXPECT_EQ(ClickCount, 0);
}

TEST(TMainForm, TheStartupHoldPaintsTheGridAndTheProgramCanBeClosedDuringIt)
{
  Desk desk;
  lumivox::test::Pressing p(desk);
  for (int s : {0, 1})
    for (int k = 0; k < 12; ++k)
      states[s][k] = lumivox::test::stateButton(1, u"Cell");
  p.show();
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  // The pointer starts on a button, so there is a place to go back to and its absence after the
  // close means something.
  desk.moveTo(p.form->UCLabel[4]);
  FirstActivationDone = false;
  p.form->FormActivate(p.form);
  desk.advance(500);
  ASSERT_TRUE(p.form->m_pointerHold->holding());
  // The grid is painted while the pointer is held.
  const int Painted = desk.app().compositor().paints(*p.form);
  p.form->UCLabel[2]->SetCaption(u"Changed");
  desk.advance(40);
  EXPECT_GT(desk.app().compositor().paints(*p.form), Painted);
  // A click is the user's own: it presses, held pointer or not.
  desk.click(p.form->UCLabel[6]);
  EXPECT_EQ(ClickCount, 1);
  EXPECT_EQ(CurrentStateId, 1);
  // The click took the pointer to button 6; the hold is still on and pulls it back to the corner
  // within 40 ms.
  desk.advance(40);
  ASSERT_EQ(Mouse->CursorPos(), Point(0, 0));
  // Closed during the hold: it ends, and the pointer is not put back.
  p.form->Close();
  // Goes beyond the planned end of the hold, so a timer left running after the close would move
  // the pointer or press button 6 and fail the checks below.
  desk.advance(3000);
  EXPECT_TRUE(desk.app().Terminated());
  EXPECT_FALSE(p.form->m_pointerHold->holding());
  EXPECT_EQ(Mouse->CursorPos(), Point(0, 0));
  EXPECT_EQ(ClickCount, 1);
}
