/*
 * Lets the command line answer first, and opens the window with its forms only if the run goes on.
 */
#include "platform/backend/ProgramStart.h"
#include "platform/os/CommandLine.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "tessaplan/CopyColorForm.h"
#include "tessaplan/EditButtonForm.h"
#include "tessaplan/StateForm.h"

// Start of the layout editor: the main window, then its two dialogs.
int main(int argc, char** argv)
{
  // A value means the command line has already finished the run; it becomes the exit code and no
  // window opens.
  if (const std::optional<int> Ended = lumivox::answerCommandLine(
          argc, argv,
          {"Tessaplan", "The layout editor of Lumivox: makes and changes the layouts of Qw5.",
           "The tessaplan command starts it in the user's data folder, where Qw5 finds the\n"
           "layouts."}))
    return *Ended;
  return lumivox::backend::runInWindow("Tessaplan", [](TApplication& App) {
    lumivox::installMessageBoxForms();
    App.Title = "Tessaplan";
    // StateForm must stay first, as the first form created becomes the application's main form.
    App.CreateForm(StateForm);
    App.CreateForm(EditButtonForm);
    App.CreateForm(CopyColorForm);
  });
}
