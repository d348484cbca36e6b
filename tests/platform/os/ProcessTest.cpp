/*
 * Checks that terminateProcess ends a child and also reaps it, both when the child obeys SIGTERM
 * and when it ignores it.
 */
#include "platform/os/Process.h"

#include "ChildProcess.h"
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace {

using lumivox::test::reapedAlready;
using lumivox::test::startSleeper;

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
  // Restored right after the start and before any assertion can leave the test, so the test
  // program itself does not go on ignoring SIGTERM.
  sigaction(SIGTERM, &Old, nullptr);
  ASSERT_GT(Pid, 0);
  EXPECT_TRUE(lumivox::terminateProcess(Pid, 50));
  EXPECT_TRUE(reapedAlready(Pid));
}
