#include "qw5/ProgramStart.h"

#include "controls/MessageForm.h"
#include "controls/YNform.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/RuntimeDir.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/MessageBox.h"
#include "qw5/DownloadMailsForm.h"
#include "qw5/FetchingMailForm.h"
#include "qw5/FuzzForm.h"
#include "qw5/GazeMessageBoxes.h"
#include "qw5/ParametersForm.h"
#include "qw5/QwUnit.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/ReplyMailForm.h"
#include "qw5/SendMailForm.h"

namespace lumivox::qw5 {

namespace {

// Before the grid there is no gaze dialog, and a user who has only their
// eyes could not press the box's button: it goes by itself, and the program
// ends, which is all its one answer could do.
constexpr int RefusalShownMs = 8000;

void problem(const WideString& Text)
{
  closingByItself(RefusalShownMs, IDOK,
                  [&Text] { MessageBoxW(Text, u"Problem", MB_OK | MB_ICONERROR); });
}

} // namespace

bool startProgram(TApplication& App, RunningProgram& Running)
{
  if (NamedMutex::probe("LUMIVOX_CONFIG")) {
    problem(u"Lumivox and the configuration program can not run at the same time. Close the "
            u"configuration program and try again.");
    return false;
  }
  switch (Running.mainLock.tryCreate("LUMIVOX_MAIN")) {
  case NamedMutex::Result::held:
    break;
  case NamedMutex::Result::alreadyExists:
    problem(u"Lumivox is running already!");
    return false;
  case NamedMutex::Result::failed:
    // Without the lock a second start could not be told apart from the
    // first, and the two would write the same files.
    problem(u"Lumivox cannot start: " + fromUtf8(Running.mainLock.error()));
    return false;
  }

  // What a save killed mid-way left beside its file (one program runs now).
  removeStaleTemporaries(programDir());
  unitFiles().openAtStart();

  App.Title = "Lumivox 5";
  App.CreateForm(MainForm);
  App.CreateForm(YNform);
  App.CreateForm(MessageForm);
  App.CreateForm(SendMailForm);
  App.CreateForm(FetchingMailForm);
  App.CreateForm(ReplyMailForm);
  App.CreateForm(DownloadMailsForm);
  App.CreateForm(FuzzForm);
  FuzzForm->SetVisible(false);
  App.CreateForm(ParametersForm);

  if (std::optional<std::filesystem::path> Folder = userRuntimeDir()) {
    TMainForm* Main = MainForm;
    Running.tracker = std::make_unique<EyeTrackerLink>(
        *Folder,
        [Main](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
          PostMessage(Main->Handle(), Msg, WParam, LParam);
        },
        // The tracker's messages are read as they come, on the loop's thread.
        [Inbox = App.inbox()](std::function<void()> Work) { Inbox->post(std::move(Work)); });
    MainForm->setTrackerLink(Running.tracker.get());
  }

  bool Started = true;
  App.guarded([&] {
    try {
      MainForm->Startup();
    } catch (const std::exception& E) {
      // Shown before the grid, so it goes by itself as the refusals do.
      Started = false;
      closingByItself(RefusalShownMs, IDOK, [&] { App.HandleException(E); });
    } catch (...) {
      Started = false;
      throw;
    }
  });
  if (!Started)
    App.Terminate(); // a start-up that failed has been shown; the program ends
  return Started;
}

} // namespace lumivox::qw5
