#include "qw5/GazeMessageBoxes.h"

#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "qw5/QwUnit.h"

#include <utility>

namespace lumivox::qw5 {

namespace {

bool gazeDialogsReady()
{
  return MainForm && MainForm->Visible() && YNform && MessageForm && !YNform->Visible() &&
         !MessageForm->Visible();
}

WideString boxText(const WideString& Text, const WideString& Caption)
{
  return Caption.empty() ? Text : Caption + u"\n" + Text;
}

}  // namespace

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

}  // namespace lumivox::qw5
