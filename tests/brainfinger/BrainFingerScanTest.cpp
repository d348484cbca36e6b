/*
 * Drives the main form's scan with levels written by a second process, and checks when they hold
 * the scan, press a button, answer a dialog or bring the window back. Each test builds a Desk and
 * a Switching on top of it, which leaves the scan on B1 with the poll running. From there level()
 * writes a value and moves the desk's clock one poll further, so the effects can be checked at
 * once. The level lives outside the test's process, so Switching sets it to zero at both ends of
 * its life.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "WriterProcess.h"
#include "brainfinger/BrainFinger.h"
#include "controls/IntIniFileItem.h"
#include "controls/MessageForm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"

using lumivox::test::Desk;
using lumivox::test::Pressing;
using lumivox::test::stateButton;
using lumivox::test::writeLevelFromAnotherProcess;

namespace {

// Scanning every 500 ms with the BrainFinger switch on, the scan standing on
// B1; every cell goes to state 1.
struct Switching : Pressing {
  explicit Switching(Desk& D) : Pressing(D)
  {
    // A level of 300 or more left from before would start a hold at the first poll.
    SetValue(0);
    form->Scan.Forward = true;
    form->Scan.BrainFingerHolding = false;
    for (int s : {0, 1}) {
      for (int k = 0; k < 12; ++k)
        states[s][k] = stateButton(1, u"Cell");
      layouts[s] = wsALLBUTTONS;
    }
    show();
    b1()->SetBarAction(false); // the bar grows with the level
    // The 2 is the scan control type, the value ControlType->Default has again once the small
    // window is restored.
    EXPECT_TRUE(form->PerformEvent(eCONTROLTYPE, "", 2, -1));
    form->LayoutScanTimer->SetInterval(500);
    form->UseBrainFinger->SetValue(1);
    form->ClickPause->SetValue(1200);
    // The pointer starts off the grid, so finding it on B1 afterwards shows that the scan put it
    // there.
    desk.moveTo(1010, 760);
    // Exactly one scan interval: one step, which lands on B1 and starts the poll.
    desk.advance(500);
    EXPECT_TRUE(form->Bf_Timer->Enabled()) << "the scan step starts the poll";
    EXPECT_EQ(form->Bf_Timer->Interval(), 100);
  }
  ~Switching() { SetValue(0); }

  TUCLabelComponent* b1() const { return form->UCLabel[1]; }
  // The right and bottom edges are outside, so a pointer on the border between two cells counts
  // for one of them only.
  bool pointerOnB1() const
  {
    const TPoint P = b1()->ScreenToClient(Mouse->CursorPos());
    return P.X >= 0 && P.X < b1()->Width() && P.Y >= 0 && P.Y < b1()->Height();
  }
  // The bar drawn for step n of 40.
  int barWidth(int n) const { return static_cast<int>(n * (b1()->Width() / 40.0)); }
  // The other program writes Level; the next poll reads it.
  void level(int Level)
  {
    writeLevelFromAnotherProcess(Level);
    // One poll interval, so the level is read once and the scan, at 500 ms a step, has no time to
    // move on.
    desk.advance(100);
  }
};

} // namespace

TEST(BrainFingerScan, TheLevelHoldsFillsAndPresses)
{
  // A hold starts at 300 and a press comes at 4000. The bar has 40 steps of 100 each, rounded
  // down: 1550 gives step 15 and 3999 gives step 39, still without a press.
  struct Case {
    int level;
    bool holds;
    int bar; // step of 40
    bool presses;
  } cases[] = {
      {299, false, 0, false},  {300, true, 3, false},  {1550, true, 15, false},
      {3999, true, 39, false}, {4000, true, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Desk desk;
    Switching p(desk);
    ASSERT_TRUE(p.pointerOnB1());
    p.level(c.level);
    EXPECT_EQ(p.form->Scan.BrainFingerLevel, c.level);
    EXPECT_EQ(ClickCount, c.presses ? 1 : 0);
    EXPECT_EQ(CurrentStateId, c.presses ? 1 : 0);
    if (c.presses) {
      EXPECT_FALSE(p.form->Bf_Timer->Enabled());
      EXPECT_FALSE(p.form->LayoutScanTimer->Enabled()) << "the click pause holds the scan";
      // The click pause set in Switching; the scan timer starts again when it has run out.
      desk.advance(1200);
      EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
      continue;
    }
    EXPECT_EQ(p.form->LayoutScanTimer->Enabled(), !c.holds);
    EXPECT_EQ(p.form->Scan.BrainFingerHolding, c.holds);
    if (c.holds) {
      ASSERT_NE(p.b1()->bar(), nullptr);
      EXPECT_EQ(p.b1()->bar()->Width(), p.barWidth(c.bar));
      EXPECT_EQ(p.b1()->EyeStepsOnBar, 40);
    }
    // Time for two scan steps: without a hold the pointer has left B1 by then.
    desk.advance(1000);
    EXPECT_EQ(p.pointerOnB1(), c.holds) << "the scan stands while the level holds";
  }
}

TEST(BrainFingerScan, ALevelFallingBeforeTheFullValueReleasesWithoutAPress)
{
  Desk desk;
  Switching p(desk);
  p.level(2000);
  ASSERT_TRUE(p.form->Scan.BrainFingerHolding);
  // 100 is under the 300 that a hold needs, so this poll lets go.
  p.level(100);
  EXPECT_FALSE(p.form->Scan.BrainFingerHolding);
  EXPECT_EQ(ClickCount, 0);
  EXPECT_FALSE(p.form->Bf_Timer->Enabled());
  EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
  desk.advance(500);
  EXPECT_FALSE(p.pointerOnB1()) << "the scan goes on";
  EXPECT_TRUE(p.form->Bf_Timer->Enabled()) << "and the next step polls again";
}

TEST(BrainFingerScan, AHiddenButtonIsNeverPressed)
{
  Desk desk;
  Switching p(desk);
  p.level(2000);
  ASSERT_TRUE(p.form->Scan.BrainFingerHolding);
  // The hold has already begun, so visibility has to be checked again at the moment of the press.
  p.b1()->NewSetVisible(false); // a working area took the cell meanwhile
  p.level(4000);
  EXPECT_EQ(ClickCount, 0);
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_FALSE(p.form->Bf_Timer->Enabled());
  EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
}

TEST(BrainFingerScan, UnderAGazeDialogTheSwitchAnswersItAndNoGridButtonIsPressed)
{
  // The switch is the user's only input: a question or a message it could
  // not answer would hold the screen for good.
  struct Case {
    // The scan reaches No on its first step in the question and Yes on its second; the message has
    // a single answer, reached on the first.
    const char* dialog;
    int scanSteps; // the scan moves between the answers, one each step
    bool yes;
  } cases[] = {{"question", 1, false}, {"question", 2, true}, {"message", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " after " + std::to_string(c.scanSteps) + " steps");
    Desk desk;
    Switching p(desk);
    const bool Question = std::string(c.dialog) == "question";
    TUCLabelComponent* Answer = nullptr;
    // Runs while the dialog is open, so the form's timers have to go on working under a modal
    // window for any of this to pass.
    desk.answerNextModal([&](TForm& f) {
      desk.advance(500 * c.scanSteps);
      Answer = Question ? (c.yes ? YNform->YesLabel : YNform->NoLabel) : MessageForm->YesLabel;
      const TPoint P = f.ScreenToClient(Mouse->CursorPos());
      ASSERT_TRUE(TMainForm::PointInButton(Answer, P.X, P.Y)) << "the scan stands on the answer";
      p.level(2000);
      EXPECT_TRUE(p.form->Scan.BrainFingerHolding);
      ASSERT_NE(Answer->bar(), nullptr);
      EXPECT_EQ(Answer->EyeStepsOnBar, 40) << "the bar follows the level";
      // The full level presses the answer, which ends the dialog; the state and click count of the
      // grid must not change.
      p.level(4000);
      EXPECT_EQ(ClickCount, 0) << "no grid button under the dialog";
    });
    if (Question)
      EXPECT_EQ(p.form->AskYesNo(u"Sure?"), c.yes);
    else
      p.form->ShowDwellMessageW(u"Done");
    EXPECT_EQ(desk.modalsShown(), 1);
    EXPECT_EQ(ClickCount, 0);
    EXPECT_EQ(CurrentStateId, 0);
    EXPECT_FALSE(p.form->Bf_Timer->Enabled());
  }
}

TEST(BrainFingerScan, OutOfScanControlThePollStops)
{
  Desk desk;
  Switching p(desk);
  p.level(2000);
  ASSERT_TRUE(p.form->Scan.BrainFingerHolding);
  // Escape in the middle of a hold leaves scan control: the control type goes to 1 and both timers
  // stop.
  desk.key(VK_ESCAPE);
  EXPECT_EQ(p.form->ControlType->Default, 1);
  EXPECT_FALSE(p.form->Bf_Timer->Enabled());
  desk.moveTo(1010, 760); // off the grid, so no dwell presses either
  writeLevelFromAnotherProcess(4000);
  // Ten poll intervals with a full level waiting: a poll still running would have pressed by now.
  desk.advance(1000);
  EXPECT_EQ(ClickCount, 0);
  EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
}

TEST(BrainFingerScan, TheWindowShrunkFromTheScanIsRestoredByTheSwitch)
{
  Desk desk;
  Switching p(desk);
  // The minimize button sits in cell 3 of state 1, and the event below is performed with that same
  // 3. State 1 is made current first so that the restore has a state other than 0 to return to.
  states[1][3] = lumivox::test::eventButton(eMINIMIZE, -1, -1, 0, u"Small");
  CurrentStateId = 1;
  ASSERT_TRUE(p.form->PerformEvent(eMINIMIZE, "", 0, 3));
  ASSERT_TRUE(MinimizedWindow);
  desk.round();
  EXPECT_TRUE(p.form->Bf_Timer->Enabled()) << "the switch still listens in the small window";

  p.level(2000); // a hold that lets go again keeps the small window listening
  p.level(0);
  EXPECT_TRUE(MinimizedWindow);
  EXPECT_TRUE(p.form->Bf_Timer->Enabled());

  p.level(2000);
  p.level(4000);
  EXPECT_FALSE(MinimizedWindow);
  EXPECT_EQ(p.form->ControlType->Default, 2);
  EXPECT_EQ(CurrentStateId, 1); // back to the state that was on screen
}
