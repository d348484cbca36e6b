#include "platform/os/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <sys/types.h>
#include <sys/wait.h>

namespace lumivox {

bool terminateProcess(int Pid, int GraceMs)
{
  if (Pid <= 0)
    return false;
  if (::kill(Pid, SIGTERM) != 0)
    return false; // gone already, or never ours
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(GraceMs);
  for (;;) {
    const pid_t Reaped = ::waitpid(Pid, nullptr, WNOHANG);
    if (Reaped == Pid)
      return true;
    if (Reaped < 0 && errno == ECHILD)
      return true; // not our child: its parent reaps it
    if (std::chrono::steady_clock::now() >= Until)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A program that ignores the request is not left running behind us.
  ::kill(Pid, SIGKILL);
  ::waitpid(Pid, nullptr, 0);
  return true;
}

int startProcess(const std::vector<std::string>& Argv, const std::string& Folder,
                 std::string& Error)
{
  Error.clear();
  if (Argv.empty() || Argv[0].empty()) {
    Error = "no program named";
    return 0;
  }
  // The child tells a failed exec through this pipe; it closes on a
  // successful one, so the parent learns the outcome before it returns.
  int Pipe[2];
  if (::pipe2(Pipe, O_CLOEXEC) != 0) {
    Error = std::strerror(errno);
    return 0;
  }
  std::vector<char*> Args;
  for (const std::string& A : Argv)
    Args.push_back(const_cast<char*>(A.c_str()));
  Args.push_back(nullptr);
  const pid_t Pid = ::fork();
  if (Pid < 0) {
    Error = std::strerror(errno);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    return 0;
  }
  if (Pid == 0) {
    ::close(Pipe[0]);
    int Failure = 0;
    if (!Folder.empty() && ::chdir(Folder.c_str()) != 0)
      Failure = errno;
    else {
      ::execvp(Args[0], Args.data());
      Failure = errno;
    }
    // The parent reads the cause; the child ends without running our
    // process's exit handlers.
    [[maybe_unused]] const ssize_t W = ::write(Pipe[1], &Failure, sizeof Failure);
    ::_exit(127);
  }
  ::close(Pipe[1]);
  int Failure = 0;
  ssize_t N = 0;
  do
    N = ::read(Pipe[0], &Failure, sizeof Failure);
  while (N < 0 && errno == EINTR);
  ::close(Pipe[0]);
  if (N == static_cast<ssize_t>(sizeof Failure)) {
    ::waitpid(Pid, nullptr, 0);
    Error = std::strerror(Failure);
    return 0;
  }
  return Pid;
}

std::optional<int> processExitStatus(int Pid)
{
  if (Pid <= 0)
    return std::nullopt;
  int Status = 0;
  const pid_t Reaped = ::waitpid(Pid, &Status, WNOHANG);
  if (Reaped != Pid)
    return std::nullopt;
  if (WIFEXITED(Status))
    return WEXITSTATUS(Status);
  if (WIFSIGNALED(Status))
    return 128 + WTERMSIG(Status);
  return std::nullopt;
}

bool processGone(int Pid)
{
  if (Pid <= 0)
    return true;
  if (processExitStatus(Pid))
    return true;
  return ::kill(Pid, 0) != 0 && errno == ESRCH;
}

} // namespace lumivox
