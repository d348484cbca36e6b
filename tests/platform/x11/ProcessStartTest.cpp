/*
 * Starts real processes and checks what the caller learns of them: a positive id, or 0 with a
 * reason, and later the exit status. The test editor logs its arguments and folder, which shows
 * what reached it.
 */
#include "X11TestSession.h"

#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using lumivox::test::X11TestSession;

namespace {

std::optional<int> exitWithin(int Pid, std::chrono::milliseconds Limit)
{
  std::optional<int> Status;
  // The assignment inside the condition keeps the status that ended the wait; when time runs out,
  // Status is still empty.
  lumivox::test::waitUntil([&] { return (Status = lumivox::processExitStatus(Pid)).has_value(); },
                           Limit);
  return Status;
}

} // namespace

TEST(ProcessStart, ArgumentsReachTheProgramAsTheyStandWithNoShellBetween)
{
  X11TestSession S;
  X11TestSession::setEditorMode("exit");
  // A shell would split this at the semicolon and run touch, so the missing file below proves that
  // none was involved.
  const std::string Tricky = "a b; touch " + (S.folder() / "shell-ran").string() + " $(id)";
  std::string Error;
  const int Pid =
      lumivox::startProcess({X11TestSession::editorProgram(), Tricky}, S.folder().string(), Error);
  ASSERT_GT(Pid, 0) << Error;
  EXPECT_EQ(exitWithin(Pid, 10s), 3);
  EXPECT_TRUE(S.waitForLog("started args=" + Tricky + " cwd=" + S.folder().string()))
      << S.logText();
  EXPECT_FALSE(std::filesystem::exists(S.folder() / "shell-ran"));
}

TEST(ProcessStart, AProgramThatCannotStartIsToldWithItsReason)
{
  X11TestSession S;
  struct Row {
    std::vector<std::string> Argv;
    std::string Folder;
  };
  const std::vector<Row> Rows = {
      {{"/no/such/program"}, ""},
      {{"no-such-program-anywhere-on-path"}, ""},
      {{X11TestSession::editorProgram()}, "/no/such/folder"},
      {{(S.folder() / "log-not-a-program").string()}, ""},
      {{}, ""},
  };

  // The file exists but is plain text without execute permission, unlike the first two rows, where
  // there is no program to find.
  std::ofstream(S.folder() / "log-not-a-program") << "text\n";
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Argv.empty() ? "(none)" : R.Argv[0] + " in " + R.Folder);
    std::string Error;
    EXPECT_EQ(lumivox::startProcess(R.Argv, R.Folder, Error), 0);
    EXPECT_FALSE(Error.empty());
  }
}

TEST(ProcessStart, TheExitStatusIsThereOnlyOnceTheProgramHasEnded)
{
  X11TestSession S;
  X11TestSession::setEditorMode("nowindow");
  std::string Error;
  const int Pid = lumivox::startProcess({X11TestSession::editorProgram()}, {}, Error);
  ASSERT_GT(Pid, 0) << Error;
  EXPECT_FALSE(lumivox::processExitStatus(Pid).has_value());
  EXPECT_FALSE(lumivox::processGone(Pid));
  // The order matters: the process has to be seen running before it is ended.
  EXPECT_TRUE(lumivox::terminateProcess(Pid)); // reaps it
  EXPECT_TRUE(lumivox::processGone(Pid));
  // Process id 0, which startProcess returns on failure, has no status.
  EXPECT_FALSE(lumivox::processExitStatus(0).has_value());
}
