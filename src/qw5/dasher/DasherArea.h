#pragma once
#include "platform/vcl/Strings.h"
#include "platform/x11/AccessibleMenus.h"
#include "platform/x11/WindowControl.h"
#include "qw5/area/EventOperations.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TTimer;

namespace lumivox::qw5 {

// What the Dasher events work on, handed by the main window.
struct DasherContext {
  std::function<AnsiString()> DasherPath; // the command line, as set
  // The Dasher panel on the screen, and whether it is shown.
  std::function<lumivox::x11::WindowRect()> PanelScreen;
  std::function<bool()> PanelShown;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Text, const WideString& Button)> ShowMessageButton;
  std::function<void()> MainWindowToFront;
  std::function<void()> PasteIntoEditor; // the clipboard at the editor's caret
  std::function<void(unsigned Ms)> Wait; // keeps the message loop running
  int& DasherProcess;                    // the process id; 0 when none runs
};

// The outside Dasher program, started from the DasherPath command line
// (split at blanks, quotes keep blanks; never through a shell), its window
// kept over the Dasher panel while the panel is shown and hidden while it
// is not, given its input and asked for its text.
class DasherArea : public EventOperations {
public:
  explicit DasherArea(DasherContext Context, std::string DisplayName = {});
  ~DasherArea() override;

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // Puts Dasher's window over the panel when the panel is shown, away when
  // it is not; called when the main window is arranged or moved.
  void follow();
  // Ends the Dasher this run started (stop, kill after a grace, reap).
  void end();
  lumivox::x11::WindowId DasherWindow() const { return m_window; }
  // How long a started Dasher may take to show its window.
  int WindowWaitMs = 15000;

private:
  bool load();
  bool takeText();
  bool startOrStop();
  bool cannotStart(const AnsiString& Why);
  lumivox::x11::WindowControl& windows();

  DasherContext m_context;
  std::string m_displayName;
  std::unique_ptr<lumivox::x11::WindowControl> m_windows;
  lumivox::x11::WindowId m_window = 0;
  std::optional<lumivox::x11::WindowRect> m_placed;
  bool m_shown = false;
  std::unique_ptr<TTimer> m_followTimer;
  // Dasher's own menus, looked up once a run of it: "Copy All" puts its
  // text on the clipboard where the key does not.
  lumivox::x11::AccessibleMenus m_menus;
  bool m_menusLooked = false;
};

// The command line as an argument vector: blanks separate, double quotes
// keep blanks inside an argument. Empty for a blank line or an open quote.
std::vector<std::string> splitCommandLine(const AnsiString& Line);

} // namespace lumivox::qw5
