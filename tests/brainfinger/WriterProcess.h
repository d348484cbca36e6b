#pragma once
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace lumivox::test {

// Runs the writer program, which stores Level in the shared level from its
// own process, and waits for it to end.
inline void writeLevelFromAnotherProcess(int Level)
{
  std::string Program = LUMIVOX_BRAINFINGER_WRITER;
  std::string Value = std::to_string(Level);
  std::vector<char*> Argv = {Program.data(), Value.data(), nullptr};
  pid_t Pid = 0;
  ASSERT_EQ(posix_spawn(&Pid, Program.c_str(), nullptr, nullptr, Argv.data(), environ), 0);
  int Status = 0;
  ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

} // namespace lumivox::test
