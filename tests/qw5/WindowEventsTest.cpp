/*
 * Drives the main window by gaze dwells and by direct PerformEvent calls, and checks what
 * minimising, closing, exiting and the typing test leave behind. A Desk is built first and a
 * Pressing on top of it; the global layouts and states are filled before p.show puts a state on
 * the screen. Dialogs run inside the call that opens them, so their answer is queued on the desk
 * beforehand. The Dasher tests put the pid of a real child process in the global DasherProcess and
 * look at its fate.
 */
#include "qw5/QwUnit.h"

#include "ChildProcess.h"
#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;

namespace {

using lumivox::test::reapedAlready;

// Stands in for the Dasher program: it runs until it is ended.
pid_t startDasherStandIn()
{
  return lumivox::test::startSleeper();
}

// The main window in dwell control at DwellMs.
void dwellControl(Pressing& p, int DwellMs)
{
  p.form->DwellTime->SetValue(DwellMs);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
}

} // namespace

TEST(TMainForm, TheWindowMinimisedByGazeIsRestoredByGazeOnItsOneButton)
{
  Desk desk;
  Pressing p(desk);
  dwellControl(p, 900);
  layouts[4] = wsEDITOR;
  layouts[5] = wsMINIMIZE;
  states[5];
  // Cell 3 of state 4 minimises and leads to state 5; cell 0 is a button without an event.
  states[4][3] = eventButton(eMINIMIZE, 5, -1, 0, u"Small");
  states[4][0] = eventButton(eNONE, -1, -1, 0, u"Four");
  p.show(4);
  const TRect before = p.form->BoundsRect();
  std::array<bool, 12> shown{};
  for (std::size_t k = 0; k < 12; ++k)
    shown[k] = p.form->UCLabel[k]->Visible();
  // The twelve cells form a grid of 4 by 3, so this is the size of one cell.
  const int w = before.Width() / 4, h = before.Height() / 3;

  p.dwellOn(3);
  ASSERT_TRUE(MinimizedWindow);
  EXPECT_EQ(CurrentStateId, 5);
  // One cell is left, with its right edge at 1024 and its bottom edge at 728. A window of 800 by
  // 600 would shrink to 200 by 200 at (824, 528).
  EXPECT_EQ(p.form->BoundsRect(), Bounds(1024 - w, 768 - h - 40, w, h));
  ASSERT_TRUE(p.form->RestoreLabel->Visible());
  EXPECT_EQ(p.form->RestoreLabel->Caption(), u"Restore");
  EXPECT_EQ(p.form->RestoreLabel->EyePauseToClick, 900);

  desk.moveTo(p.form->RestoreLabel);
  // 950 is just past the dwell time of 900, so this one step completes the press.
  desk.advance(950);
  EXPECT_FALSE(MinimizedWindow);
  EXPECT_FALSE(p.form->RestoreLabel->Visible());
  EXPECT_EQ(p.form->BoundsRect(), before);
  EXPECT_EQ(CurrentStateId, 4);
  for (std::size_t k = 0; k < 12; ++k)
    EXPECT_EQ(p.form->UCLabel[k]->Visible(), shown[k]) << k;
  // Without this the loop above would also pass if every cell had been hidden from the start.
  EXPECT_TRUE(p.form->UCLabel[3]->Visible());
}

TEST(TMainForm, ClosingByGazeEndsTheDasherThatWasStarted)
{
  Desk desk;
  Pressing p(desk);
  dwellControl(p, 700);
  states[0][5] = eventButton(eCLOSEPROGRAM, -1, -1, 0, u"Close");
  p.show(0);
  const pid_t dasher = startDasherStandIn();
  ASSERT_GT(dasher, 0);
  DasherProcess = dasher;
  desk.answerNextModal([&](TForm&) {
    desk.moveTo(YNform->YesLabel);
    // 710 exceeds the dwell time of 700 set above, so Yes is pressed by gaze as well.
    desk.advance(710);
  });
  p.dwellOn(5);
  EXPECT_TRUE(desk.app().Terminated());
  EXPECT_EQ(DasherProcess, 0);
  EXPECT_TRUE(reapedAlready(dasher)) << "ended and reaped";
}

TEST(TMainFormDeathTest, ExitAnsweredYesEndsTheProcessAndTheDasherWithIt)
{
  Desk desk;
  Pressing p(desk);
  const pid_t dasher = startDasherStandIn();
  ASSERT_GT(dasher, 0);
  DasherProcess = dasher;
  // The statement runs in a process of its own, so the exit does not end the test run.
  EXPECT_EXIT(
      {
        desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; });
        p.form->PerformEvent(eEXIT, "", 0, 0);
      },
      ::testing::ExitedWithCode(0), "");
  int status = 0;
  ASSERT_EQ(::waitpid(dasher, &status, 0), dasher);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "ended by the exiting program";
  EXPECT_FALSE(desk.app().Terminated()) << "nothing of the exit reached this process";
}

TEST(TMainForm, ExitAnsweredNoSucceedsAndLeavesDasherRunning)
{
  Desk desk;
  Pressing p(desk);
  const pid_t dasher = startDasherStandIn();
  ASSERT_GT(dasher, 0);
  DasherProcess = dasher;
  desk.answerNextModal([](TForm& f) { f.ModalResult = mrCancel; });
  EXPECT_TRUE(p.form->PerformEvent(eEXIT, "", 0, 0));
  EXPECT_EQ(DasherProcess, dasher);
  // With WNOHANG, 0 means the child has not ended; its pid would mean that it had.
  EXPECT_EQ(::waitpid(dasher, nullptr, WNOHANG), 0) << "still running";
  ::kill(dasher, SIGKILL);
  ::waitpid(dasher, nullptr, 0);
}

TEST(TMainForm, TheTypingTestTypesEachLineOfThePickedFileAndCountsTheLines)
{
  struct Case {
    const char* what;
    bool pick;
    const char* text;
    const char* caption;
  } cases[] = {
      {"picked", true, "abcd", "2"},
      {"cancelled", false, "", "Lumivox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pressing p(desk);
    // Two lines give the text "abcd" and the count 2: the line breaks are not typed, and the last
    // one starts no third line.
    p.folders.writeWorkFile("test.txt", "ab\r\ncd\r\n");
    p.form->SetCaption("Lumivox");
    desk.answerNextModal([&](TForm& f) {
      if (!c.pick) {
        f.ModalResult = mrCancel;
        return;
      }
      dynamic_cast<TEdit*>(f.FindComponent("FileName"))
          ->SetText((p.folders.work() / "test.txt").string());
      desk.click(dynamic_cast<TControl*>(f.FindComponent("OK")));
    });
    EXPECT_TRUE(p.form->PerformEvent(eKEZTEST, "", 0, 0));
    EXPECT_EQ(p.form->Editor->GetText(), c.text);
    EXPECT_EQ(p.form->Caption(), c.caption);
  }
}
