#include "platform/backend/ProgramStart.h"
#include "platform/ime/Imm.h"
#include "platform/os/CommandLine.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "qw5/GazeMessageBoxes.h"
#include "qw5/ProgramStart.h"
#include "qw5/QwUnit.h"
#include "qw5/QwUnitFiles.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeexPlayer.h"

#include <filesystem>
#include <system_error>

// The gaze program: a single instance on a real window.
int main(int argc, char** argv)
{
  if (const std::optional<int> Ended = lumivox::answerCommandLine(
          argc, argv,
          {"Qw5",
           "The gaze program of Lumivox: a grid of dwell buttons for writing, speaking and more.",
           "It reads its settings (Qw5.ini), texts (locale/) and layouts from the program folder\n"
           "(LUMIVOX_PROGRAM_DIR, else the folder of the program) and writes its files in the\n"
           "folder it starts in; the lumivox command starts it in the user's data folder."}))
    return *Ended;
  lumivox::qw5::RunningProgram Running;
  const int Status = lumivox::backend::runInWindow("Qw5", [&](TApplication& App) {
    // A box the user must answer is a gaze dialog whenever the grid is up.
    lumivox::setMessageBoxPresenter(lumivox::qw5::gazeMessageBoxes(lumivox::showMessageBoxForm));
    lumivox::installSoundPlayer();   // wave and Speex files through the audio layer
    lumivox::installSystemEngines(); // before the main window makes its voice
    // The input methods of the Japanese and Chinese layouts: Anthy and Rime,
    // which keeps what it learns beside the user's other files.
    std::error_code NoRimeFolder;
    std::filesystem::create_directories("rime", NoRimeFolder);
    lumivox::ime::installSystemEngines(
        (std::filesystem::current_path(NoRimeFolder) / "rime").string());
    // Told to end from outside, it ends as the exit button does, from
    // whichever dialog is open.
    App.setTerminationHook([] {
      if (MainForm)
        MainForm->exitAtOnce();
    });
    lumivox::qw5::startProgram(App, Running);
  });
  Running.tracker.reset();
  Running.mainLock.release();
  lumivox::qw5::unitFiles().closeAll();
  return Status;
}
