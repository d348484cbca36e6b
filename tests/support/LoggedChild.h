#pragma once
// Children the tests and benchmarks start themselves: a program with its
// output in a log, and an X server that picks its own display. Header only,
// so that the benchmarks use it without the test libraries.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivox::test {

// Starts Argv (its first a path, or a name found on the PATH) with exactly
// the environment Env, in Cwd unless empty; standard input from /dev/null,
// output and errors appended to Log. Descriptors without close-on-exec are
// inherited (an Xvfb's -displayfd end); CloseFd is closed in the child.
// -1 when it cannot start.
inline pid_t spawnLogged(const std::vector<std::string>& Argv, const std::vector<std::string>& Env,
                         const std::filesystem::path& Cwd, const std::filesystem::path& Log,
                         int CloseFd = -1)
{
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 1, Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&Actions, 1, 2);
  if (CloseFd >= 0)
    posix_spawn_file_actions_addclose(&Actions, CloseFd);
  if (!Cwd.empty())
    posix_spawn_file_actions_addchdir_np(&Actions, Cwd.c_str());
  std::vector<char*> A;
  for (const std::string& S : Argv)
    A.push_back(const_cast<char*>(S.c_str()));
  A.push_back(nullptr);
  std::vector<char*> E;
  for (const std::string& S : Env)
    E.push_back(const_cast<char*>(S.c_str()));
  E.push_back(nullptr);
  pid_t Pid = -1;
  const int Rc = posix_spawnp(&Pid, A[0], &Actions, nullptr, A.data(), E.data());
  posix_spawn_file_actions_destroy(&Actions);
  return Rc == 0 ? Pid : -1;
}

// The display number an Xvfb started with -displayfd writes on ReadFd (the
// read end of its pipe, whose write end the caller has closed), within
// Limit; nothing when none came. Closes ReadFd.
inline std::optional<std::string>
displayNumberFrom(int ReadFd, std::chrono::milliseconds Limit = std::chrono::seconds(20))
{
  std::string Number;
  const auto End = std::chrono::steady_clock::now() + Limit;
  while (Number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < End) {
    pollfd P{ReadFd, POLLIN, 0};
    if (::poll(&P, 1, 200) <= 0)
      continue;
    char Buf[32];
    const ssize_t N = ::read(ReadFd, Buf, sizeof Buf);
    if (N <= 0)
      break;
    Number.append(Buf, static_cast<std::size_t>(N));
  }
  ::close(ReadFd);
  const std::size_t Newline = Number.find('\n');
  if (Newline == std::string::npos)
    return std::nullopt;
  return Number.substr(0, Newline);
}

} // namespace lumivox::test
