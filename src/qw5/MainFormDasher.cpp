// What the Dasher events work on: the setting, the Dasher panel's place on
// the screen, the gaze message, the editor and the clipboard.
#include "qw5/QwUnit.h"

#include "controls/KqEdit.h"
#include "controls/StringIniFileItem.h"
#include "platform/vcl/ExtCtrls.h"
#include "qw5/Translation.h"
#include "qw5/dasher/DasherArea.h"

std::unique_ptr<lumivox::qw5::DasherArea> TMainForm::makeDasherArea()
{
  namespace q = lumivox::qw5;
  q::DasherContext C{.DasherProcess = DasherProcess};
  C.DasherPath = [this] { return DasherPath->Default; };
  C.PanelScreen = [this] {
    const TPoint P = DasherPanel->ClientToScreen(TPoint{0, 0});
    return lumivox::x11::WindowRect{P.X, P.Y, DasherPanel->Width(), DasherPanel->Height()};
  };
  // Minimised, the window keeps Visible but is off the screen.
  C.PanelShown = [this] {
    return DasherPanel->Visible() && Visible() && WindowState() != wsMinimized;
  };
  C.Translate = [](int Number, const WideString& Default) {
    return TheTranslation.Get(Number, Default);
  };
  C.ShowMessageButton = [this](const WideString& Text, const WideString& Button) {
    ShowDwellMessageButton(Text, Button);
  };
  C.MainWindowToFront = [this] { SetForegroundWindow(Handle()); };
  C.PasteIntoEditor = [this] {
    SetFocus();
    Editor->PasteFromClipboard();
  };
  C.Wait = [](unsigned Ms) { WaitMs(Ms); };
  return std::make_unique<q::DasherArea>(std::move(C));
}
