/*
 * Runs the main window in scan control on the desk's simulated clock: a timer carries the pointer
 * from button to button, and a mouse click stands in for the user's switch. A case fills the
 * states first, shows the window, chooses the control type and then moves the time on by exact
 * amounts, checking after each where the pointer stands. Button numbers run from 0 for A1 to 11
 * for D3. The later tests put a modal dialog over the grid, try the reverse and Escape keys, and
 * follow the automatic change from dwell to scan control.
 */
#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"

#include <vector>

using lumivox::test::Desk;
using lumivox::test::Pressing;
using lumivox::test::stateButton;

namespace {

// The main window in scan control, stepping every 500 ms, as a switch user
// has it.
struct Scanning : Pressing {
  // The direction and the holding flag are set by hand, so a case does not depend on the values
  // the window starts with.
  explicit Scanning(Desk& D) : Pressing(D)
  {
    form->Scan.Forward = true;
    form->Scan.BrainFingerHolding = false;
  }
  // The base part holding the form is destroyed after this body, and the Desk is declared before
  // the Scanning, so the form can still be reached here.
  ~Scanning() { form->Scan.Forward = true; }

  // Every cell of state 0 and 1 a button to state 1; window kind Kind.
  void layout(Twindowstate Kind)
  {
    // Both states are filled because a press leads from state 0 to state 1, and the scan has to
    // find buttons there as well.
    for (int s : {0, 1}) {
      for (int k = 0; k < 12; ++k)
        states[s][k] = stateButton(1, u"Cell");
      layouts[s] = Kind;
    }
  }
  void startScan()
  {
    // Control type 2 is scan control. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    ASSERT_TRUE(form->PerformEvent(eCONTROLTYPE, "", 2, -1));
    // Set after the change of control, so the 500 ms hold whatever interval the event chose, and
    // the first step is counted from here.
    form->LayoutScanTimer->SetInterval(500);
  }
  // Off every button, inside the screen.
  void pointerOutside() { desk.moveTo(1010, 760); }

  // The visible grid button under the pointer, -1 for none.
  int underPointer() const
  {
    // The rectangles take in their left and top edges but not the right and bottom ones, so a
    // pointer on the border of two touching buttons belongs to just one. A hidden button is passed
    // over even when the pointer is within its bounds.
    const TPoint P = Mouse->CursorPos();
    for (int k = 0; k < 12; ++k) {
      const TUCLabelComponent* B = form->UCLabel[static_cast<std::size_t>(k)];
      const TPoint O = B->ClientOrigin();
      if (B->Visible() && O.X <= P.X && P.X < O.X + B->Width() && O.Y <= P.Y &&
          P.Y < O.Y + B->Height())
        return k;
    }
    return -1;
  }
  bool atMiddleOf(const TControl* C) const
  {
    // Compared to the pixel, with halves rounded down: a button at X 10 that is 101 wide has its
    // middle at 10 + 50 = 60.
    const TPoint O = C->ClientOrigin();
    const TPoint P = Mouse->CursorPos();
    return P.X == O.X + C->Width() / 2 && P.Y == O.Y + C->Height() / 2;
  }
};

} // namespace

// With the pointer off the grid the results fit a count that begins at button 0: forward gives 1,
// backward wraps to 11. Hidden buttons are stepped over, so from 10 with A1 hidden the order is
// 11, 1, 2.
TEST(ScanMode, ThePointerStepsToTheNextVisibleButtonAtTheScanTime)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    bool forward;
    int start; // -1: the pointer off every button
    // The buttons expected one after another, the first of them reached 500 ms after the scan
    // starts.
    std::vector<int> steps;
  } cases[] = {
      {"forward from outside starts after A1", wsALLBUTTONS, true, -1, {1, 2, 3, 4}},
      {"backward from outside starts at D3", wsALLBUTTONS, false, -1, {11, 10, 9}},
      {"forward wraps past a hidden A1", wsEDITOR, true, 10, {11, 1, 2}},
      {"backward wraps past a hidden A1", wsEDITOR, false, 2, {1, 11, 10}},
      {"only column D over the PDF page", wsPDFREADER, true, -1, {3, 7, 11, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Scanning p(desk);
    p.layout(c.kind);
    p.show();
    p.startScan();
    p.form->Scan.Forward = c.forward;
    if (c.start < 0)
      p.pointerOutside();
    else
      desk.moveTo(p.form->UCLabel[static_cast<std::size_t>(c.start)]);
    const TPoint Before = Mouse->CursorPos();
    // 499 ms and then 1 ms make up the first interval, which shows that the step comes neither
    // early nor late.
    desk.advance(499);
    EXPECT_EQ(Mouse->CursorPos(), Before) << "moved before the scan time";
    desk.advance(1);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // The time for step 0 has already passed above, so only the later steps move the clock on.
      if (i > 0)
        desk.advance(500);
      EXPECT_EQ(p.underPointer(), c.steps[i]) << "step " << i;
      EXPECT_TRUE(p.atMiddleOf(p.form->UCLabel[static_cast<std::size_t>(c.steps[i])]));
    }
  }
}

// A search for the next visible button has nothing to find here. It has to give up within one
// timer tick, in either direction, with the timer off and the pointer left where it was.
TEST(ScanMode, WithEveryButtonHiddenTheScanStopsInsteadOfSearching)
{
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    p.startScan();
    p.form->Scan.Forward = forward;
    for (TUCLabelComponent* B : p.form->UCLabel)
      B->NewSetVisible(false);
    // The pointer stands within a hidden button, so the scan starts from a place on the grid and
    // not from outside it.
    desk.moveTo(p.form->UCLabel[5]);
    const TPoint Before = Mouse->CursorPos();
    desk.advance(500);
    EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
    EXPECT_EQ(Mouse->CursorPos(), Before);
  }
}

TEST(ScanMode, TheSwitchPressesTheButtonTheScanStandsOnThenTheScanPauses)
{
  Desk desk;
  Scanning p(desk);
  p.layout(wsALLBUTTONS);
  // It leads to state 1 like the others; only the caption differs.
  states[0][2] = stateButton(1, u"To one");
  p.show();
  p.startScan();
  p.form->ClickPause->SetValue(1200);
  p.pointerOutside();
  desk.advance(1000); // A1 -> B1 -> C1
  ASSERT_EQ(p.underPointer(), 2);
  desk.click(); // the switch, wired as the mouse button
  EXPECT_EQ(CurrentStateId, 1);
  EXPECT_EQ(ClickCount, 1);
  // The pause, then one scan time before the first step.
  desk.advance(1699);
  // 1200 ms of pause and 500 ms of scan time make 1700, so at 1699 the pointer still rests on C1.
  EXPECT_EQ(p.underPointer(), 2);
  desk.advance(1);
  // State 1 shows the same twelve buttons, so the scan goes on from C1 to D1 and does not start
  // over.
  EXPECT_EQ(p.underPointer(), 3);
}

TEST(ScanMode, TheClickPauseStepNeverGoesBelowNothing)
{
  Desk desk;
  Scanning p(desk);
  p.layout(wsALLBUTTONS);
  p.show();
  p.form->ClickPause->SetValue(150);
  // This event picks the setting that the scroll events change; eCONFIGSCROLLLEFT itself names
  // none.
  ASSERT_TRUE(p.form->PerformEvent(eCLICKPAUSE, "", 0, -1));
  // Each scroll takes off 100: 150 gives 50, then 50 - 100 is held at 0, and a further scroll
  // leaves 0.
  for (int expected : {50, 0, 0}) {
    ASSERT_TRUE(p.form->PerformEvent(eCONFIGSCROLLLEFT, "", 0, -1));
    EXPECT_EQ(p.form->ClickPause->Default, expected);
  }
  EXPECT_TRUE(p.saved("ClickPause=0"));
  // A pause of nothing: the scan goes straight on after a press.
  p.startScan();
  p.pointerOutside();
  desk.advance(500);
  desk.click();
  EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
  desk.advance(500);
  // The press came on button 1 after 500 ms. With no pause, one more scan time is enough to reach
  // button 2.
  EXPECT_EQ(p.underPointer(), 2);
}

namespace {

// The answer of a gaze dialog the pointer stands on, at the middle of the
// part of it on the screen; null when it stands anywhere else.
const TControl* answerStoodOn(const std::vector<const TControl*>& Answers)
{
  const TPoint P = Mouse->CursorPos();
  for (const TControl* A : Answers) {
    const TPoint O = A->ClientOrigin();
    // Only the part on the screen counts. On a screen 1024 wide, an answer at X 984 that is 100
    // wide keeps 984 to 1024, and its middle is 1004. The match must be exact.
    const TRect R = IntersectRect(Bounds(O.X, O.Y, A->Width(), A->Height()),
                                  Bounds(0, 0, Screen->Width(), Screen->Height()));
    if (P == Point(R.Left + R.Width() / 2, R.Top + R.Height() / 2))
      return A;
  }
  return nullptr;
}

} // namespace

// The script given to answerNextModal runs while AskYesNo or ShowDwellMessageW is still waiting
// for its answer. It therefore has to be set before the dialog is opened, and its click is what
// lets the call return.
TEST(ScanMode, WithAGazeDialogUpTheScanStepsOverItsAnswersOnlyAndTheSwitchPressesOne)
{
  struct Case {
    const char* what;
    bool question;     // the yes/no question, else the message
    int steps;         // scan steps before the switch
    bool offTheScreen; // the dialog hangs over the screen's right edge
    bool mainActive;   // the main window active under the modal dialog
  } cases[] = {
      {"the question from its middle: No first", true, 1, false, false},
      {"then Yes", true, 2, false, false},
      {"and No again", true, 3, false, false},
      {"the message's one answer", false, 3, false, false},
      {"the part of No on the screen", true, 1, true, false},
      {"not the grid when the main window is active", true, 2, false, true},
      {"nor for the message", false, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    p.startScan();
    // Shows that the script ran at all. If no dialog came up, none of the checks inside it would
    // be made and the case would pass for nothing.
    bool Scripted = false;
    desk.answerNextModal([&](TForm& f) {
      Scripted = true;
      std::vector<const TControl*> Answers{YNform->YesLabel, YNform->NoLabel};
      if (!c.question)
        Answers = {MessageForm->YesLabel};
      // Three quarters of the width stay on the screen. A dialog 400 wide on a screen 1024 wide
      // starts at 1024 - 300 = 724 and hangs 100 over the edge.
      if (c.offTheScreen)
        f.SetBounds(Screen->Width() - f.Width() * 3 / 4, f.Top(), f.Width(), f.Height());
      if (c.mainActive)
        desk.app().activate(p.form);
      const TControl* On = nullptr;
      for (int Step = 1; Step <= c.steps; ++Step) {
        desk.advance(500);
        On = answerStoodOn(Answers);
        ASSERT_NE(On, nullptr) << "step " << Step << " is off the answers";
        // Index 0 is Yes and 1 is No. Odd steps stand on No and even ones on Yes; the message has
        // index 0 alone.
        const std::size_t Expected = c.question ? static_cast<std::size_t>(Step % 2) : 0;
        EXPECT_EQ(On, Answers[Expected]) << "step " << Step;
      }
      const TPoint P = Mouse->CursorPos();
      EXPECT_TRUE(P.X >= 0 && P.X < Screen->Width() && P.Y >= 0 && P.Y < Screen->Height());
      desk.click(); // the switch
      EXPECT_EQ(f.ModalResult, On == YNform->NoLabel ? mrCancel : mrOk);
    });
    if (c.question) {
      const bool Yes = p.form->AskYesNo(u"Sure?");
      // An even number of steps ends on Yes, which makes AskYesNo return true.
      EXPECT_EQ(Yes, c.steps % 2 == 0);
    } else {
      p.form->ShowDwellMessageW(u"Read me");
    }
    EXPECT_TRUE(Scripted);
  }
}

// In the main window Escape would turn scan control into dwell control, as
// EscapeLeavesScanForDwellForThisRunOnly shows. The control type still being 2 afterwards tells
// that the key stopped at the dialog.
TEST(ScanMode, EscapeAnswersAGazeDialogWithTheAnswerThatChangesNothing)
{
  for (bool question : {true, false}) {
    SCOPED_TRACE(question ? "the question answers No" : "the message is taken as read");
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    p.startScan();
    TModalResult Result = mrNone;
    desk.answerNextModal([&](TForm& f) {
      desk.advance(500);
      if (question)
        desk.advance(500); // the scan on Yes: Escape still answers No
      desk.key(VK_ESCAPE);
      Result = f.ModalResult;
    });
    if (question)
      EXPECT_FALSE(p.form->AskYesNo(u"Sure?"));
    else
      p.form->ShowDwellMessageW(u"Read me");
    EXPECT_EQ(Result, question ? mrCancel : mrOk);
    // The key was the dialog's: the main window is still scanned.
    EXPECT_EQ(p.form->ControlType->Default, 2);
    EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
  }
}

TEST(ScanMode, AfterTheSwitchAnswersADialogTheScanGoesOnOverTheGrid)
{
  Desk desk;
  Scanning p(desk);
  p.layout(wsALLBUTTONS);
  states[0][1] = stateButton(99, u"Nowhere"); // an undefined state: the program says so
  p.show();
  p.startScan();
  p.form->ClickPause->SetValue(300);
  p.pointerOutside();
  desk.advance(500);
  ASSERT_EQ(p.underPointer(), 1);
  bool Answered = false;
  desk.answerNextModal([&](TForm& f) {
    // Three scan times pass over a single answer, so the pointer has to stay on it.
    desk.advance(1500);
    ASSERT_NE(answerStoodOn({MessageForm->YesLabel}), nullptr);
    desk.click();
    Answered = f.ModalResult == mrOk;
  });
  // Pressing the button brings up the message within this click, so the script has finished by the
  // time the call returns.
  desk.click();
  ASSERT_TRUE(Answered);
  EXPECT_EQ(CurrentStateId, 0);
  // The click pause, then the scan time, and the pointer is on the grid again.
  desk.advance(800);
  // Read and not fixed in advance, as the scan goes on from wherever the dialog left the pointer.
  // What counts is that the next step goes to the following button, with 11 followed by 0.
  const int First = p.underPointer();
  EXPECT_GE(First, 0);
  desk.advance(500);
  EXPECT_EQ(p.underPointer(), First == 11 ? 0 : First + 1);
}

// The setting 0x1A0 has the low byte 0xA0, which is VK_LSHIFT. That case would fail if the setting
// were cut to one byte before the comparison.
TEST(ScanMode, TheReverseKeyTurnsTheScanAroundOnlyInScanControl)
{
  struct Case {
    const char* what;
    int setting;
    WORD key;
    int controlType;
    bool reverses;
  } cases[] = {
      {"Shift by default", 16, VK_SHIFT, 2, true},
      {"no setting means Shift", 0, VK_SHIFT, 2, true},
      {"a letter of choice", 'R', 'R', 2, true},
      {"then Shift is only Shift", 'R', VK_SHIFT, 2, false},
      {"a key code above 127 never matches", 0x1A0, VK_LSHIFT, 2, false},
      {"not in dwell control", 16, VK_SHIFT, 1, false},
      {"not in click control", 16, VK_SHIFT, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", c.controlType, -1));
    p.form->LayoutScanReverseKey->SetValue(c.setting);
    desk.key(c.key);
    // Forward was true from the constructor, so one key that reverses leaves it false.
    EXPECT_EQ(p.form->Scan.Forward, !c.reverses);
  }
}

TEST(ScanMode, EscapeLeavesScanForDwellForThisRunOnly)
{
  struct Case {
    const char* what;
    int controlType;
    int after;
  } cases[] = {
      {"scan becomes dwell", 2, 1},
      {"dwell stays", 1, 1},
      {"click stays", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    p.form->DwellTime->SetValue(900);
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", c.controlType, -1));
    // Built from the type chosen by the event, not from the one after Escape: in the first case
    // the file still says ControlType=2 while the running value is 1.
    const std::string Saved = "ControlType=" + std::to_string(c.controlType);
    // Any value but 0 will do; it shows that Escape also starts the idle count again.
    p.form->Scan.IdleTicks = 5;
    desk.key(VK_ESCAPE);
    EXPECT_EQ(p.form->Scan.IdleTicks, 0);
    EXPECT_EQ(p.form->ControlType->Default, c.after);
    EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
    EXPECT_EQ(p.form->CurrentDwell, c.after == 1 ? 900 : 0);
    EXPECT_TRUE(p.saved(Saved)) << "the file keeps the user's own choice";
  }
}

// The idle count goes up once a second and has to pass 60, so the change comes at second 61. A key
// after second 30 sets it back, giving 30 + 61 = 91.
TEST(ScanMode, AfterAQuietMinuteTheWindowChangesToScanByItself)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    bool keyAtHalfTime;
    int quietSeconds; // before the change, or 0: never
  } cases[] = {
      {"the editor, left alone", wsEDITOR, false, 61},
      {"a key starts the minute again", wsEDITOR, true, 30 + 61},
      {"a browser never", wsBROWSER, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Scanning p(desk);
    p.layout(c.kind);
    p.form->EnableChangeToScan->SetValue(1);
    p.form->ChangeToScanTime->SetValue(60);
    p.form->ChangeToScanTimer->SetInterval(1000);
    p.form->DwellTime->SetValue(1000);
    ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    p.show();
    p.pointerOutside();
    // Cleared last, after the window is shown and the pointer moved, so that the seconds counted
    // below start from nothing.
    p.form->Scan.IdleTicks = 0;
    // A case that must never change is watched for 200 seconds, over three times the limit.
    const int Until = c.quietSeconds ? c.quietSeconds : 200;
    for (int Second = 1; Second <= Until; ++Second) {
      desk.advance(1000);
      if (c.keyAtHalfTime && Second == 30)
        desk.key('Q');
      // Dwell control has to last through each second before the final one, so a change that comes
      // too early fails as well.
      if (Second < Until || !c.quietSeconds) {
        ASSERT_EQ(p.form->ControlType->Default, 1) << "at second " << Second;
      }
    }
    if (!c.quietSeconds)
      continue;
    EXPECT_EQ(p.form->ControlType->Default, 2);
    EXPECT_TRUE(p.form->LayoutScanTimer->Enabled());
    EXPECT_EQ(p.form->CurrentDwell, 0);
    EXPECT_FALSE(DwellControlActive);
    EXPECT_TRUE(p.saved("ControlType=1")) << "the change is for this run";
  }
}

TEST(ScanMode, WaitMsLetsTheTimersRunWhileItWaits)
{
  Desk desk;
  Scanning p(desk);
  p.layout(wsALLBUTTONS);
  p.show();
  p.startScan();
  p.pointerOutside();
  // Within 750 ms the 500 ms timer fires once, which puts the pointer on button 1. A wait that
  // held up the timers would leave it off the grid.
  const unsigned Waited = WaitMs(750);
  EXPECT_GE(Waited, 750u);
  EXPECT_LT(Waited, 760u);
  EXPECT_EQ(p.underPointer(), 1);
}
