#include "X11TestSession.h"

#include "LoggedChild.h"
#include "platform/os/Process.h"

#include <cstdlib>
#include <fstream>
#include <optional>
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

// One runtime folder for the whole test process. The session bus starts the
// accessibility bus on demand with the environment the bus was given, and
// that bus keeps its socket there for the rest of the process: each case
// (one process under ctest) has its own, and the bus is told it before
// anything asks for the accessibility bus.
const fs::path& runtimeFolder()
{
  static const TempDir Folder;
  static const bool Told = [] {
    ::chmod(Folder.path().c_str(), 0700);
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
      return false;
    std::string Error;
    const int Pid = lumivox::startProcess(
        {"dbus-update-activation-environment", "XDG_RUNTIME_DIR=" + Folder.path().string()}, {},
        Error);
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Pid > 0 && !lumivox::processGone(Pid) && std::chrono::steady_clock::now() < Until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Pid > 0;
  }();
  (void)Told;
  return Folder.path();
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
  ::setenv("XDG_RUNTIME_DIR", runtimeFolder().c_str(), 1);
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
  // close-on-exec). No reset when the last client goes: a test opens and
  // closes its connections as it goes.
  std::string Error;
  m_xvfb = lumivox::startProcess({"/usr/bin/Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen",
                                  "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                 {}, Error);
  ::close(Pipe[1]);
  const std::optional<std::string> Number = lumivox::test::displayNumberFrom(Pipe[0]);
  if (!Number) {
    m_problem = "Xvfb gave no display " + Error;
    return;
  }
  ::setenv("DISPLAY", (":" + *Number).c_str(), 1);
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
  m_clipboard = lumivox::startProcess({fixtures() + "lumivox-test-clipboard", Text, Ready.string()},
                                      {}, Error);
  return m_clipboard > 0 && waitUntil([&] { return fs::exists(Ready); }, std::chrono::seconds(10));
}

} // namespace lumivox::test
