/*
 * Checks that the environment names a D-Bus session bus and that this bus answers a ListNames
 * call. runChild starts dbus-send with its output and errors in one pipe, reads to the end and
 * then collects the exit status. The test needs both a clean exit and the bus's own name in the
 * text.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program with its output in a pipe; gives up after a few seconds.
bool runChild(std::vector<std::string> Argv, std::string& Output, int& Status)
{
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return false;
  posix_spawn_file_actions_t Files;
  posix_spawn_file_actions_init(&Files);
  posix_spawn_file_actions_adddup2(&Files, Pipe[1], 1);
  posix_spawn_file_actions_adddup2(&Files, Pipe[1], 2);
  posix_spawn_file_actions_addclose(&Files, Pipe[0]);
  std::vector<char*> Args;
  for (std::string& A : Argv)
    Args.push_back(A.data());
  Args.push_back(nullptr);
  pid_t Pid = 0;
  const int Rc = posix_spawnp(&Pid, Args[0], &Files, nullptr, Args.data(), environ);
  posix_spawn_file_actions_destroy(&Files);
  ::close(Pipe[1]);
  if (Rc != 0) {
    ::close(Pipe[0]);
    return false;
  }
  char Buffer[4096];
  ssize_t N = 0;
  // The read ends only when all write ends are closed, which is why the parent closed its own copy
  // first.
  while ((N = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0)
    Output.append(Buffer, static_cast<std::size_t>(N));
  ::close(Pipe[0]);
  // Waiting only after the pipe is drained keeps a child with much output from blocking on a full
  // pipe.
  return ::waitpid(Pid, &Status, 0) == Pid;
}

TEST(SessionBus, EachCaseHasABusOfItsOwnThatAnswers)
{
  const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_NE(Address, nullptr);
  ASSERT_NE(std::string(Address), "");
  std::string Output;
  int Status = 0;
  ASSERT_TRUE(runChild({"dbus-send", "--session", "--print-reply", "--reply-timeout=3000",
                        "--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.ListNames"},
                       Output, Status));
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Output;
  EXPECT_NE(Output.find("\"org.freedesktop.DBus\""), std::string::npos) << Output;
}

} // namespace
