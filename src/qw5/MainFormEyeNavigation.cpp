// Eye navigation of the PDF page: resting the pointer on the cells A1, B1,
// C1 and B3 over the page sends the PDF view Shift+Left, Up, Shift+Right and
// Down, two at a time, for as long as the pointer stays.
#include "qw5/QwUnit.h"

#include "controls/IntIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "platform/ime/Imm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"
#include "qw5/QwUnitFiles.h"

#include <ctime>

namespace {

constexpr int UpButton = 1;
constexpr int DownButton = 9;
constexpr int LeftButton = 0;
constexpr int RightButton = 2;

AnsiString timeText()
{
  const std::time_t Now = std::time(nullptr);
  char Text[16] = {};
  std::strftime(Text, sizeof Text, "%H:%M:%S", std::localtime(&Now));
  return Text;
}

void sendKey(WORD Key, bool Up)
{
  INPUT In{};
  In.type = INPUT_KEYBOARD;
  In.ki.wVk = Key;
  In.ki.wScan = 1;
  In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &In, sizeof In);
}

} // namespace

void TMainForm::wireEyeNavigation()
{
  EyeNavigateTimer->OnTimer = [this](TObject* S) { EyeNavigateTimerTimer(S); };
  EyeNaviDwellTimer->OnTimer = [this](TObject* S) { EyeNaviDwellTimerTimer(S); };
}

void TMainForm::EyeNavigateTimerTimer(TObject*)
{
  const int k = ButtonAtPoint(ScreenToClient(Mouse->CursorPos()));
  const AnsiString t = timeText();
  if (k == NaviPrevButton) {
    NaviPrevButton = k;
    return;
  }
  switch (NaviPrevButton) {
  case LeftButton:
    NaviLog("Leave LEFT button" + t);
    break;
  case RightButton:
    NaviLog("Leave RIGHT button " + t);
    break;
  case UpButton:
    NaviLog("Leave UP button " + t);
    break;
  case DownButton:
    NaviLog("Leave DOWN button " + t);
    break;
  default:
    NaviLog(t);
    break;
  }
  // The zones are the cells, whether their buttons show or the page covers them.
  const TPoint P = ScreenToClient(Mouse->CursorPos());
  struct Zone {
    int button;
    const char* enter;
  };
  static const Zone Zones[] = {{UpButton, "Enter  UP  --> "},
                               {DownButton, "Enter  DOWN--> "},
                               {LeftButton, "Enter  LEFT--> "},
                               {RightButton, "Enter RIGHT--> "}};
  bool InZone = false;
  for (const Zone& Z : Zones) {
    if (!PointInButton(ButtonByIndex(Z.button), P.X, P.Y))
      continue;
    NaviLog(Z.enter + t);
    EyeNaviDwellTimer->SetInterval(static_cast<int>(DwellTime->Default / 2.0));
    NaviDwellTicks = 0;
    EyeNaviDwellTimer->SetEnabled(true);
    InZone = true;
    break;
  }
  if (!InZone)
    EyeNaviDwellTimer->SetEnabled(false);
  NaviPrevButton = k;
}

void TMainForm::EyeNaviDwellTimerTimer(TObject*)
{
  // Sending waits between the keys with messages running, so this timer can
  // tick again inside its own action: that tick is dropped.
  if (m_eyeNaviSending)
    return;
  ++NaviDwellTicks;
  if (NaviDwellTicks < 2)
    return;
  const int k = ButtonAtPoint(ScreenToClient(Mouse->CursorPos()));
  AnsiString Text = "Send ";
  if (PDFBrowser->Visible()) {
    struct Sending {
      bool& flag;
      explicit Sending(bool& f) : flag(f) { flag = true; }
      ~Sending() { flag = false; }
    } Busy(m_eyeNaviSending);
    auto press = [](WORD Key) {
      sendKey(Key, false);
      WaitMs(50);
      sendKey(Key, true);
    };
    auto shiftPress = [](WORD Key) {
      sendKey(VK_SHIFT, false);
      WaitMs(50);
      sendKey(Key, false);
      WaitMs(50);
      sendKey(Key, true);
      WaitMs(50);
      sendKey(VK_SHIFT, true);
    };
    for (int Repeat = 0; Repeat < 2; ++Repeat) {
      switch (k) {
      case UpButton:
        if (Repeat == 0)
          Text += "VK_UP";
        PDFBrowser->SetFocus();
        press(VK_UP);
        break;
      case DownButton:
        if (Repeat == 0)
          Text += "VK_DOWN";
        PDFBrowser->SetFocus();
        press(VK_DOWN);
        break;
      case LeftButton:
        if (Repeat == 0)
          Text += "VK_SHIFT + VK_LEFT";
        PDFBrowser->SetFocus();
        shiftPress(VK_LEFT);
        break;
      case RightButton:
        if (Repeat == 0)
          Text += "VK_SHIFT + VK_RIGHT";
        PDFBrowser->SetFocus();
        shiftPress(VK_RIGHT);
        break;
      default:
        break;
      }
    }
  }
  NaviLog(Text);
}
