#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "Qw5TestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <fstream>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

const std::string StatsHeader =
    "Index\tTextFieldEvent\tAKNSperChar\tWPM\tCPM\tEffectiveTime\tNet_WPM\tKeyStrokePerChar\t"
    "AverageDurationOfUninterrupted\tnumUninterrupted\tDeleteKey\tTextLength\r\n";

std::string fixture(const std::string& Name)
{
  std::ifstream In(std::string(LUMIVOX_TEST_DATA_DIR) + "/fixtures/" + Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// The main window with its gaze dialogs and the unit's files, as a start
// makes them.
struct Started {
  explicit Started(Desk& desk)
  {
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
  }
  TMainForm* form = nullptr;
};

// Answers the next gaze message and keeps what it said.
void answerMessage(Desk& desk, WideString& Said)
{
  desk.answerNextModal([&Said](TForm& f) {
    auto* m = dynamic_cast<TMessageForm*>(&f);
    ASSERT_NE(m, nullptr);
    Said = m->MessageText;
    f.ModalResult = mrOk;
  });
}

}  // namespace

TEST(TMainForm, StartupWithoutALayoutSaysSoAndRunsOnWithAnEmptyGrid)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=c:\\gone\\x.qwl\r\n");
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  EXPECT_EQ(said, u"Could not find the layout file. Use Config.exe to set layout.");
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(s.form->Caption(), "Lumivox");
  EXPECT_EQ(s.form->DefaultLayout->Default, "c:\\gone\\x.qwl");
}

TEST(TMainForm, StartupOpensTheStatisticsFilesAsTheSettingsAsk)
{
  struct Case {
    const char* what;
    const char* settings;
    const char* answer;  // to the base-name question; null when none is asked
    std::vector<std::string> emptied;
    std::vector<std::string> headed;
  } cases[] = {
      {"no question, emptied", "[General]\r\nAskForStat=0\r\n", nullptr,
       {"Stats.txt", "Stats1.txt", "1.txt"}, {"2.txt", "3.txt", "4.txt", "5.txt"}},
      {"base name asked", "[General]\r\nAskForStat=1\r\n", "B7",
       {"B7_old.txt", "B71_old.txt", "B71.txt"}, {"B72.txt", "B73.txt", "B74.txt", "B75.txt"}},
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
      const std::string answer = c.answer;
      desk.answerNextModal([answer](TForm& f) {
        auto* edit = dynamic_cast<TEdit*>(f.FindComponent("Edit"));
        ASSERT_NE(edit, nullptr);
        edit->SetText(answer);
        f.ModalResult = mrOk;
      });
    }
    WideString said;
    answerMessage(desk, said);
    s.form->Startup();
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

TEST(TMainForm, AppendedStatisticsKeepWhatEarlierRunsWrote)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\nAppendStats=1\r\n");
  folders.writeWorkFile("Stats.txt", "earlier\r\n");
  folders.writeWorkFile("2.txt", "earlier\n");
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  lumivox::qw5::unitFiles().closeAll();
  EXPECT_EQ(folders.readWorkFile("Stats.txt"), "earlier\r\n");
  EXPECT_EQ(folders.readWorkFile("2.txt"), "earlier\n" + StatsHeader);
}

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
  EXPECT_EQ(used.find("old"), std::string::npos);
  // Kept in memory only.
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("c:\\old\\layouts\\start.qwl"), std::string::npos);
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
  desk.round();
  EXPECT_TRUE(FirstActivationDone);
  EXPECT_EQ(CurrentStateId, 3);
  EXPECT_EQ(CurrentWindowType, wsINPUT);
  EXPECT_EQ(s.form->UCLabel[5]->Caption(), u"Back");
  // A press on the button goes to its next state; a new activation does not
  // bring the start state back.
  desk.click(s.form->UCLabel[5]);
  EXPECT_EQ(CurrentStateId, 0);
  s.form->FormActivate(s.form);
  EXPECT_EQ(CurrentStateId, 0);
  lumivox::qw5::unitFiles().closeAll();
  EXPECT_EQ(folders.readWorkFile("Stats.txt").rfind("Date and time is ", 0), 0u);
}

TEST(TMainForm, TheWindowTakesItsPlaceFromTheSettingsAndSavesItWhenMovedOrClosed)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\nLumivoxLeft=30\r\nLumivoxTop=40\r\n"
                                      "LumivoxWidth=640\r\nLumivoxHeight=480\r\n");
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
  m.SetBounds(50, 60, 700, 500);
  std::string ini = folders.readProgramFile("Qw5.ini");
  EXPECT_NE(ini.find("LumivoxWidth=700"), std::string::npos);
  EXPECT_NE(ini.find("LumivoxHeight=500"), std::string::npos);
  EXPECT_NE(ini.find("LumivoxLeft=50"), std::string::npos);
  answerMessage(desk, said);  // no state 0 to show
  m.Show();
  desk.round();
  EXPECT_EQ(said, u"Tried to change to undefined state0");
  m.SetLeft(80);
  m.Close();
  ini = folders.readProgramFile("Qw5.ini");
  EXPECT_NE(ini.find("LumivoxLeft=80"), std::string::npos);
  EXPECT_NE(ini.find("LumivoxTop=60"), std::string::npos);
}

TEST(TMainForm, AMinimisedWindowSavesNeitherItsSizeNorItsPlace)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n");
  Desk desk;
  Started s(desk);
  WideString said;
  answerMessage(desk, said);
  s.form->Startup();
  answerMessage(desk, said);  // no state 0 to show
  s.form->Show();
  desk.round();
  s.form->SetBounds(10, 20, 700, 500);
  const std::string before = folders.readProgramFile("Qw5.ini");
  s.form->SetWindowState(wsMinimized);
  s.form->SetBounds(0, 0, 160, 28);
  s.form->Close();
  EXPECT_EQ(folders.readProgramFile("Qw5.ini"), before);
}

TEST(TMainForm, DestroyingTheWindowSavesTheVolume)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Sound]\r\nVolume=2\r\n");
  {
    Desk desk;
    Started s(desk);
    WideString said;
    answerMessage(desk, said);
    s.form->Startup();
    s.form->Volume->SetValue(1);
  }
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("Volume=1"), std::string::npos);
}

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
  folders.writeProgramFile("Qw5.ini", "[Voice]\r\nOutputDevice=1\r\n");  // speech through the engine
  folders.writeProgramFile("locale/English.txt", lumivox::test::utf16Table("088 Lumivox five\r\n"));
  folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  Desk desk;
  Started s(desk);
  CurrentStateId = 7;
  EXPECT_TRUE(s.form->LoadLayout("start.qwl"));
  EXPECT_EQ(CurrentStateId, 3);
  EXPECT_EQ(s.form->StartState, 3);
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(layouts.at(3), wsINPUT);
  EXPECT_FALSE(ExperimentActive);
  EXPECT_EQ(UILanguage, 1);
  EXPECT_EQ(PickText("da", "en", "ja"), "en");
  EXPECT_EQ(TheTranslation.Get(1, u"x"), u"Lumivox five");
  EXPECT_EQ(s.form->Editor->LanguageCode, LC_UK);
  // A file that is no layout leaves the loaded one in place.
  folders.writeWorkFile("broken.qwl", "<LumiLayout>");
  EXPECT_ANY_THROW(s.form->LoadLayout("broken.qwl"));
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(CurrentStateId, 3);
}

TEST(TMainForm, StartupStartsTheTimersOfTheControlType)
{
  struct Case {
    const char* what;
    const char* settings;
    int dwell;
    bool scanning;
    bool changeToScan;
  } cases[] = {
      {"click", "ControlType=0\r\n", 0, false, false},
      {"dwell", "ControlType=1\r\nDwellTime=900\r\n", 900, false, false},
      {"scan", "ControlType=2\r\nAutoScanTime=700\r\nEnableChangeToScan=1\r\n", 0, true, false},
      {"click, change to scan allowed", "ControlType=0\r\nEnableChangeToScan=1\r\n", 0, false, true},
      {"click, change to scan after no time", "ControlType=0\r\nEnableChangeToScan=1\r\nChangeToScanTime=0\r\n",
       0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    folders.writeProgramFile("Qw5.ini", std::string("[General]\r\nAskForStat=0\r\n") + c.settings);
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
    EXPECT_EQ(m.ChangeToScanTimer->Interval(), 1000);
    EXPECT_FALSE(m.Bf_Timer->Enabled());
    EXPECT_FALSE(m.EyeNavigateTimer->Enabled());
    EXPECT_EQ(m.EyeNaviDwellTimer->Interval(), c.dwell ? c.dwell : 750);
    EXPECT_EQ(m.WebScanTimer->Interval(), 600);
  }
}

namespace {

// A pointer move as the window gets it from the screen.
lumivox::backend::InputEvent pointerAt(TPoint P)
{
  lumivox::backend::InputEvent E;
  E.kind = lumivox::backend::InputKind::PointerMove;
  E.x = P.X;
  E.y = P.Y;
  return E;
}

TPoint middleOf(const TControl* C)
{
  return C->ClientToScreen(Point(C->Width() / 2, C->Height() / 2));
}

} // namespace

TEST(TMainForm, AfterTheStartupHoldThePointerGoesBackToTheButtonTheUserWentTo)
{
  // The user's moves while the pointer is held in the corner wait, each
  // followed by the pull back to the corner (0, 0); a window away from the
  // corner sees that as a move to its own nearest point.
  struct Case {
    const char* what;
    int before;             // the grid button the pointer is on as the hold begins, -1 none
    std::vector<int> moves; // grid buttons; -1 off the window
    int pressed;            // the button whose dwell presses after the hold, -1 none
    bool awayFromTheCorner;
  } cases[] = {
      {"no move: the pointer stays in the corner", -1, {}, -1, false},
      {"onto a button: its dwell starts", -1, {5}, 5, false},
      {"the last of two buttons", -1, {5, 6}, 6, false},
      {"off the window: nothing", -1, {-1}, -1, false},
      {"a window away from the corner", -1, {2}, 2, true},
      {"on a button as the hold begins", 7, {}, 7, true},
      {"and from there off the window", 7, {-1}, -1, true},
      {"and from there onto another", 7, {3}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    lumivox::test::Pressing p(desk);
    for (int s : {0, 1})
      for (int k = 0; k < 12; ++k)
        states[s][k] = lumivox::test::stateButton(1, u"Cell");
    if (c.awayFromTheCorner)
      p.form->SetBounds(100, 120, 800, 600);
    p.show();
    p.form->DwellTime->SetValue(800);
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    ASSERT_TRUE(p.form->IsDwellActive());
    if (c.before < 0)
      desk.moveTo(1000, 740); // off the window
    else
      desk.moveTo(p.form->UCLabel[static_cast<std::size_t>(c.before)]);
    for (int k : c.moves) {
      desk.screen().push(pointerAt(k < 0 ? Point(1010, 750)
                                         : middleOf(p.form->UCLabel[static_cast<std::size_t>(k)])));
      desk.screen().push(pointerAt(c.awayFromTheCorner ? p.form->ClientOrigin() : Point(0, 0)));
    }
    FirstActivationDone = false;
    const std::uint32_t Before = GetTickCount();
    p.form->FormActivate(p.form);
    EXPECT_GE(GetTickCount() - Before, 3000u) << "the hold was cut short";
    EXPECT_EQ(ClickCount, 0) << "pressed during the hold";
    desk.advance(850);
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
