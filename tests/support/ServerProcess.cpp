#include "ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace lumivox::test {

namespace {

std::string tail(const std::filesystem::path& File)
{
  std::ifstream In(File);
  std::stringstream S;
  S << In.rdbuf();
  std::string Text = S.str();
  return Text.size() > 2000 ? Text.substr(Text.size() - 2000) : Text;
}

// Waits for the child to end without reaping it: while it is a zombie its
// group id can't go to another process.
bool waitFor(pid_t Pid, std::chrono::milliseconds Limit)
{
  const auto End = std::chrono::steady_clock::now() + Limit;
  while (std::chrono::steady_clock::now() < End) {
    siginfo_t Info{};
    if (::waitid(P_PID, static_cast<id_t>(Pid), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        Info.si_pid == Pid)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& Argv,
                             const std::filesystem::path& PortFile,
                             const std::filesystem::path& LogFile)
{
  std::vector<char*> Args;
  for (const std::string& A : Argv)
    Args.push_back(const_cast<char*>(A.c_str()));
  Args.push_back(nullptr);

  posix_spawnattr_t Attr;
  posix_spawnattr_init(&Attr);
  // The test may block the termination signals (the application takes them
  // in its loop); the server must not inherit that, or TERM would not end it.
  sigset_t None;
  sigemptyset(&None);
  sigset_t Default;
  sigemptyset(&Default);
  for (int Sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
    sigaddset(&Default, Sig);
  posix_spawnattr_setflags(&Attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&Attr, 0);
  posix_spawnattr_setsigmask(&Attr, &None);
  posix_spawnattr_setsigdefault(&Attr, &Default);
  posix_spawn_file_actions_t Files;
  posix_spawn_file_actions_init(&Files);
  posix_spawn_file_actions_addopen(&Files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Files, 1, LogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&Files, 1, 2);
  const int Rc = posix_spawn(&m_pid, Args[0], &Files, &Attr, Args.data(), environ);
  posix_spawn_file_actions_destroy(&Files);
  posix_spawnattr_destroy(&Attr);
  if (Rc != 0) {
    m_pid = -1;
    m_failure = "cannot start " + Argv[0];
    return;
  }

  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < End) {
    std::ifstream In(PortFile);
    int Port = 0;
    if (In >> Port && Port > 0) {
      m_port = Port;
      return;
    }
    int Status = 0;
    if (::waitpid(m_pid, &Status, WNOHANG) == m_pid) {
      m_pid = -1;
      m_failure = Argv[0] + " ended before it listened:\n" + tail(LogFile);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_failure = Argv[0] + " wrote no port in 10 s:\n" + tail(LogFile);
  stop();
}

ServerProcess::~ServerProcess()
{
  stop();
}

void ServerProcess::stop()
{
  if (m_pid <= 0)
    return;
  ::kill(-m_pid, SIGTERM);
  waitFor(m_pid, std::chrono::seconds(2));
  // Whatever is left in the group (dovecot's helpers, a stuck leader) goes too.
  ::kill(-m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

} // namespace lumivox::test
