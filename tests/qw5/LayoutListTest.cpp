/*
 * Follows a layout file from the work folder through the file list into the running program. Each
 * test puts files into a temporary work folder, has eLOADLAYOUTLIST fill FileList, and then tries
 * eLOADSELECTEDLAYOUT on the chosen row. Success replaces the global states and the saved
 * DefaultLayout; the failing cases check that the running layout stays as it was. The first test
 * works the buttons by gaze, the others call PerformEvent directly.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/StringIniFileItem.h"
#include "platform/vcl/ComCtrls.h"

#include <fstream>
#include <sstream>

using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;

namespace {

// Reads in binary mode so the layout bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string fixture(const std::string& Name)
{
  std::ifstream In(std::string(LUMIVOX_TEST_DATA_DIR) + "/fixtures/" + Name, std::ios::binary);
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

// A layout whose two states show the layout list with its buttons in the
// cells the list leaves free: C1 lists, D1 goes to the top row, C2 to the
// next, D2 loads the chosen one.
Tprogram menuLayout()
{
  Tprogram p;
  p.Language = English;
  for (int s : {0, 1}) {
    p.Layouts[s] = wsFILELIST;
    p.States[s][2] = eventButton(eLOADLAYOUTLIST, -1, -1, 0, u"Layouts");
    p.States[s][3] = eventButton(eTOPCURRENTLIST, -1, -1, 0, u"Top");
    p.States[s][6] = eventButton(eNEXTITEMCURRENTLIST, -1, -1, 0, u"Next");
    p.States[s][7] = eventButton(eLOADSELECTEDLAYOUT, -1, 1, 0, u"Load");
  }
  return p;
}

} // namespace

TEST(TMainForm, ALayoutPickedByGazeLoadsAndADamagedPickKeepsTheRunningOne)
{
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\nControlType=1\r\nDwellTime=1000\r\n"
                   "[Voice]\r\nOutputDevice=1\r\n");
  p.folders.writeWorkFile("menu.qwl", menuLayout().saveToBytes());
  p.folders.writeWorkFile("damaged.qwl", fixture("damaged.qwl"));
  p.folders.writeWorkFile("start.qwl", fixture("start.qwl"));
  p.form->ControlType->Load();
  p.form->DwellTime->Load();
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  ASSERT_TRUE(p.form->LoadLayoutAndKeepIt("menu.qwl"));
  p.show(0);

  p.dwellOn(2);
  // The rows come sorted by name: damaged.qwl, menu.qwl, start.qwl.
  ASSERT_EQ(p.form->FileList->Items()->Count(), 3);
  EXPECT_EQ(p.form->FileList->Items()->Item(0)->Caption(), "damaged.qwl");

  // The damaged file: the user is told by a gaze message, answered by gaze.
  p.dwellOn(3);
  ASSERT_EQ(p.form->FileList->ItemIndex(), 0);
  WideString told;
  // Queued before the dwell that triggers it, because the message is modal and the dwell does not
  // return until it is answered.
  desk.answerNextModal([&](TForm&) {
    told = MessageForm->MessageText;
    desk.moveTo(MessageForm->YesLabel);
    // Just over the DwellTime of 1000 set above, so resting on the label counts as the answer.
    desk.advance(1010);
  });
  p.dwellOn(7);
  EXPECT_EQ(desk.modalsShown(), 1);
  EXPECT_NE(lumivox::toUtf8(told).find("damaged.qwl"), std::string::npos) << lumivox::toUtf8(told);
  // menu.qwl has two states; a partly loaded file could have changed that number.
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0][7].Caption, u"Load") << "the running layout stays";
  EXPECT_EQ(CurrentStateId, 0) << "the list stays on screen to pick another";
  EXPECT_TRUE(p.saved("DefaultLayout=menu.qwl")) << "and stays the one of the next start";

  // The good one loads, with its own start state, and is kept.
  p.dwellOn(6);
  // Top left row 0 selected, so the first step reaches menu.qwl and this one start.qwl.
  p.dwellOn(6);
  ASSERT_EQ(p.form->FileList->Selected()->Caption(), "start.qwl");
  p.dwellOn(7);
  EXPECT_EQ(CurrentStateId, 3);
  EXPECT_EQ(states[3][5].Caption, u"Back");
  EXPECT_EQ(CurrentWindowType, wsINPUT);
  // A layout picked from the list is kept with its full path, while menu.qwl above was kept under
  // the bare name it was loaded by.
  EXPECT_TRUE(p.saved("DefaultLayout=" + p.folders.work().string() + "\\start.qwl"));
}

TEST(TMainForm, AFolderWithoutLayoutsListsNothingAndThereIsNothingToLoad)
{
  Desk desk;
  Pressing p(desk);
  p.folders.writeWorkFile("notes.txt", "no layout");
  // A stale row shows that listing empties the list first, even when it finds no layout to add.
  p.form->FileList->Items()->Add()->SetCaption("left over");
  EXPECT_TRUE(p.form->PerformEvent(eLOADLAYOUTLIST, "", 0, 0));
  EXPECT_EQ(p.form->FileList->Items()->Count(), 0);
  EXPECT_FALSE(p.form->PerformEvent(eLOADSELECTEDLAYOUT, "", 0, 0));
  EXPECT_EQ(desk.modalsShown(), 0);
}

TEST(TMainForm, ALayoutFileGoneSinceTheListWasMadeIsToldAndNothingChanges)
{
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=menu.qwl\r\n");
  p.form->DefaultLayout->Load();
  // The content is a valid layout, so the load can fail only because the file is gone.
  p.folders.writeWorkFile("gone.qwl", menuLayout().saveToBytes());
  states[0][0] = eventButton(eNONE, -1, -1, 0, u"Running");
  ASSERT_TRUE(p.form->PerformEvent(eLOADLAYOUTLIST, "", 0, 0));
  p.form->FileList->SetItemIndex(0);
  // Removed after listing and selecting, so the row still names a file that no longer exists.
  std::filesystem::remove(p.folders.work() / "gone.qwl");
  WideString told;
  p.answerMessage(told);
  EXPECT_FALSE(p.form->PerformEvent(eLOADSELECTEDLAYOUT, "", 0, 0));
  EXPECT_FALSE(told.empty());
  EXPECT_EQ(states[0][0].Caption, u"Running");
  // A failed load must not replace the default, or the next start would look for the missing file.
  EXPECT_EQ(p.form->DefaultLayout->Default, "menu.qwl");
}
