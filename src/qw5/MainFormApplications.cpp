// What the application events work on: the editor, the input field, the file
// list, the first grid button's place, the clipboard and the gaze messages.
#include "qw5/QwUnit.h"

#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/UCLabelComponent.h"
#include "platform/backend/Clipboard.h"
#include "platform/vcl/ComCtrls.h"
#include "qw5/Translation.h"
#include "qw5/apps/ApplicationsArea.h"

// Builds the area from callbacks that read the controls when called, not now, so each call sees
// the current text, selection and window kind. Most of them capture this form, which must
// therefore outlive the area.
std::unique_ptr<lumivox::qw5::ApplicationsArea> TMainForm::makeApplicationsArea()
{
  namespace q = lumivox::qw5;
  q::ApplicationsContext C;
  C.EditorText = [this] { return Editor->GetText(); };
  C.ClearEditor = [this] { Editor->Clear(); };
  C.InputText = [this] { return Input->GetText(); };
  C.WindowType = [this] { return static_cast<Twindowstate>(CurrentWindowType); };
  // An empty optional means no row is selected, which the caller can tell apart from a selected
  // row with an empty caption.
  C.SelectedFile = [this]() -> std::optional<AnsiString> {
    if (!FileList->Selected())
      return std::nullopt;
    return FileList->Selected()->Caption();
  };
  C.ShowFiles = [this](const std::vector<AnsiString>& Names) {
    FileList->Items()->Clear();
    for (const AnsiString& Name : Names)
      FileList->Items()->Add()->SetCaption(Name);
  };
  // Only the position counts here, in screen coordinates; the size is left at 0 by 0.
  C.FirstButtonScreen = [this] {
    const TPoint P = UCLabel[0]->ClientToScreen(TPoint{0, 0});
    return lumivox::x11::WindowRect{P.X, P.Y, 0, 0};
  };
  // Unlike FirstButtonScreen, this gives the button's place within its parent, together with its
  // real size.
  C.FirstButtonBounds = [this] {
    const TControl* B = UCLabel[0];
    return lumivox::x11::WindowRect{B->Left(), B->Top(), B->Width(), B->Height()};
  };
  C.SetClipboardText = [](const std::string& Utf8) { lumivox::backend::setClipboardText(Utf8); };
  C.Translate = [](int Number, const WideString& Default) {
    return TheTranslation.Get(Number, Default);
  };
  C.ShowMessage = [this](const WideString& Message) { ShowDwellMessageW(Message); };
  C.MainWindowToFront = [this] { SetForegroundWindow(Handle()); };
  return std::make_unique<q::ApplicationsArea>(std::move(C));
}
