#include "qw5/QwUnit.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"

#include <vector>

using lumivox::test::Desk;
using lumivox::test::Pressing;
using lumivox::test::stateButton;

namespace {

// The main window in scan control, stepping every 500 ms, as a switch user
// has it.
struct Scanning : Pressing {
  explicit Scanning(Desk& D) : Pressing(D)
  {
    ScanForward = true;
    BrainFingerHolding = false;
  }
  ~Scanning() { ScanForward = true; }

  // Every cell of state 0 and 1 a button to state 1; window kind Kind.
  void layout(Twindowstate Kind)
  {
    for (int s : {0, 1}) {
      for (int k = 0; k < 12; ++k)
        states[s][k] = stateButton(1, u"Cell");
      layouts[s] = Kind;
    }
  }
  void startScan()
  {
    ASSERT_TRUE(form->PerformEvent(eCONTROLTYPE, "", 2, -1));
    form->LayoutScanTimer->SetInterval(500);
  }
  // Off every button, inside the screen.
  void pointerOutside() { desk.moveTo(1010, 760); }

  // The visible grid button under the pointer, -1 for none.
  int underPointer() const
  {
    const TPoint P = Mouse->CursorPos();
    for (int k = 0; k < 12; ++k) {
      const TUCLabelComponent* B = form->UCLabel[static_cast<std::size_t>(k)];
      const TPoint O = B->ClientOrigin();
      if (B->Visible() && O.X <= P.X && P.X < O.X + B->Width() && O.Y <= P.Y && P.Y < O.Y + B->Height())
        return k;
    }
    return -1;
  }
  bool atMiddleOf(const TControl* C) const
  {
    const TPoint O = C->ClientOrigin();
    const TPoint P = Mouse->CursorPos();
    return P.X == O.X + C->Width() / 2 && P.Y == O.Y + C->Height() / 2;
  }
};

}  // namespace

TEST(ScanMode, ThePointerStepsToTheNextVisibleButtonAtTheScanTime)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    bool forward;
    int start;  // -1: the pointer off every button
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
    ScanForward = c.forward;
    if (c.start < 0)
      p.pointerOutside();
    else
      desk.moveTo(p.form->UCLabel[static_cast<std::size_t>(c.start)]);
    const TPoint Before = Mouse->CursorPos();
    desk.advance(499);
    EXPECT_EQ(Mouse->CursorPos(), Before) << "moved before the scan time";
    desk.advance(1);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      if (i > 0)
        desk.advance(500);
      EXPECT_EQ(p.underPointer(), c.steps[i]) << "step " << i;
      EXPECT_TRUE(p.atMiddleOf(p.form->UCLabel[static_cast<std::size_t>(c.steps[i])]));
    }
  }
}

TEST(ScanMode, WithEveryButtonHiddenTheScanStopsInsteadOfSearching)
{
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    p.startScan();
    ScanForward = forward;
    for (TUCLabelComponent* B : p.form->UCLabel)
      B->NewSetVisible(false);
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
  states[0][2] = stateButton(1, u"To one");
  p.show();
  p.startScan();
  p.form->ClickPause->SetValue(1200);
  p.pointerOutside();
  desk.advance(1000);  // A1 -> B1 -> C1
  ASSERT_EQ(p.underPointer(), 2);
  desk.click();  // the switch, wired as the mouse button
  EXPECT_EQ(CurrentStateId, 1);
  EXPECT_EQ(ClickCount, 1);
  // The pause, then one scan time before the first step.
  desk.advance(1699);
  EXPECT_EQ(p.underPointer(), 2);
  desk.advance(1);
  EXPECT_EQ(p.underPointer(), 3);
}

TEST(ScanMode, TheClickPauseStepNeverGoesBelowNothing)
{
  Desk desk;
  Scanning p(desk);
  p.layout(wsALLBUTTONS);
  p.show();
  p.form->ClickPause->SetValue(150);
  ASSERT_TRUE(p.form->PerformEvent(eCLICKPAUSE, "", 0, -1));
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
  EXPECT_EQ(p.underPointer(), 2);
}

TEST(ScanMode, TheGazeMessageIsScannedToItsAnswer)
{
  Desk desk;
  Scanning p(desk);
  p.layout(wsALLBUTTONS);
  states[0][1] = stateButton(99, u"Nowhere");  // an undefined state: the program says so
  p.show();
  p.startScan();
  p.pointerOutside();
  desk.advance(500);
  ASSERT_EQ(p.underPointer(), 1);
  bool Answered = false;
  desk.answerNextModal([&](TForm& f) {
    auto* m = dynamic_cast<TMessageForm*>(&f);
    ASSERT_NE(m, nullptr);
    desk.advance(500);
    const TPoint P = m->ScreenToClient(Mouse->CursorPos());
    EXPECT_EQ(P, Point(static_cast<int>(m->ClientWidth() * 0.5), static_cast<int>(m->ClientHeight() * 0.7)));
    desk.click();
    Answered = f.ModalResult == mrOk;
  });
  desk.click();
  EXPECT_TRUE(Answered);
  EXPECT_EQ(CurrentStateId, 0);
}

TEST(ScanMode, TheYesNoQuestionIsScannedBetweenItsTwoAnswers)
{
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Desk desk;
    Scanning p(desk);
    p.layout(wsALLBUTTONS);
    p.show();
    p.startScan();
    desk.answerNextModal([&](TForm& f) {
      auto* q = dynamic_cast<TYNform*>(&f);
      ASSERT_NE(q, nullptr);
      // From the question's middle: No (right), then Yes (left), then No again.
      const TControl* Expected[] = {q->NoLabel, q->YesLabel, q->NoLabel};
      for (const TControl* Answer : Expected) {
        desk.advance(500);
        const TPoint P = Answer->ScreenToClient(Mouse->CursorPos());
        EXPECT_TRUE(P.X >= 0 && P.X < Answer->Width() && P.Y >= 0 && P.Y < Answer->Height())
            << Answer->Name;
      }
      if (yes)
        desk.advance(500);  // back on Yes
      desk.click();
    });
    EXPECT_EQ(p.form->AskYesNo(u"Sure?"), yes);
  }
}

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
    EXPECT_EQ(ScanForward, !c.reverses);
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
    const std::string Saved = "ControlType=" + std::to_string(c.controlType);
    ScanIdleTicks = 5;
    desk.key(VK_ESCAPE);
    EXPECT_EQ(ScanIdleTicks, 0);
    EXPECT_EQ(p.form->ControlType->Default, c.after);
    EXPECT_FALSE(p.form->LayoutScanTimer->Enabled());
    EXPECT_EQ(p.form->CurrentDwell, c.after == 1 ? 900 : 0);
    EXPECT_TRUE(p.saved(Saved)) << "the file keeps the user's own choice";
  }
}

TEST(ScanMode, AfterAQuietMinuteTheWindowChangesToScanByItself)
{
  struct Case {
    const char* what;
    Twindowstate kind;
    bool keyAtHalfTime;
    int quietSeconds;  // before the change, or 0: never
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
    ScanIdleTicks = 0;
    const int Until = c.quietSeconds ? c.quietSeconds : 200;
    for (int Second = 1; Second <= Until; ++Second) {
      desk.advance(1000);
      if (c.keyAtHalfTime && Second == 30)
        desk.key('Q');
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
  const unsigned Waited = WaitMs(750);
  EXPECT_GE(Waited, 750u);
  EXPECT_LT(Waited, 760u);
  EXPECT_EQ(p.underPointer(), 1);
}
