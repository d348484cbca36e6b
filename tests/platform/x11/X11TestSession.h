#pragma once
// A display of its own for a test that controls other programs: a fresh
// Xvfb (it picks a free display), DISPLAY and XDG_RUNTIME_DIR pointed at it
// and a fresh folder for the test, both restored afterwards. The test
// program that stands in for a controlled program ("lumivox-test-editor")
// writes what it receives to log(). The session bus comes from the DBUS
// option of the test area; the accessibility bus is started by it on demand.
#include "TempDir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumivox::test {

class X11TestSession {
public:
  X11TestSession();
  ~X11TestSession();
  X11TestSession(const X11TestSession&) = delete;
  X11TestSession& operator=(const X11TestSession&) = delete;

  // Empty when the display is up; otherwise why not (the test skips).
  const std::string& problem() const { return m_problem; }
  const std::filesystem::path& folder() const { return m_dir.path(); }
  std::filesystem::path log() const { return m_dir / "editor.log"; }
  std::string logText() const;
  // Waits until the log holds Line (a whole line, or its start when it ends
  // in "*"), at most Limit.
  bool waitForLog(const std::string& Line,
                  std::chrono::milliseconds Limit = std::chrono::seconds(10)) const;

  // The test program.
  static std::string editorProgram();
  // "exit" or "nowindow" for the test program started from now on ("" the
  // normal one).
  static void setEditorMode(const std::string& Mode);

  // Owns the clipboard with Text from a program of its own until the
  // session ends; true once it holds it.
  bool offerClipboard(const std::string& Text);

private:
  TempDir m_dir;
  std::string m_problem;
  int m_xvfb = -1;
  int m_clipboard = -1;
  std::optional<std::string> m_oldDisplay, m_oldRuntime, m_oldLog;
};

bool waitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Limit);

} // namespace lumivox::test
