/*
 * Checks the start of the program: when it is refused, what it creates and in which order, and
 * which logs it empties. Two named mutexes decide the refusal, one for a running program and one
 * for the configuration program; the tests hold one themselves to play the other process.
 * RunningProgram carries what a successful start holds and gives it up when destroyed.
 */
#include "qw5/ProgramStart.h"

#include "Qw5TestSupport.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/MessageBox.h"
#include "qw5/DownloadMailsForm.h"
#include "qw5/FetchingMailForm.h"
#include "qw5/FuzzForm.h"
#include "qw5/ParametersForm.h"
#include "qw5/ReplyMailForm.h"
#include "qw5/SendMailForm.h"

#include <gtest/gtest.h>

using lumivox::NamedMutex;
using lumivox::qw5::RunningProgram;
using lumivox::qw5::startProgram;
using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

// The refusal has to come before any file is opened, since a start empties its logs and would wipe
// those of the running program. The texts written here must therefore survive, and neither a new
// log nor the socket may appear.
TEST(ProgramStart, IsRefusedWhileAnotherStartOrTheConfigurationProgramRuns)
{
  struct Case {
    const char* held;
    const char* message;
  } cases[] = {
      {"LUMIVOX_MAIN", "Lumivox is running already!"},
      {"LUMIVOX_CONFIG", "Lumivox and the configuration program can not run at the same time. "
                         "Close the configuration program and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    ProgramFolders folders;
    // The running program's files.
    folders.writeWorkFile("Predictorlog.txt", "running\n");
    folders.writeWorkFile("Letterposlog.txt", "running\n");
    folders.writeWorkFile("Stats.txt", "running\n");
    NamedMutex other;
    ASSERT_EQ(other.tryCreate(c.held), NamedMutex::Result::held);
    Desk desk;
    RunningProgram running;
    EXPECT_FALSE(startProgram(desk.app(), running));
    ASSERT_EQ(desk.boxes().size(), 1u);
    EXPECT_EQ(desk.boxes()[0].text, c.message);
    EXPECT_EQ(desk.boxes()[0].caption, "Problem");
    EXPECT_TRUE(desk.boxes()[0].flags & MB_ICONERROR);
    EXPECT_EQ(desk.app().MainForm(), nullptr);
    // Matters most in the LUMIVOX_CONFIG row, where the main name was free: a refused start must
    // not keep it.
    EXPECT_FALSE(running.mainLock.held());
    EXPECT_EQ(folders.readWorkFile("Predictorlog.txt"), "running\n");
    EXPECT_EQ(folders.readWorkFile("Letterposlog.txt"), "running\n");
    EXPECT_EQ(folders.readWorkFile("Stats.txt"), "running\n");
    EXPECT_FALSE(folders.workFileExists("probkeylog.txt"));
    EXPECT_FALSE(std::filesystem::exists(folders.runtime() / "Lumivox.sock"));
  }
}

TEST(ProgramStart, TheRefusalBoxGoesByItselfSoNoOneMustPressIt)
{
  // Before the grid there is no gaze dialog: a user who has only their eyes
  // could not press the box's button, and the second start stayed on screen.
  ProgramFolders folders;
  NamedMutex other;
  ASSERT_EQ(other.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::held);
  Desk desk;
  // Puts the real box in place of the recorder that fills desk.boxes(), and keeps the recorder so
  // that it can be put back.
  const lumivox::MessageBoxPresenter recorder =
      lumivox::setMessageBoxPresenter(lumivox::showMessageBoxForm);
  // Stays -1 if no box is shown, which the first assertion after the start catches.
  std::int64_t shownAt = -1;
  std::int64_t closedAt = -1;
  desk.answerNextModal([&](TForm& f) {
    shownAt = desk.clock().nowMs();
    // Moves the desk's clock in steps of 500 ms until the box sets its own result. The limit of
    // 20000 ends the loop for a box that stays open, and the upper bound of 10000 below then
    // fails.
    for (int ms = 0; ms < 20000 && !f.ModalResult; ms += 500)
      desk.advance(500);
    closedAt = desk.clock().nowMs();
  });
  RunningProgram running;
  EXPECT_FALSE(startProgram(desk.app(), running));
  // Restored before the assertions, because a failing ASSERT leaves the test at once.
  lumivox::setMessageBoxPresenter(recorder);
  ASSERT_GE(shownAt, 0);
  EXPECT_GE(closedAt - shownAt, 5000);  // long enough to read
  EXPECT_LE(closedAt - shownAt, 10000); // and then it goes
  EXPECT_EQ(desk.app().MainForm(), nullptr);
}

TEST(ProgramStart, CreatesTheFormsInTheirOrderAndHoldsTheProgramsNameUntilReleased)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n");
  folders.writeWorkFile("Predictorlog.txt", "last run\n");
  folders.writeWorkFile("_morestats.txt", "kept\n");
  Desk desk;
  desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; }); // no layout yet
  {
    RunningProgram running;
    ASSERT_TRUE(startProgram(desk.app(), running));
    EXPECT_EQ(desk.app().Title, "Lumivox 5");
    EXPECT_EQ(desk.app().MainForm(), MainForm);
    std::vector<TForm*> forms;
    // Components come back in the order they were created; those that are not forms are skipped.
    for (int i = 0; i < desk.app().ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TForm*>(desk.app().Components(i)))
        forms.push_back(f);
    const std::vector<TForm*> expected = {MainForm,          YNform,           MessageForm,
                                          SendMailForm,      FetchingMailForm, ReplyMailForm,
                                          DownloadMailsForm, FuzzForm,         ParametersForm};
    EXPECT_EQ(forms, expected);
    EXPECT_FALSE(FuzzForm->Visible());
    EXPECT_TRUE(NamedMutex::probe("LUMIVOX_MAIN"));
    // A running program leaves the configuration name free, although a start is refused while that
    // name is held.
    EXPECT_FALSE(NamedMutex::probe("LUMIVOX_CONFIG"));
    EXPECT_TRUE(std::filesystem::exists(folders.runtime() / "Lumivox.sock"));
    // Closes the logs before they are read. Those of the last run are now empty, while
    // _morestats.txt keeps its earlier text.
    lumivox::qw5::unitFiles().closeAll();
    EXPECT_EQ(folders.readWorkFile("Predictorlog.txt"), "");
    EXPECT_EQ(folders.readWorkFile("probkeylog.txt"), "");
    EXPECT_EQ(folders.readWorkFile("Letterposlog.txt"), "");
    EXPECT_EQ(folders.readWorkFile("training_english_GB.txt"), "");
    EXPECT_EQ(folders.readWorkFile("_morestats.txt"), "kept\n");
  }
  // Once the first run let go, another may start.
  NamedMutex next;
  // Succeeds because running went out of scope with the block above and released the name.
  EXPECT_EQ(next.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::held);
}

TEST(NaviLog, TheFirstLineOfARunEmptiesTheLogAndLaterLinesFollowIt)
{
  ProgramFolders folders;
  folders.writeWorkFile("navi_log.txt", "last run\r\n");
  lumivox::qw5::unitFiles().openAtStart();
  EXPECT_EQ(folders.readWorkFile("navi_log.txt"), "last run\r\n"); // not opened at start
  // The first call replaces the text of the last run and the second adds to it. NaviLog supplies
  // the line ends itself.
  NaviLog("step 1");
  NaviLog("step 2");
  EXPECT_EQ(folders.readWorkFile("navi_log.txt"), "step 1\r\nstep 2\r\n");
}
