#include "qw5/GazeMessageBoxes.h"

#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "qw5/QwUnit.h"

#include <memory>
#include <utility>

namespace lumivox::qw5 {

namespace {

bool gazeDialogsReady()
{
  // Also during the start, before the grid is first shown: a box there (a
  // layout of an unknown version, a start that failed) is met by a user who
  // has only their eyes too.
  const bool Starting = !FirstActivationDone;
  return MainForm && (MainForm->Visible() || Starting) && YNform && MessageForm &&
         !YNform->Visible() && !MessageForm->Visible();
}

WideString boxText(const WideString& Text, const WideString& Caption)
{
  return Caption.empty() ? Text : Caption + u"\n" + Text;
}

} // namespace

MessageBoxPresenter gazeMessageBoxes(MessageBoxPresenter Fallback)
{
  return [Fallback = std::move(Fallback)](const WideString& Text, const WideString& Caption,
                                          int Flags) -> int {
    const int Buttons = Flags & 0xF;
    if (gazeDialogsReady()) {
      if (Buttons == MB_OK) {
        // The message's button keeps the caption the program gave it last.
        const WideString Before = MessageForm->YesLabel->Caption();
        MainForm->ShowDwellMessageButton(boxText(Text, Caption), u"OK");
        MessageForm->YesLabel->SetCaption(Before);
        return IDOK;
      }
      if (Buttons == MB_OKCANCEL)
        return MainForm->AskWithAnswers(boxText(Text, Caption), u"OK", u"Cancel") ? IDOK : IDCANCEL;
      if (Buttons == MB_YESNO)
        return MainForm->AskYesNo(boxText(Text, Caption)) ? IDYES : IDNO;
    }
    return Fallback ? Fallback(Text, Caption, Flags) : IDOK;
  };
}

void closingByItself(int Ms, int Result, const std::function<void()>& Show)
{
  if (!Application) {
    Show();
    return;
  }
  const std::size_t Depth = static_cast<std::size_t>(Application->modalDepth());
  auto Timer = std::make_unique<TTimer>(nullptr);
  Timer->SetInterval(Ms);
  TTimer* T = Timer.get();
  Timer->OnTimer = [T, Depth, Result](TObject*) {
    T->SetEnabled(false);
    const std::vector<TForm*>& Modal = Application->modalForms();
    if (Modal.size() > Depth)
      Modal[Depth]->ModalResult = static_cast<TModalResult>(Result);
  };
  Timer->SetEnabled(true);
  Show();
}

} // namespace lumivox::qw5
