#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumivox::test {

// A server program a test starts on loopback: in its own process group, its
// output in a log file, its port read from the port file it writes once it
// listens. Going, it ends the group by its id (TERM, then KILL) and reaps it.
class ServerProcess {
public:
  // Waits at most 10 s for the port; started() says whether it came.
  ServerProcess(const std::vector<std::string>& argv, const std::filesystem::path& portFile,
                const std::filesystem::path& logFile);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool started() const { return m_port > 0; }
  int port() const { return m_port; }
  pid_t pid() const { return m_pid; }
  // What went wrong when it did not start, with the end of its log.
  const std::string& failure() const { return m_failure; }

private:
  void stop();

  pid_t m_pid = -1;
  int m_port = 0;
  std::string m_failure;
};

// Debian's own Python, where the test servers' modules are installed.
inline const char* systemPython()
{
  return "/usr/bin/python3";
}

} // namespace lumivox::test
