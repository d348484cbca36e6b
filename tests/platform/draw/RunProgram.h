#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace lumivox::test {

// This process's environment without the variables named, plus extra ones.
inline std::vector<std::string> environment(const std::vector<std::string>& drop = {},
                                            const std::vector<std::string>& add = {})
{
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const std::string& d : drop)
      dropped = dropped || d == name;
    if (!dropped)
      out.push_back(entry);
  }
  out.insert(out.end(), add.begin(), add.end());
  return out;
}

// The strings as posix_spawn takes them: pointers into them, then a null.
inline std::vector<char*> nullTerminated(const std::vector<std::string>& Strings)
{
  std::vector<char*> Out;
  for (const std::string& S : Strings)
    Out.push_back(const_cast<char*>(S.c_str()));
  Out.push_back(nullptr);
  return Out;
}

// Starts a program with an argument vector (found on PATH) without waiting
// for it; its standard error goes to errorFile when one is named. Ends it by
// its process id when it is still running at the end.
class Started {
public:
  Started(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::string& errorFile = {})
  {
    std::vector<char*> argv = nullTerminated(args);
    std::vector<char*> envp = nullTerminated(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
      m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  // Asked to end first, so that a server removes its lock and socket.
  ~Started()
  {
    if (!running())
      return;
    kill(m_pid, SIGTERM);
    if (waitExit(5'000) == -1 && running()) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t pid() const { return m_pid; }
  bool running()
  {
    if (m_pid <= 0 || m_reaped)
      return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
      return true;
    m_reaped = true;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  // Its exit status once it has ended within timeoutMs; -1 when it is still
  // running then, did not start, or was ended by a signal.
  int waitExit(int timeoutMs)
  {
    for (int waited = 0; running() && waited < timeoutMs; waited += 20)
      usleep(20'000);
    return running() ? -1 : m_status;
  }

private:
  pid_t m_pid = 0;
  bool m_reaped = false;
  int m_status = -1;
};

// Runs a program with an argument vector (found on PATH) and waits for it.
// Returns its exit status, or -1 when it could not start or did not exit;
// its standard output goes to output when given.
inline int run(const std::vector<std::string>& args, const std::vector<std::string>& env,
               std::string* output = nullptr)
{
  std::vector<char*> argv = nullTerminated(args);
  std::vector<char*> envp = nullTerminated(env);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    if (pipe(pipeFds) != 0)
      return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(pipeFds[1]);
    if (spawned == 0) {
      char buffer[4096];
      ssize_t n = 0;
      while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output->append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
  }
  if (spawned != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

} // namespace lumivox::test
