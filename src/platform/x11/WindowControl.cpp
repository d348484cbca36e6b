/*
 * Finds windows of other programs on an X display and focuses, moves, shows, hides or types into
 * them. The constructor opens the connection that Xlib and libxdo share; without it the methods
 * return 0, empty or false. Searches list the windows near the root and filter them by process or
 * class, and the window ids they give are what the other methods take. Such a window can vanish
 * between two calls, so requests about it run inside an ErrorTrap, and actions that fail leave
 * their reason in m_error through fail. Keys go to whichever window has the focus, so sendKeys and
 * typeText call focus first.
 */
#include "platform/x11/WindowControl.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern "C" {
#include <xdo.h>
}

#include <chrono>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace lumivox::x11 {

namespace {

// One value for the whole process, because an Xlib error handler gets no context of its own. Each
// new ErrorTrap resets it, so an outer trap must be asked before an inner one is opened.
int g_trappedError = 0;

int trapError(Display*, XErrorEvent* Event)
{
  g_trappedError = Event->error_code;
  return 0;
}

// The windows of other programs come and go under us: an error about one of
// them is caught here instead of ending the program (Xlib's own handler
// exits). Only for the calls in its scope.
class ErrorTrap {
public:
  explicit ErrorTrap(Display* D) : m_display(D)
  {
    // Requests are answered later than they are made. This sync lets errors of earlier requests
    // reach the previous handler instead of being blamed on this scope.
    XSync(m_display, False);
    g_trappedError = 0;
    m_previous = XSetErrorHandler(trapError);
  }
  ~ErrorTrap()
  {
    // Errors of this scope must arrive while trapError is still installed; after the switch they
    // would go to the previous handler.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Waits for the server to process what was sent, so that an error still on its way is counted.
  // Once an error is seen, the answer stays true for the rest of the scope.
  bool failed()
  {
    XSync(m_display, False);
    return g_trappedError != 0;
  }

private:
  Display* m_display;
  XErrorHandler m_previous = nullptr;
};

xdo_t* xdoOf(void* X)
{
  return static_cast<xdo_t*>(X);
}

std::vector<std::string> splitBlanks(const std::string& Text)
{
  std::istringstream In(Text);
  std::vector<std::string> Parts;
  for (std::string P; In >> P;)
    Parts.push_back(P);
  return Parts;
}

// These names are no keysyms, so XStringToKeysym would not know them and they are accepted
// separately. The match is exact: ctrl passes, Ctrl does not.
bool isModifierName(const std::string& Name)
{
  for (const char* M : {"ctrl", "control", "alt", "shift", "super", "meta"})
    if (Name == M)
      return true;
  return false;
}

constexpr auto PollStep = std::chrono::milliseconds(50);
constexpr useconds_t KeyDelayUs = 12000;

} // namespace

WindowControl::WindowControl(const std::string& DisplayName)
{
  m_display = XOpenDisplay(DisplayName.empty() ? nullptr : DisplayName.c_str());
  if (!m_display) {
    m_error = "no X display to control other programs on (application control needs X11 or "
              "XWayland)";
    return;
  }
  int Ev = 0, Err = 0, Major = 0, Minor = 0;
  if (!XTestQueryExtension(m_display, &Ev, &Err, &Major, &Minor)) {
    m_error = "the X display has no XTest extension: keys cannot be sent";
    XCloseDisplay(m_display);
    m_display = nullptr;
    return;
  }
  // The final 0 tells libxdo not to close the display when it is freed, so closing it stays with
  // this class.
  m_xdo = xdo_new_with_opened_display(m_display, nullptr, 0);
  if (!m_xdo) {
    m_error = "libxdo could not be set up on the X display";
    XCloseDisplay(m_display);
    m_display = nullptr;
    return;
  }
  xdoOf(m_xdo)->quiet = 1;
}

WindowControl::~WindowControl()
{
  // libxdo still uses the display while it is being freed, so the display is closed after it.
  if (m_xdo)
    xdo_free(xdoOf(m_xdo));
  if (m_display)
    XCloseDisplay(m_display);
}

// Returns false so that a caller can record the reason and leave in one statement. A later success
// does not clear the reason.
bool WindowControl::fail(const std::string& Why)
{
  m_error = Why;
  return false;
}

// Gives 0 when the window is gone or does not state its process. Expects an open display, which
// the callers check.
int WindowControl::pidProperty(WindowId Window)
{
  // Read here, not through libxdo: its reader trips over a window that is
  // gone by the time its property is asked for.
  ErrorTrap Trap(m_display);
  Atom Type = 0;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  const int Got =
      XGetWindowProperty(m_display, Window, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1,
                         False, XA_CARDINAL, &Type, &Format, &Count, &After, &Data);
  int Pid = 0;
  // Xlib hands over 32-bit property items as unsigned long, even where that type has 64 bits,
  // hence the cast.
  if (Got == Success && !Trap.failed() && Data && Format == 32 && Count == 1)
    Pid = static_cast<int>(*reinterpret_cast<unsigned long*>(Data));
  if (Data)
    XFree(Data);
  return Pid;
}

// A positive Pid decides alone and Class is then ignored; otherwise Class is compared. Only
// windows that can be seen are returned, each top-level window before its children.
std::vector<WindowId> WindowControl::search(int Pid, const std::string& Class)
{
  std::vector<WindowId> Found;
  if (!connected())
    return Found;
  // The top-level windows are the root's children, or with a window
  // manager the children of its frames: two levels down is enough.
  std::vector<WindowId> Candidates;
  const auto childrenOf = [&](WindowId Parent) {
    std::vector<WindowId> Children;
    // The trap lives for one query, so a window that closes during the search costs only its own
    // children and not the rest of the list.
    ErrorTrap Trap(m_display);
    ::Window Root = 0, Up = 0;
    ::Window* List = nullptr;
    unsigned int Count = 0;
    if (XQueryTree(m_display, Parent, &Root, &Up, &List, &Count) && !Trap.failed())
      Children.assign(List, List + Count);
    if (List)
      XFree(List);
    return Children;
  };
  for (WindowId Top : childrenOf(DefaultRootWindow(m_display))) {
    Candidates.push_back(Top);
    for (WindowId Inner : childrenOf(Top))
      Candidates.push_back(Inner);
  }
  for (WindowId W : Candidates) {
    const bool Matches = Pid > 0 ? pidProperty(W) == Pid : classMatches(W, Class);
    if (Matches && visible(W))
      Found.push_back(W);
  }
  return Found;
}

// A window has an instance name and a class name; either may equal Class, with case counting. Both
// strings belong to us after the call and are freed even when nothing matches.
bool WindowControl::classMatches(WindowId Window, const std::string& Class)
{
  ErrorTrap Trap(m_display);
  XClassHint Hint{};
  bool Matches = false;
  if (XGetClassHint(m_display, Window, &Hint) && !Trap.failed())
    Matches =
        (Hint.res_name && Class == Hint.res_name) || (Hint.res_class && Class == Hint.res_class);
  if (Hint.res_name)
    XFree(Hint.res_name);
  if (Hint.res_class)
    XFree(Hint.res_class);
  return Matches;
}

// Searches at least once, even with a limit of 0, then about every 50 ms. Wait runs between the
// searches, and when it returns false the waiting ends early with 0, as it does when time runs
// out.
WindowId WindowControl::waitForWindow(int Pid, const std::string& Class, int LimitMs,
                                      const std::function<bool()>& Wait)
{
  if (!connected())
    return 0;
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
  for (;;) {
    const std::vector<WindowId> Found = search(Pid, Class);
    if (!Found.empty())
      return Found.front();
    if (std::chrono::steady_clock::now() >= Until || (Wait && !Wait()))
      return 0;
    std::this_thread::sleep_for(PollStep);
  }
}

WindowId WindowControl::findWindowOfProcess(int Pid, int LimitMs, const std::function<bool()>& Wait)
{
  // Without this check, a Pid of 0 would make search compare class names with an empty one.
  if (Pid <= 0)
    return 0;
  return waitForWindow(Pid, {}, LimitMs, Wait);
}

WindowId WindowControl::findWindowOfClass(const std::string& Class, int LimitMs,
                                          const std::function<bool()>& Wait)
{
  if (Class.empty())
    return 0;
  return waitForWindow(0, Class, LimitMs, Wait);
}

WindowId WindowControl::ownWindow()
{
  WindowId Best = 0;
  // Starting below zero lets a window whose geometry cannot be read, counted as area 0, still be
  // chosen when there is no other. Otherwise the largest wins: 800 by 600 is 480000 and beats 200
  // by 100 with 20000. On a tie the first one stays.
  long BestArea = -1;
  for (WindowId W : search(static_cast<int>(::getpid()), {})) {
    const auto G = geometry(W);
    const long Area = G ? static_cast<long>(G->W) * G->H : 0;
    if (Area > BestArea) {
      Best = W;
      BestArea = Area;
    }
  }
  return Best;
}

bool WindowControl::exists(WindowId Window)
{
  if (!connected() || !Window)
    return false;
  ErrorTrap Trap(m_display);
  XWindowAttributes A;
  return XGetWindowAttributes(m_display, Window, &A) != 0 && !Trap.failed();
}

// Stricter than exists: a window that is unmapped, or whose parent is, exists but is not viewable.
bool WindowControl::visible(WindowId Window)
{
  if (!connected() || !Window)
    return false;
  ErrorTrap Trap(m_display);
  XWindowAttributes A;
  if (!XGetWindowAttributes(m_display, Window, &A) || Trap.failed())
    return false;
  return A.map_state == IsViewable;
}

int WindowControl::processOf(WindowId Window)
{
  if (!connected() || !Window)
    return 0;
  return pidProperty(Window);
}

std::string WindowControl::name(WindowId Window)
{
  if (!connected() || !Window)
    return {};
  ErrorTrap Trap(m_display);
  Atom Type = 0;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  std::string Result;
  // The length counts 32-bit units, so 1024 reads up to 4096 bytes of title. The older WM_NAME is
  // asked only when this gives nothing.
  if (XGetWindowProperty(m_display, Window, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(m_display, "UTF8_STRING", False), &Type, &Format,
                         &Count, &After, &Data) == Success &&
      !Trap.failed() && Data && Format == 8)
    Result.assign(reinterpret_cast<char*>(Data), Count);
  if (Data)
    XFree(Data);
  if (Result.empty()) {
    char* Old = nullptr;
    // The trap remembers an error from the first read, so a window that was gone then yields an
    // empty name here too.
    if (XFetchName(m_display, Window, &Old) && !Trap.failed() && Old)
      Result = Old;
    if (Old)
      XFree(Old);
  }
  return Result;
}

std::string WindowControl::className(WindowId Window)
{
  if (!connected() || !Window)
    return {};
  ErrorTrap Trap(m_display);
  XClassHint Hint{};
  std::string Result;
  if (XGetClassHint(m_display, Window, &Hint) && !Trap.failed() && Hint.res_class)
    Result = Hint.res_class;
  if (Hint.res_name)
    XFree(Hint.res_name);
  if (Hint.res_class)
    XFree(Hint.res_class);
  return Result;
}

std::optional<WindowRect> WindowControl::geometry(WindowId Window)
{
  if (!connected() || !Window)
    return std::nullopt;
  ErrorTrap Trap(m_display);
  XWindowAttributes A;
  if (!XGetWindowAttributes(m_display, Window, &A) || Trap.failed())
    return std::nullopt;
  int X = 0, Y = 0;
  ::Window Child = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame.
  // Translating the window's own corner gives screen coordinates: at 4,24 inside a frame whose
  // origin is 100,50 the result is 104,74.
  XTranslateCoordinates(m_display, Window, DefaultRootWindow(m_display), 0, 0, &X, &Y, &Child);
  if (Trap.failed())
    return std::nullopt;
  return WindowRect{X, Y, A.width, A.height};
}

WindowId WindowControl::focused()
{
  if (!connected())
    return 0;
  ::Window W = 0;
  int Revert = 0;
  XGetInputFocus(m_display, &W, &Revert);
  // PointerRoot means that the focus follows the pointer and no window holds it, so it is reported
  // as 0; restoreFocus turns a 0 back into that state.
  return W == PointerRoot ? 0 : W;
}

// Sent to the root window with the substructure masks, which is how a window manager receives such
// requests; Window only names the one meant. Nothing is awaited, and callers hold the trap.
void WindowControl::clientMessage(WindowId Window, const char* Type, long A, long B, long C)
{
  // Asks the window manager, when there is one; without one nobody listens.
  XEvent E{};
  E.xclient.type = ClientMessage;
  E.xclient.window = Window;
  E.xclient.message_type = XInternAtom(m_display, Type, False);
  E.xclient.format = 32;
  E.xclient.data.l[0] = A;
  E.xclient.data.l[1] = B;
  E.xclient.data.l[2] = C;
  XSendEvent(m_display, DefaultRootWindow(m_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &E);
}

bool WindowControl::focus(WindowId Window)
{
  if (!connected())
    return fail(m_error);
  // X refuses the focus to a window that is not viewable, so this is checked first and gets a
  // clearer message.
  if (!visible(Window))
    return fail("the program's window is not shown");
  ErrorTrap Trap(m_display);
  clientMessage(Window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
  // Raising and focusing directly as well makes this work without a window manager to act on the
  // message.
  XRaiseWindow(m_display, Window);
  XSetInputFocus(m_display, Window, RevertToParent, CurrentTime);
  if (Trap.failed())
    return fail("the program's window cannot take the keyboard");
  return true;
}

// Meant for a window that focused returned earlier. If it has since closed or been hidden, the
// focus goes back to following the pointer; the trap covers one that closes just after the check.
void WindowControl::restoreFocus(WindowId Window)
{
  if (!connected())
    return;
  ErrorTrap Trap(m_display);
  if (Window && visible(Window))
    XSetInputFocus(m_display, Window, RevertToParent, CurrentTime);
  else
    XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
}

bool WindowControl::raise(WindowId Window)
{
  if (!connected() || !exists(Window))
    return fail("the window is gone");
  ErrorTrap Trap(m_display);
  XRaiseWindow(m_display, Window);
  return !Trap.failed() || fail("the window cannot be raised");
}

bool WindowControl::keepAbove(WindowId Window, bool OnTop)
{
  if (!connected() || !exists(Window))
    return fail("the window is gone");
  ErrorTrap Trap(m_display);
  const long Add = 1, Remove = 0;
  clientMessage(Window, "_NET_WM_STATE", OnTop ? Add : Remove,
                static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_ABOVE", False)), 0);
  // Without a window manager the state message has no effect, so raising at least brings the
  // window to the top now.
  if (OnTop)
    XRaiseWindow(m_display, Window);
  return !Trap.failed() || fail("the window cannot be kept above");
}

bool WindowControl::place(WindowId Window, const WindowRect& Where)
{
  if (!connected() || !exists(Window))
    return fail("the window is gone");
  // X rejects a size of zero, and a negative one would turn huge in the cast to unsigned: -1
  // becomes 4294967295.
  if (Where.W <= 0 || Where.H <= 0)
    return fail("a window cannot be placed with no size");
  ErrorTrap Trap(m_display);
  XMoveResizeWindow(m_display, Window, Where.X, Where.Y, static_cast<unsigned>(Where.W),
                    static_cast<unsigned>(Where.H));
  return !Trap.failed() || fail("the window cannot be placed");
}

bool WindowControl::setShown(WindowId Window, bool Shown)
{
  if (!connected() || !exists(Window))
    return fail("the window is gone");
  ErrorTrap Trap(m_display);
  if (Shown)
    XMapRaised(m_display, Window);
  else
    XUnmapWindow(m_display, Window);
  return !Trap.failed() || fail("the window cannot be shown or hidden");
}

// Chords are parted by blanks and keys within a chord by plus signs. For ctrl+s the plus is at 4,
// so ctrl is checked, then s from position 5. Bad, which may be null, receives the key that
// failed, or the whole chord when a key in it is empty.
bool WindowControl::validKeySequence(const std::string& Sequence, std::string* Bad)
{
  const std::vector<std::string> Chords = splitBlanks(Sequence);
  if (Chords.empty()) {
    if (Bad)
      *Bad = Sequence;
    return false;
  }
  for (const std::string& Chord : Chords) {
    std::size_t Start = 0;
    for (;;) {
      const std::size_t Plus = Chord.find('+', Start);
      const std::string Key = Chord.substr(Start, Plus == std::string::npos ? Plus : Plus - Start);
      // An empty key comes from a leading, trailing or doubled plus. ctrl++ is therefore refused,
      // and the plus key has to be written by its keysym name, as ctrl+plus.
      if (Key.empty() || (!isModifierName(Key) && XStringToKeysym(Key.c_str()) == NoSymbol)) {
        if (Bad)
          *Bad = Key.empty() ? Chord : Key;
        return false;
      }
      if (Plus == std::string::npos)
        break;
      Start = Plus + 1;
    }
  }
  return true;
}

bool WindowControl::sendKeys(WindowId Window, const std::string& Sequence)
{
  std::string Bad;
  // Checked before focus is called, so a mistyped sequence neither takes the keyboard from the
  // user nor sends its first chords.
  if (!validKeySequence(Sequence, &Bad))
    return fail("\"" + Bad + "\" is not a key");
  if (!focus(Window))
    return false;
  ErrorTrap Trap(m_display);
  // For CURRENTWINDOW libxdo sends real key input through XTest. With a window id it would send
  // synthetic events, which many programs ignore, so the focus set above decides who gets the
  // keys.
  for (const std::string& Chord : splitBlanks(Sequence))
    xdo_send_keysequence_window(xdoOf(m_xdo), CURRENTWINDOW, Chord.c_str(), KeyDelayUs);
  XFlush(m_display);
  return !Trap.failed() || fail("the keys could not be sent");
}

// The text is typed as characters, so plus signs and blanks in it have no special meaning as they
// do in sendKeys. When focus fails, its reason is kept and nothing is typed.
bool WindowControl::typeText(WindowId Window, const std::string& Text)
{
  if (!focus(Window))
    return false;
  ErrorTrap Trap(m_display);
  xdo_enter_text_window(xdoOf(m_xdo), CURRENTWINDOW, Text.c_str(), KeyDelayUs);
  XFlush(m_display);
  return !Trap.failed() || fail("the text could not be typed");
}

} // namespace lumivox::x11
