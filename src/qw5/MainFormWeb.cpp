// The web area, handed the window's browser area, its two timers, the input
// field and the pointer.
#include "qw5/QwUnit.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEditField.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/Timer.h"
#include "qw5/web/WebArea.h"

#include <filesystem>

// Builds the web area on the Browser panel: it sets the two timers first, then hands them over
// with callbacks that fetch the scan speed, input text and pointer afresh at each call.
std::unique_ptr<lumivox::qw5::WebArea> TMainForm::makeWebArea()
{
  WWWScrollTimer->SetInterval(10);
  WWWLinkScanTimer->SetInterval(750);
  WWWLinkScanTimer->SetEnabled(false);
  lumivox::qw5::WebContext Context;
  Context.ScrollTimer = WWWScrollTimer;
  Context.LinkScanTimer = WWWLinkScanTimer;
  Context.ScanSpeed = [this] { return ScanSpeed->Default; };
  Context.InputText = [this] { return Input->GetText(); };
  Context.SetInputText = [this](const AnsiString& Text) { Input->SetText(Text); };
  Context.Pointer = [this] { return ScreenToClient(Mouse->CursorPos()); };
  Context.ArrangeLayout = [this] { ArrangeLayout(); };
  std::error_code Ec;
  // The error_code overload doesn't throw; if the current folder can't be found, the path is empty
  // and the area is still made.
  Context.WorkingFolder = std::filesystem::current_path(Ec);
  return std::make_unique<lumivox::qw5::WebArea>(*Browser, std::move(Context));
}
