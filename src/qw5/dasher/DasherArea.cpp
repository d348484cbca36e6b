#include "qw5/dasher/DasherArea.h"

#include "platform/os/CodePage.h"
#include "platform/os/Process.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

namespace lumivox::qw5 {

namespace {
// Often enough that Dasher keeps up with a window dragged by hand.
constexpr int FollowMs = 250;
// The accessibility bus answers at once when it is there at all.
constexpr int MenuWaitMs = 1500;
// Long enough for Dasher to take the clipboard before we read it.
constexpr int ClipboardWaitMs = 300;
} // namespace

std::vector<std::string> splitCommandLine(const AnsiString& Line)
{
  std::vector<std::string> Argv;
  std::string Arg;
  bool InArg = false;
  bool Quoted = false;
  for (const char c : Line) {
    if (c == '"') {
      Quoted = !Quoted;
      InArg = true;
    } else if ((c == ' ' || c == '\t') && !Quoted) {
      if (InArg)
        Argv.push_back(Arg);
      Arg.clear();
      InArg = false;
    } else {
      Arg += c;
      InArg = true;
    }
  }
  if (Quoted)
    return {};
  if (InArg)
    Argv.push_back(Arg);
  return Argv;
}

DasherArea::DasherArea(DasherContext Context, std::string DisplayName)
    : m_context(std::move(Context)), m_displayName(std::move(DisplayName))
{
}

DasherArea::~DasherArea() = default;

lumivox::x11::WindowControl& DasherArea::windows()
{
  if (!m_windows)
    m_windows = std::make_unique<lumivox::x11::WindowControl>(m_displayName);
  return *m_windows;
}

bool DasherArea::perform(Tevent Event, const AnsiString&, int, int)
{
  switch (Event) {
  case eLOADDASHER:
    return load();
  case eDASHERTEXTTOLUMIVOX:
    return takeText();
  case eDASHERSTARTORSTOPINPUT:
    return startOrStop();
  case eDASHERSLOWER:
  case eDASHERFASTER:
    // Dasher on X has no speed slider we can reach; the speed is its own.
  case eDASHERINFOR:
  case eDASHERCLEAR:
    return true; // these succeed and do nothing
  default:
    return askNotImplemented();
  }
}

bool DasherArea::cannotStart(const AnsiString& Why)
{
  WideString Text = m_context.Translate(89, u"Can't find Dasher.");
  if (!Why.empty())
    Text += u"\n" + lumivox::fromUtf8(lumivox::ansiToUtf8(Why, lumivox::ansiCodePage()));
  m_context.ShowMessageButton(Text, m_context.Translate(94, u"OK"));
  return false;
}

bool DasherArea::load()
{
  if (m_window && windows().exists(m_window))
    return true; // loaded already
  // Dasher's window went (closed by hand): what is left of it goes too.
  end();
  const AnsiString Path = Trim(m_context.DasherPath());
  const std::vector<std::string> Argv = splitCommandLine(Path);
  if (Argv.empty())
    return cannotStart(Path.empty() ? AnsiString("No DasherPath is set.")
                                    : "\"" + Path + "\" is no command line.");
  if (!windows().connected())
    return cannotStart(windows().error());
  std::string Error;
  const int Pid = lumivox::startProcess(Argv, {}, Error);
  if (Pid <= 0)
    return cannotStart("\"" + Path + "\" cannot be started: " + Error);
  m_context.DasherProcess = Pid;
  std::optional<int> Ended;
  // Bounded: a Dasher that never shows a window must not hold the grid.
  const lumivox::x11::WindowId Found = windows().findWindowOfProcess(
      Pid, WindowWaitMs, [&] { return !(Ended = lumivox::processExitStatus(Pid)).has_value(); });
  if (!Found) {
    end();
    return cannotStart(Ended ? "\"" + Path + "\" ended (exit code " + std::to_string(*Ended) +
                                   ") without showing a window."
                             : "\"" + Path + "\" showed no window within " +
                                   std::to_string(WindowWaitMs / 1000) + " seconds.");
  }
  m_window = Found;
  m_shown = true;
  m_placed.reset();
  windows().keepAbove(m_window, true);
  follow();
  if (!m_followTimer) {
    m_followTimer = std::make_unique<TTimer>(nullptr);
    m_followTimer->SetInterval(FollowMs);
    m_followTimer->OnTimer = [this](TObject*) { follow(); };
  }
  m_followTimer->SetEnabled(true);
  if (m_context.MainWindowToFront)
    m_context.MainWindowToFront();
  return true;
}

void DasherArea::follow()
{
  if (!m_window)
    return;
  lumivox::x11::WindowControl& W = windows();
  if (!W.exists(m_window)) {
    // Closed by hand or ended: the next load starts it anew.
    end();
    return;
  }
  if (!m_context.PanelShown()) {
    if (m_shown)
      W.setShown(m_window, false);
    m_shown = false;
    return;
  }
  const lumivox::x11::WindowRect Where = m_context.PanelScreen();
  if (!m_shown) {
    W.setShown(m_window, true);
    W.keepAbove(m_window, true);
    m_shown = true;
    m_placed.reset();
  }
  if (m_placed != Where && W.place(m_window, Where))
    m_placed = Where;
}

bool DasherArea::takeText()
{
  if (m_window && windows().focus(m_window)) {
    // Dasher puts its text on the clipboard at F5; the Dasher of our
    // desktops does it from its menu instead.
    windows().sendKeys(m_window, "F5");
    if (!m_menusLooked) {
      m_menusLooked = true;
      m_menus.build(m_context.DasherProcess, {{".Edit.Copy All", "copyall"}}, MenuWaitMs);
    }
    m_context.Wait(m_menus.invoke("copyall") ? ClipboardWaitMs : 50);
  }
  if (m_context.MainWindowToFront)
    m_context.MainWindowToFront();
  m_context.PasteIntoEditor();
  return true;
}

bool DasherArea::startOrStop()
{
  // Dasher starts and stops at a click into its drawing area; the pointer
  // is the user's gaze and is not taken from them for it.
  if (m_context.MainWindowToFront)
    m_context.MainWindowToFront();
  return true;
}

void DasherArea::end()
{
  if (m_followTimer)
    m_followTimer->SetEnabled(false);
  if (m_context.DasherProcess > 0)
    lumivox::terminateProcess(m_context.DasherProcess);
  m_context.DasherProcess = 0;
  m_window = 0;
  m_shown = false;
  m_placed.reset();
  m_menus.clear();
  m_menusLooked = false;
}

} // namespace lumivox::qw5
