#include "platform/os/Process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace {

// A program that waits far longer than any test, started as the programs start theirs.
pid_t startSleeper()
{
  char Name[] = "sleep";
  char Seconds[] = "60";
  char* Argv[] = {Name, Seconds, nullptr};
  pid_t Pid = 0;
  EXPECT_EQ(posix_spawnp(&Pid, "sleep", nullptr, nullptr, Argv, environ), 0);
  return Pid;
}

bool reapedAlready(pid_t Pid)
{
  errno = 0;
  return ::waitpid(Pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

} // namespace

TEST(Process, AStartedProgramIsEndedAndReaped)
{
  const pid_t Pid = startSleeper();
  ASSERT_GT(Pid, 0);
  EXPECT_TRUE(lumivox::terminateProcess(Pid));
  EXPECT_TRUE(reapedAlready(Pid)) << "no zombie left behind";
  EXPECT_FALSE(lumivox::terminateProcess(Pid)) << "nothing left to end";
}

TEST(Process, AProgramThatIgnoresTheRequestIsKilled)
{
  // An ignored signal stays ignored in the program started meanwhile.
  struct sigaction Ignore = {};
  struct sigaction Old = {};
  Ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &Ignore, &Old);
  const pid_t Pid = startSleeper();
  sigaction(SIGTERM, &Old, nullptr);
  ASSERT_GT(Pid, 0);
  EXPECT_TRUE(lumivox::terminateProcess(Pid, 50));
  EXPECT_TRUE(reapedAlready(Pid));
}
