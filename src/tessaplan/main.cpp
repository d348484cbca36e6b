#include "platform/backend/ProgramStart.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

// Start of the layout editor.
int main()
{
  return lumivox::backend::runInWindow("Tessaplan", [](TApplication& App) {
    App.Title = "Tessaplan";
    TForm* StateForm = nullptr;
    App.CreateForm(StateForm);
    StateForm->SetCaption("Tessaplan");
    StateForm->SetBounds(0, 0, 800, 600);
    StateForm->Loaded();
  });
}
