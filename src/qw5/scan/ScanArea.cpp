#include "qw5/scan/ScanArea.h"

#include "controls/IntIniFileItem.h"
#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/Windows.h"

#include <vector>

namespace lumivox::qw5 {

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

void ScanArea::step()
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
    Index = m_state.Forward ? (Index + 1) % N : (Index + N - 1) % N;
    const TRect R = onScreenPart(*Answers[static_cast<std::size_t>(Index)]);
    SetCursorPos(R.Left + R.Width() / 2, R.Top + R.Height() / 2);
    return;
  }

  // The grid, only while it takes the switch: not under another window.
  if (!m_context.GridTakesScan())
    return;
  int Index = m_context.ButtonAtPointer();
  if (Index < 0)
    Index = 0;
  int Hidden = 0;
  for (;;) {
    Index = m_state.Forward ? (Index == 11 ? 0 : Index + 1) : (Index == 0 ? 11 : Index - 1);
    if (m_context.Button(Index)->Visible()) {
      m_context.MoveCursorToButton(Index);
      m_context.PlayClickSound();
      return;
    }
    if (++Hidden > 24) {
      // Nothing on the screen to scan: stop rather than search for ever.
      m_context.LayoutScanTimer->SetEnabled(false);
      return;
    }
  }
}

void ScanArea::layoutScanTick()
{
  step();
  if (m_context.UseBrainFinger->Default != 0) {
    m_state.BrainFingerHolding = false;
    if (!m_context.BfTimer->Enabled()) {
      m_context.BfTimer->SetInterval(100);
      m_context.BfTimer->SetEnabled(true);
    }
  }
}

void ScanArea::resume()
{
  // The click pause brings the scan back itself; a press may have left scan
  // control, and then the scan stays off.
  if (m_context.ControlType->Default != 2)
    return;
  if (m_context.ClickPauseTimer && m_context.ClickPauseTimer->Enabled())
    return;
  m_context.LayoutScanTimer->SetEnabled(true);
}

void ScanArea::stop()
{
  m_context.LayoutScanTimer->SetEnabled(false);
  m_context.BfTimer->SetEnabled(false);
  m_state.BrainFingerHolding = false;
}

void ScanArea::keyDown(int Key)
{
  m_state.IdleTicks = 0;
  if (m_context.ControlType->Default != 2)
    return;
  int Reverse = static_cast<signed char>(m_context.LayoutScanReverseKey->Default & 0xFF);
  if (Reverse == 0)
    Reverse = VK_SHIFT;
  if (Key == Reverse)
    m_state.Forward = !m_state.Forward;
}

void ScanArea::changeToScanTick()
{
  const int Quiet = m_context.ChangeToScanTime->Default;
  if (m_context.ControlType->Default == 2 || m_context.DasherShown() || Quiet == 0) {
    m_state.IdleTicks = 0;
    return;
  }
  if (m_state.IdleTicks != Quiet) {
    ++m_state.IdleTicks;
    return;
  }
  m_context.ControlType->SetValue(2); // not saved: the user's own choice stays in the file
  m_context.DwellOff();
  m_context.LayoutScanTimer->SetEnabled(true);
  m_state.IdleTicks = 0;
}

TUCLabelComponent* ScanArea::gazeDialogAnswerAtPointer()
{
  TForm* Dialog = frontGazeDialog();
  if (!Dialog)
    return nullptr;
  for (TUCLabelComponent* Answer : answersOf(Dialog))
    if (holds(onScreenPart(*Answer), Mouse->CursorPos()))
      return Answer;
  return nullptr;
}

void ScanArea::brainFingerTick()
{
  // The window shrunk from scan control is the switch user's too: the switch
  // presses its one button, or that user could never have the grid back.
  const bool Minimised = m_context.MinimizedWindow && m_context.ControlTypeBeforeMinimize == 2;
  if (m_context.ControlType->Default != 2 && !Minimised) {
    // The switch works the scan only; out of scan control it has nothing to hold.
    m_context.BfTimer->SetEnabled(false);
    m_state.BrainFingerHolding = false;
    return;
  }
  const int Level = m_context.ReadLevel();
  m_state.BrainFingerLevel = Level;
  if (Level >= BrainFingerStartLevel) {
    if (!m_state.BrainFingerHolding) {
      m_context.LayoutScanTimer->SetEnabled(false);
      m_state.BrainFingerHolding = true;
    }
    // Only a button the user can see is pressed, and only in the window that
    // takes input: not one under a working area, and under a gaze dialog the
    // dialog's answer, or the switch user could never answer it.
    TUCLabelComponent* B = nullptr;
    const bool Grid = m_context.GridTakesPress();
    if (Minimised) {
      B = Grid ? m_context.RestoreLabel : nullptr;
    } else if (Grid) {
      const int k = m_context.ButtonAtPointer();
      B = k < 0 ? nullptr : m_context.Button(k);
    } else {
      B = gazeDialogAnswerAtPointer();
    }
    if (!B || !B->Visible()) {
      if (!Minimised) {
        m_context.BfTimer->SetEnabled(false);
        resume();
      }
      return;
    }
    B->SetBrainFingerStep(BrainFingerSteps);
    const float Step = static_cast<float>(BrainFingerSteps) * static_cast<float>(Level) /
                       static_cast<float>(BrainFingerFullLevel);
    B->SetBarSize(static_cast<int>(Step));
    if (Level >= BrainFingerFullLevel) {
      if (Grid)
        m_context.Press(B);
      else
        B->Click();
      m_context.BfTimer->SetEnabled(false);
      resume();
    }
    return;
  }
  if (m_state.BrainFingerHolding) {
    // No scan tick restarts the poll in the small window: it goes on there.
    if (!Minimised)
      m_context.BfTimer->SetEnabled(false);
    m_state.BrainFingerHolding = false;
    resume();
  }
}

} // namespace lumivox::qw5
