// Scan control of the main window: the timers wired to the scan area
// (qw5/scan), what it is handed, the geometry of the grid and the keys.
#include "qw5/QwUnit.h"

#include "brainfinger/BrainFinger.h"
#include "controls/IntIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"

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
  const TPoint Middle =
      ClientToScreen(Point(B->Left() + B->Width() / 2, B->Top() + B->Height() / 2));
  SetCursorPos(Middle.X, Middle.Y);
}

// ---- The scan: the scan area (qw5/scan) does the work ------------------------------

lumivox::qw5::ScanContext TMainForm::scanContext()
{
  return {
      .Button = [this](int k) { return ButtonByIndex(k); },
      .MoveCursorToButton = [this](int k) { MoveCursorToButton(k); },
      .ButtonAtPointer = [this] { return ButtonAtPoint(ScreenToClient(Mouse->CursorPos())); },
      .GridTakesScan =
          [this] {
            const HWND Active = GetActiveWindow();
            char Class[33] = {};
            GetClassNameA(Active, Class, sizeof Class);
            return AnsiString(Class) == "TMainForm" && FindControl(Active) == this &&
                   Application->acceptsInput(this);
          },
      .GridTakesPress = [this] { return Active() && Application->acceptsInput(this); },
      .PlayClickSound = [this] { PlayClickSound(); },
      .Press = [this](TUCLabelComponent* B) { Label1Click(B); },
      .DasherShown = [this] { return DasherPanel->Visible(); },
      .DwellOff =
          [this] {
            DwellControlActive = false;
            CurrentDwell = 0;
            SetDwell(false, 0);
          },
      .ReadLevel = [] { return GetValue(); },
      .LayoutScanTimer = LayoutScanTimer,
      .BfTimer = Bf_Timer,
      .ClickPauseTimer = m_clickPauseTimer,
      .ControlType = ControlType,
      .ChangeToScanTime = ChangeToScanTime,
      .UseBrainFinger = UseBrainFinger,
      .LayoutScanReverseKey = LayoutScanReverseKey,
      .RestoreLabel = RestoreLabel,
      .MinimizedWindow = MinimizedWindow,
      .ControlTypeBeforeMinimize = ControlTypeBeforeMinimize,
  };
}

void TMainForm::ScanStep()
{
  m_scan.step();
}

void TMainForm::LayoutScanTimerTimer(TObject*)
{
  m_scan.layoutScanTick();
}

void TMainForm::resumeScan()
{
  m_scan.resume();
}

void TMainForm::ChangeToScanTimerTimer(TObject*)
{
  m_scan.changeToScanTick();
}

void TMainForm::Bf_TimerTimer(TObject*)
{
  m_scan.brainFingerTick();
}

// ---- Keys ------------------------------------------------------------------------------

void TMainForm::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
  Scan.IdleTicks = 0;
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
  m_scan.keyDown(Key);
}

void TMainForm::FormKeyPress(TObject*, char& Key)
{
  if (ControlType->Default == 2 && Key == 27 && !m_eyeNaviSending) {
    ControlType->SetValue(1); // not saved
    m_scan.stop();
    switchDwellOn(DwellTime->Default);
    ChangeToScanTimer->SetEnabled(changeToScanAllowed());
  }
  Scan.IdleTicks = 0;
}
