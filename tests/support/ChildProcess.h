#pragma once
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace lumivox::test {

// A program that waits far longer than any test, started as the programs
// start theirs.
inline pid_t startSleeper()
{
  char Name[] = "sleep";
  char Seconds[] = "60";
  char* Argv[] = {Name, Seconds, nullptr};
  pid_t Pid = 0;
  EXPECT_EQ(posix_spawnp(&Pid, "sleep", nullptr, nullptr, Argv, environ), 0);
  return Pid;
}

// True once the child has been waited for by someone else.
inline bool reapedAlready(pid_t Pid)
{
  errno = 0;
  return ::waitpid(Pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

} // namespace lumivox::test
