#include "X11TestSession.h"

#include "platform/os/Process.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lumivox::test {

namespace {

std::optional<std::string> envOf(const char* Name)
{
  const char* V = std::getenv(Name);
  return V ? std::optional<std::string>(V) : std::nullopt;
}

void putBack(const char* Name, const std::optional<std::string>& Value)
{
  if (Value)
    ::setenv(Name, Value->c_str(), 1);
  else
    ::unsetenv(Name);
}

std::string fixtures()
{
  return std::string(LUMIVOX_SOURCE_DIR) + "/tests/platform/x11/fixtures/";
}

} // namespace

bool waitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Limit)
{
  const auto Until = std::chrono::steady_clock::now() + Limit;
  for (;;) {
    if (Condition())
      return true;
    if (std::chrono::steady_clock::now() >= Until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

X11TestSession::X11TestSession()
{
  m_oldDisplay = envOf("DISPLAY");
  m_oldRuntime = envOf("XDG_RUNTIME_DIR");
  m_oldLog = envOf("LUMIVOX_TEST_EDITOR_LOG");
  const fs::path Runtime = m_dir / "runtime";
  fs::create_directory(Runtime);
  ::chmod(Runtime.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
  ::setenv("LUMIVOX_TEST_EDITOR_LOG", log().c_str(), 1);
  ::unsetenv("LUMIVOX_TEST_EDITOR_MODE");
  if (::access("/usr/bin/Xvfb", X_OK) != 0) {
    m_problem = "Xvfb is not installed";
    return;
  }
  int Pipe[2];
  if (::pipe(Pipe) != 0) {
    m_problem = "no pipe";
    return;
  }
  // Xvfb writes the display it took on the pipe; its end of the pipe is
  // the one it inherits (startProcess keeps descriptors without
  // close-on-exec).
  std::string Error;
  m_xvfb = lumivox::startProcess({"/usr/bin/Xvfb", "-displayfd", std::to_string(Pipe[1]),
                                  "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                 {}, Error);
  ::close(Pipe[1]);
  std::string Number;
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m_xvfb > 0 && Number.find('\n') == std::string::npos &&
         std::chrono::steady_clock::now() < Until) {
    pollfd P{Pipe[0], POLLIN, 0};
    if (::poll(&P, 1, 200) <= 0)
      continue;
    char Buf[32];
    const ssize_t N = ::read(Pipe[0], Buf, sizeof Buf);
    if (N <= 0)
      break;
    Number.append(Buf, static_cast<std::size_t>(N));
  }
  ::close(Pipe[0]);
  if (Number.find('\n') == std::string::npos) {
    m_problem = "Xvfb gave no display " + Error;
    return;
  }
  ::setenv("DISPLAY", (":" + Number.substr(0, Number.find('\n'))).c_str(), 1);
}

X11TestSession::~X11TestSession()
{
  lumivox::terminateProcess(m_clipboard);
  lumivox::terminateProcess(m_xvfb);
  putBack("DISPLAY", m_oldDisplay);
  putBack("XDG_RUNTIME_DIR", m_oldRuntime);
  putBack("LUMIVOX_TEST_EDITOR_LOG", m_oldLog);
  ::unsetenv("LUMIVOX_TEST_EDITOR_MODE");
}

std::string X11TestSession::logText() const
{
  std::ifstream In(log());
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

bool X11TestSession::waitForLog(const std::string& Line, std::chrono::milliseconds Limit) const
{
  const bool Prefix = !Line.empty() && Line.back() == '*';
  const std::string Want = Prefix ? Line.substr(0, Line.size() - 1) : Line;
  return waitUntil(
      [&] {
        std::istringstream In(logText());
        for (std::string L; std::getline(In, L);)
          if (Prefix ? L.rfind(Want, 0) == 0 : L == Want)
            return true;
        return false;
      },
      Limit);
}

std::string X11TestSession::editorProgram()
{
  return fixtures() + "lumivox-test-editor";
}

void X11TestSession::setEditorMode(const std::string& Mode)
{
  if (Mode.empty())
    ::unsetenv("LUMIVOX_TEST_EDITOR_MODE");
  else
    ::setenv("LUMIVOX_TEST_EDITOR_MODE", Mode.c_str(), 1);
}

bool X11TestSession::offerClipboard(const std::string& Text)
{
  lumivox::terminateProcess(m_clipboard);
  const fs::path Ready = m_dir / "clipboard.ready";
  fs::remove(Ready);
  std::string Error;
  m_clipboard = lumivox::startProcess(
      {fixtures() + "lumivox-test-clipboard", Text, Ready.string()}, {}, Error);
  return m_clipboard > 0 && waitUntil([&] { return fs::exists(Ready); }, std::chrono::seconds(10));
}

} // namespace lumivox::test
