// Scan control: the scan timer walks the pointer over the visible buttons
// (and over the answers of a gaze dialog), a switch clicks where it stands;
// the automatic change to scan after a quiet spell; the BrainFinger switch,
// which holds and presses by the level another program writes; the keys.
#include "qw5/QwUnit.h"

#include "brainfinger/BrainFinger.h"
#include "controls/IntIniFileItem.h"
#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"

#include <vector>

unsigned WaitMs(unsigned Ms)
{
  const std::uint32_t Start = GetTickCount();
  while (GetTickCount() - Start < Ms) {
    if (!Application)
      break;
    Application->ProcessMessages();
  }
  return GetTickCount() - Start;
}

void TMainForm::wireScan()
{
  LayoutScanTimer->OnTimer = [this](TObject* S) { LayoutScanTimerTimer(S); };
  ChangeToScanTimer->OnTimer = [this](TObject* S) { ChangeToScanTimerTimer(S); };
  Bf_Timer->OnTimer = [this](TObject* S) { Bf_TimerTimer(S); };
  Bf_Timer->SetInterval(100);
  OnKeyDown = [this](TObject* S, WORD& Key, TShiftState Shift) { FormKeyDown(S, Key, Shift); };
  OnKeyPress = [this](TObject* S, char& Key) { FormKeyPress(S, Key); };
}

// ---- Geometry ------------------------------------------------------------------------

bool TMainForm::PointInButton(const TControl* Button, int X, int Y)
{
  return Button && Button->Left() <= X && X <= Button->Left() + Button->Width() &&
         Button->Top() <= Y && Y <= Button->Top() + Button->Height();
}

int TMainForm::ButtonAtPoint(TPoint P) const
{
  for (int k = 0; k < 12; ++k)
    if (PointInButton(ButtonByIndex(k), P.X, P.Y))
      return k;
  return -1;
}

void TMainForm::MoveCursorToButton(int k)
{
  const TUCLabelComponent* B = ButtonByIndex(k);
  if (!B)
    return;
  // The middle of the button as it is on the screen, inside the window's
  // frame and caption: a point off by the caption lands on the row above in
  // a small window.
  const TPoint Middle = ClientToScreen(Point(B->Left() + B->Width() / 2, B->Top() + B->Height() / 2));
  SetCursorPos(Middle.X, Middle.Y);
}

// ---- The scan ------------------------------------------------------------------------

namespace {

// The gaze dialog that holds the input: the modal form on top when it is one,
// else one active without being modal; null when none is up.
TForm* frontGazeDialog()
{
  const std::vector<TForm*>& Modal = Application->modalForms();
  TForm* Front = nullptr;
  if (!Modal.empty())
    Front = Modal.back();
  else if (YNform && YNform->Active())
    Front = YNform;
  else if (MessageForm && MessageForm->Active())
    Front = MessageForm;
  const bool Gaze = Front && (Front == YNform || Front == MessageForm);
  return Gaze ? Front : nullptr;
}

// The part of a control that lies on the screen, in screen coordinates.
TRect onScreenPart(const TControl& C)
{
  const TPoint O = C.ClientOrigin();
  return IntersectRect(Bounds(O.X, O.Y, C.Width(), C.Height()),
                       Bounds(0, 0, Screen->Width(), Screen->Height()));
}

// The answers of a gaze dialog a switch can press: shown, and with some of
// them on the screen; in order, Yes before No.
std::vector<TUCLabelComponent*> answersOf(TForm* Dialog)
{
  std::vector<TUCLabelComponent*> All;
  if (Dialog == YNform)
    All = {YNform->YesLabel, YNform->NoLabel};
  else if (Dialog == MessageForm)
    All = {MessageForm->YesLabel};
  std::vector<TUCLabelComponent*> Answers;
  for (TUCLabelComponent* A : All)
    if (A && A->Visible() && !onScreenPart(*A).IsEmpty())
      Answers.push_back(A);
  return Answers;
}

bool holds(const TRect& R, TPoint P)
{
  return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

} // namespace

void TMainForm::ScanStep()
{
  const TPoint Pointer = Mouse->CursorPos();

  // A gaze dialog up: its answers are all the switch can press, so the scan
  // steps over them only, at the middle of the part of each on the screen.
  if (TForm* Dialog = frontGazeDialog()) {
    const std::vector<TUCLabelComponent*> Answers = answersOf(Dialog);
    if (Answers.empty())
      return;
    const int N = static_cast<int>(Answers.size());
    int Index = 0;
    for (int i = 0; i < N; ++i)
      if (holds(onScreenPart(*Answers[static_cast<std::size_t>(i)]), Pointer))
        Index = i;
    Index = ScanForward ? (Index + 1) % N : (Index + N - 1) % N;
    const TRect R = onScreenPart(*Answers[static_cast<std::size_t>(Index)]);
    SetCursorPos(R.Left + R.Width() / 2, R.Top + R.Height() / 2);
    return;
  }

  // The grid, only while it takes the switch: not under another window.
  const HWND Active = GetActiveWindow();
  char Class[33] = {};
  GetClassNameA(Active, Class, sizeof Class);
  if (AnsiString(Class) != "TMainForm" || FindControl(Active) != this ||
      !Application->acceptsInput(this))
    return;
  const TPoint P = ScreenToClient(Pointer);
  int Index = ButtonAtPoint(P);
  if (Index < 0)
    Index = 0;
  int Hidden = 0;
  for (;;) {
    Index = ScanForward ? (Index == 11 ? 0 : Index + 1) : (Index == 0 ? 11 : Index - 1);
    if (ButtonByIndex(Index)->Visible()) {
      MoveCursorToButton(Index);
      PlayClickSound();
      return;
    }
    if (++Hidden > 24) {
      // Nothing on the screen to scan: stop rather than search for ever.
      LayoutScanTimer->SetEnabled(false);
      return;
    }
  }
}

void TMainForm::LayoutScanTimerTimer(TObject*)
{
  ScanStep();
  if (UseBrainFinger->Default != 0) {
    BrainFingerHolding = false;
    if (!Bf_Timer->Enabled()) {
      Bf_Timer->SetInterval(100);
      Bf_Timer->SetEnabled(true);
    }
  }
}

void TMainForm::resumeScan()
{
  // The click pause brings the scan back itself; a press may have left scan
  // control, and then the scan stays off.
  if (ControlType->Default != 2)
    return;
  if (m_clickPauseTimer && m_clickPauseTimer->Enabled())
    return;
  LayoutScanTimer->SetEnabled(true);
}

// ---- The automatic change to scan ------------------------------------------------------

void TMainForm::ChangeToScanTimerTimer(TObject*)
{
  if (ControlType->Default == 2 || DasherPanel->Visible() || ChangeToScanTime->Default == 0) {
    ScanIdleTicks = 0;
    return;
  }
  if (ScanIdleTicks != ChangeToScanTime->Default) {
    ++ScanIdleTicks;
    return;
  }
  ControlType->SetValue(2);  // not saved: the user's own choice stays in the file
  DwellControlActive = false;
  CurrentDwell = 0;
  SetDwell(false, 0);
  LayoutScanTimer->SetEnabled(true);
  ScanIdleTicks = 0;
}

// ---- The BrainFinger switch ----------------------------------------------------------

TUCLabelComponent* TMainForm::gazeDialogAnswerAtPointer() const
{
  TForm* Dialog = frontGazeDialog();
  if (!Dialog)
    return nullptr;
  for (TUCLabelComponent* Answer : answersOf(Dialog))
    if (holds(onScreenPart(*Answer), Mouse->CursorPos()))
      return Answer;
  return nullptr;
}

void TMainForm::Bf_TimerTimer(TObject*)
{
  // The window shrunk from scan control is the switch user's too: the switch
  // presses its one button, or that user could never have the grid back.
  const bool Minimised = MinimizedWindow && ControlTypeBeforeMinimize == 2;
  if (ControlType->Default != 2 && !Minimised) {
    // The switch works the scan only; out of scan control it has nothing to hold.
    Bf_Timer->SetEnabled(false);
    BrainFingerHolding = false;
    return;
  }
  const int Level = GetValue();
  BrainFingerLevel = Level;
  if (Level >= BrainFingerStartLevel) {
    if (!BrainFingerHolding) {
      LayoutScanTimer->SetEnabled(false);
      BrainFingerHolding = true;
    }
    // Only a button the user can see is pressed, and only in the window that
    // takes input: not one under a working area, and under a gaze dialog the
    // dialog's answer, or the switch user could never answer it.
    TUCLabelComponent* B = nullptr;
    const bool Grid = Active() && Application->acceptsInput(this);
    if (Minimised) {
      B = Grid ? RestoreLabel : nullptr;
    } else if (Grid) {
      const int k = ButtonAtPoint(ScreenToClient(Mouse->CursorPos()));
      B = k < 0 ? nullptr : ButtonByIndex(k);
    } else {
      B = gazeDialogAnswerAtPointer();
    }
    if (!B || !B->Visible()) {
      if (!Minimised) {
        Bf_Timer->SetEnabled(false);
        resumeScan();
      }
      return;
    }
    B->SetBrainFingerStep(BrainFingerSteps);
    const float Step = static_cast<float>(BrainFingerSteps) * static_cast<float>(Level) /
                       static_cast<float>(BrainFingerFullLevel);
    B->SetBarSize(static_cast<int>(Step));
    if (Level >= BrainFingerFullLevel) {
      if (Grid)
        Label1Click(B);
      else
        B->Click();
      Bf_Timer->SetEnabled(false);
      resumeScan();
    }
    return;
  }
  if (BrainFingerHolding) {
    // No scan tick restarts the poll in the small window: it goes on there.
    if (!Minimised)
      Bf_Timer->SetEnabled(false);
    BrainFingerHolding = false;
    resumeScan();
  }
}

// ---- Keys ------------------------------------------------------------------------------

void TMainForm::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
  ScanIdleTicks = 0;
  // The eye navigation's own keys for the PDF view are not the user's.
  if (m_eyeNaviSending)
    return;
  if (Key == 'P' && Shift.Contains(ssCtrl) && PD->Execute()) {
    try {
      PrintLayout();
      ShowMessage("Done!");
    } catch (const EInOutError& E) {
      // No file was written: "Done!" would send the author looking for it.
      MessageBoxA("The layout was not printed. " + E.Message, "Lumivox 5", MB_OK | MB_ICONERROR);
    }
  }
  if (ControlType->Default != 2)
    return;
  int Reverse = static_cast<signed char>(LayoutScanReverseKey->Default & 0xFF);
  if (Reverse == 0)
    Reverse = VK_SHIFT;
  if (static_cast<int>(Key) == Reverse)
    ScanForward = !ScanForward;
}

void TMainForm::FormKeyPress(TObject*, char& Key)
{
  if (ControlType->Default == 2 && Key == 27 && !m_eyeNaviSending) {
    ControlType->SetValue(1);  // not saved
    LayoutScanTimer->SetEnabled(false);
    Bf_Timer->SetEnabled(false);
    BrainFingerHolding = false;
    switchDwellOn(DwellTime->Default);
    ChangeToScanTimer->SetEnabled(changeToScanAllowed());
  }
  ScanIdleTicks = 0;
}
