#include "platform/backend/ProgramStart.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

// Start of the gaze program.
int main()
{
  return lumivox::backend::runInWindow("Qw5", [](TApplication& App) {
    App.Title = "Lumivox 5";
    TForm* MainForm = nullptr;
    App.CreateForm(MainForm);
    MainForm->SetCaption("Lumivox 5");
    MainForm->SetBounds(0, 0, 1024, 768);
    MainForm->Loaded();
  });
}
