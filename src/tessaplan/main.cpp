#include "platform/backend/ProgramStart.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "tessaplan/CopyColorForm.h"
#include "tessaplan/EditButtonForm.h"
#include "tessaplan/StateForm.h"

// Start of the layout editor: the main window, then its two dialogs.
int main()
{
  return lumivox::backend::runInWindow("Tessaplan", [](TApplication& App) {
    lumivox::installMessageBoxForms();
    App.Title = "Tessaplan";
    App.CreateForm(StateForm);
    App.CreateForm(EditButtonForm);
    App.CreateForm(CopyColorForm);
  });
}
