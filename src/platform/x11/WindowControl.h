#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace lumivox::x11 {

// An X window of another program (0 for none).
using WindowId = unsigned long;

struct WindowRect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const WindowRect&) const = default;
};

// The windows of other programs on the X display: found by their process or
// class, placed, raised, given the keyboard and typed into. Keys go through
// XTest as typed keys, so they reach the window that has the input focus;
// every call that types focuses its window first and types nothing when it
// cannot. A window that went away meanwhile makes a call fail, never the
// program. Works on X11 and XWayland; without a display every call fails.
class WindowControl {
public:
  // The display named (DISPLAY when empty).
  explicit WindowControl(const std::string& DisplayName = {});
  ~WindowControl();
  WindowControl(const WindowControl&) = delete;
  WindowControl& operator=(const WindowControl&) = delete;

  bool connected() const { return m_display != nullptr; }
  // Why the last call failed, for telling the user.
  const std::string& error() const { return m_error; }

  // The first shown top-level window of the process, looked for until one
  // shows, Wait says stop, or LimitMs has passed (0: one look). 0 for none.
  WindowId findWindowOfProcess(int Pid, int LimitMs, const std::function<bool()>& Wait = {});
  // The first shown top-level window whose class (either part of WM_CLASS)
  // is Class exactly, looked for in the same way.
  WindowId findWindowOfClass(const std::string& Class, int LimitMs,
                             const std::function<bool()>& Wait = {});
  // The largest shown top-level window of this process (our own window).
  WindowId ownWindow();

  bool exists(WindowId Window);
  bool visible(WindowId Window);
  int processOf(WindowId Window); // 0 when the window does not say
  std::string name(WindowId Window);
  std::string className(WindowId Window);
  std::optional<WindowRect> geometry(WindowId Window); // on the screen
  WindowId focused();

  // Raises the window and gives it the input focus.
  bool focus(WindowId Window);
  // Gives the input focus back to a window that had it before (0: to the
  // window under the pointer).
  void restoreFocus(WindowId Window);
  bool raise(WindowId Window);
  // Keeps the window above the others (a window manager that knows the
  // state keeps it there; without one it is raised).
  bool keepAbove(WindowId Window, bool OnTop);
  bool place(WindowId Window, const WindowRect& Where);
  // Maps the window (raised) or unmaps it; it keeps its place meanwhile.
  bool setShown(WindowId Window, bool Shown);

  // Presses key chords, blank-separated, each keys joined by "+":
  // "ctrl+s", "Return", "ctrl+shift+Left BackSpace". The names are X key
  // names with ctrl, alt, shift and super for the modifiers. A name that is
  // not a key fails the whole sequence before anything is typed.
  bool sendKeys(WindowId Window, const std::string& Sequence);
  // Types the text (UTF-8) as keys.
  bool typeText(WindowId Window, const std::string& Text);
  // True when every chord of the sequence names keys.
  static bool validKeySequence(const std::string& Sequence, std::string* Bad = nullptr);

private:
  std::vector<WindowId> search(int Pid, const std::string& Class);
  int pidProperty(WindowId Window);
  bool classMatches(WindowId Window, const std::string& Class);
  WindowId waitForWindow(int Pid, const std::string& Class, int LimitMs,
                         const std::function<bool()>& Wait);
  bool fail(const std::string& Why);
  void clientMessage(WindowId Window, const char* Type, long A, long B, long C);

  Display* m_display = nullptr;
  void* m_xdo = nullptr;
  std::string m_error;
};

} // namespace lumivox::x11
