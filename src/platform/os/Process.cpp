#include "platform/os/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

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

} // namespace lumivox
