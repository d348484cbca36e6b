/*
 * Runs a program against a private Xvfb server: it prepares a data folder, starts the server and
 * the program as child processes, feeds input through XTest and reads the root window back as
 * pixels. The constructor must have opened the display before a program is started, since the
 * display number goes into each child's environment. Input and grabs share the one connection in
 * m_display. Waiting is polling through waitFor, whether for a window, a still picture or an exit.
 * An exit status can be collected just once per child, so m_exit keeps the one of the session's
 * own program.
 */
#include "E2eSession.h"

#include "LoggedChild.h"

#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

// Last: Xlib defines words such as None and WaitStatus as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// POSIX leaves it to the program to declare environ itself.
extern char** environ;

namespace lumivox::e2e {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so setSetting also works when there is no
// Qw5.ini yet.
std::string readAll(const fs::path& P)
{
  std::ifstream In(P, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

void writeAll(const fs::path& P, const std::string& Bytes)
{
  std::ofstream Out(P, std::ios::binary | std::ios::trunc);
  Out << Bytes;
}

// The first folder in PATH order with an executable match wins; the fallback list is used when
// PATH is unset.
std::optional<std::string> findOnPath(const std::string& Name)
{
  const char* Path = std::getenv("PATH");
  std::stringstream Dirs(Path ? Path : "/usr/bin:/bin");
  std::string Dir;
  while (std::getline(Dirs, Dir, ':')) {
    const fs::path Candidate = fs::path(Dir) / Name;
    if (::access(Candidate.c_str(), X_OK) == 0)
      return Candidate.string();
  }
  return std::nullopt;
}

// The environment the program gets: ours, less what would lead it to
// another display or sound device, plus Extra.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& Set,
                                          const std::vector<std::string>& Unset = {})
{
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    const std::string Entry = *E;
    const std::string Name = Entry.substr(0, Entry.find('='));
    // Names in Set are dropped here and appended below, so each stands in the result once, with
    // the new value. A caller can still pass one of the fixed names, such as WAYLAND_DISPLAY,
    // through Set, because the filter does not touch what is appended.
    if (Set.count(Name) || Name == "SDL_VIDEODRIVER" || Name == "WAYLAND_DISPLAY" ||
        Name == "XAUTHORITY" || Name == "LUMIVOX_SCREENSHOT" ||
        std::find(Unset.begin(), Unset.end(), Name) != Unset.end())
      continue;
    Env.push_back(Entry);
  }
  for (const auto& [Name, Value] : Set)
    Env.push_back(Name + "=" + Value);
  return Env;
}

// Follows the shell's convention: a child ended by SIGTERM (15) gives 143. -1 stands for a status
// that is neither an exit nor a signal.
int exitCode(int WaitStatus)
{
  if (WIFEXITED(WaitStatus))
    return WEXITSTATUS(WaitStatus);
  if (WIFSIGNALED(WaitStatus))
    return 128 + WTERMSIG(WaitStatus);
  return -1;
}

} // namespace

// ---- Screen --------------------------------------------------------------------------

bool near(Rgb A, Rgb B, int Tolerance)
{
  // The bytes are widened to int before subtracting, so 10 - 200 is -190 and does not wrap. The
  // tolerance applies to each channel on its own and includes the limit itself.
  return std::abs(A.R - B.R) <= Tolerance && std::abs(A.G - B.G) <= Tolerance &&
         std::abs(A.B - B.B) <= Tolerance;
}

// The loops clip R to the screen, so a rectangle that starts at -5 is counted from 0, and one
// wholly outside gives 0. The right and bottom edges are exclusive.
int Screen::count(const Rect& R, const std::function<bool(Rgb)>& Match) const
{
  int N = 0;
  for (int Y = std::max(0, R.Y); Y < std::min(m_h, R.bottom()); ++Y)
    for (int X = std::max(0, R.X); X < std::min(m_w, R.right()); ++X)
      if (Match(at(X, Y)))
        ++N;
  return N;
}

int Screen::countColour(const Rect& R, Rgb C, int Tolerance) const
{
  return count(R, [&](Rgb P) { return near(P, C, Tolerance); });
}

// R is clipped to this screen's size and not to Other's, so Other must be at least as large within
// R: at() does no range check.
int Screen::differences(const Screen& Other, const Rect& R) const
{
  int N = 0;
  for (int Y = std::max(0, R.Y); Y < std::min(m_h, R.bottom()); ++Y)
    for (int X = std::max(0, R.X); X < std::min(m_w, R.right()); ++X)
      if (!(at(X, Y) == Other.at(X, Y)))
        ++N;
  return N;
}

Rgb Screen::dominant(const Rect& R) const
{
  std::map<std::uint32_t, int> Counts;
  for (int Y = std::max(0, R.Y); Y < std::min(m_h, R.bottom()); ++Y)
    for (int X = std::max(0, R.X); X < std::min(m_w, R.right()); ++X) {
      const Rgb P = at(X, Y);
      ++Counts[(std::uint32_t(P.R) << 16) | (std::uint32_t(P.G) << 8) | P.B];
    }
  // The map runs in ascending colour order and only a higher count replaces the best, so a tie
  // goes to the smaller packed value: between equal counts of 0xFF0000 and 0x0000FF, blue wins.
  // With no pixels in R the result is black.
  std::uint32_t Best = 0;
  int BestN = -1;
  for (const auto& [C, N] : Counts)
    if (N > BestN) {
      Best = C;
      BestN = N;
    }
  return {std::uint8_t(Best >> 16), std::uint8_t(Best >> 8), std::uint8_t(Best)};
}

void Screen::savePng(const fs::path& Path) const
{
  Image Out(m_w, m_h);
  std::uint32_t* D = Out.data();
  for (std::size_t I = 0; I < m_pixels.size(); ++I) {
    const Rgb P = m_pixels[I];
    // Packs each pixel as 0xFFRRGGBB: {16, 32, 48} becomes 0xFF102030.
    D[I] = 0xFF000000u | (std::uint32_t(P.R) << 16) | (std::uint32_t(P.G) << 8) | P.B;
  }
  Out.savePng(Path.string());
}

bool xvfbInstalled()
{
  return findOnPath("Xvfb").has_value();
}

bool waitFor(const std::function<bool()>& Condition, Ms Limit, Ms Step)
{
  const auto End = std::chrono::steady_clock::now() + Limit;
  for (;;) {
    // The condition comes before the deadline, so it is tested at least once even with a Limit of
    // zero, and once more after the last sleep. The call can therefore outlast Limit by one Step
    // plus the time the condition takes.
    if (Condition())
      return true;
    if (std::chrono::steady_clock::now() >= End)
      return false;
    std::this_thread::sleep_for(Step);
  }
}

GazeDialogPlace gazeDialogPlace()
{
  // On the 1280 x 1024 screen P is 341, Left 640 - 341 + 4 = 303 and Top 256 + 23 = 279. The
  // question is then 682 x 341 at (303, 279), and the answers start at y 620, with No at x 644.
  const int P = E2eSession::ScreenH / 3;
  // A sizeable form's frame: 4 pixels each side, 23 on top with its caption.
  const int Left = E2eSession::ScreenW / 2 - P + 4;
  const int Top = E2eSession::ScreenH / 2 / 2 + 23;
  return {{Left, Top, 2 * P, P},
          {Left, Top + P, P, P},
          {Left + P, Top + P, P, P},
          {Left, Top + P, 2 * P - 1, P}};
}

Rect gridCell(const Rect& Client, int Column, int Row)
{
  // Integer division leaves the remainder outside the grid: a client 1024 high has rows of 341,
  // and its last pixel line belongs to no cell.
  const int W = Client.W / 4;
  const int H = Client.H / 3;
  return {Client.X + Column * W, Client.Y + Row * H, W, H};
}

// ---- The session ---------------------------------------------------------------------

E2eSession::E2eSession() : m_data(m_dir / "data"), m_runtime(m_dir / "runtime")
{
  fs::create_directories(m_data);
  fs::create_directories(m_runtime);
  // The XDG base directory rules require the runtime folder to be accessible to its owner alone
  // (mode 0700).
  fs::permissions(m_runtime, fs::perms::owner_all, fs::perm_options::replace);
  prepareData();
  startXvfb();
}

E2eSession::~E2eSession()
{
  // The order matters: the programs end while their server still runs, and our connection closes
  // before Xvfb is stopped, because Xlib ends the whole process when it finds its connection
  // broken.
  for (pid_t P : m_others)
    end(P);
  // Once m_exit is set the child has been reaped and the system may give its number to another
  // process, so it must not be signalled again.
  if (m_pid > 0 && !m_exit)
    end(m_pid);
  if (m_display)
    XCloseDisplay(m_display);
  if (m_xvfb > 0)
    end(m_xvfb);
}

void E2eSession::prepareData()
{
  // The shipped layouts and settings, and the language folders the build
  // makes, as a prepared data folder holds them.
  const auto Options = fs::copy_options::recursive | fs::copy_options::skip_existing;
  // With skip_existing the first copy wins: where both trees hold the same file, the one from the
  // source tree stays.
  fs::copy(fs::path(LUMIVOX_SOURCE_DIR) / "data", m_data, Options);
  if (fs::exists(fs::path(LUMIVOX_BINARY_DIR) / "data"))
    fs::copy(fs::path(LUMIVOX_BINARY_DIR) / "data", m_data, Options);
}

// The ASSERT macros return from the function they stand in, which a constructor does not allow;
// hence a void function of its own. A failure here is recorded, but the constructor still runs to
// its end.
void E2eSession::startXvfb()
{
  const std::optional<std::string> Xvfb = findOnPath("Xvfb");
  if (!Xvfb)
    return;
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  // Xvfb picks a free display itself and writes its number on the pipe.
  const std::vector<std::string> Argv = {
      *Xvfb,       "-displayfd", std::to_string(Pipe[1]),
      "-screen",   "0",          std::to_string(ScreenW) + "x" + std::to_string(ScreenH) + "x24",
      "-nolisten", "tcp"};
  // Our copy of the write end is closed right after the spawn: if it stayed open, reading Pipe[0]
  // would never reach end of file when Xvfb dies without writing a number.
  m_xvfb = lumivox::test::spawnLogged(Argv, childEnvironment({}), {}, m_dir / "xvfb.log", Pipe[0]);
  ::close(Pipe[1]);
  ASSERT_GT(m_xvfb, 0) << "Xvfb did not start";
  const std::optional<std::string> Number = lumivox::test::displayNumberFrom(Pipe[0]);
  ASSERT_TRUE(Number) << "Xvfb gave no display: " << readAll(m_dir / "xvfb.log");
  // Must be set before display() is used, which builds the name from it: 5 gives ":5".
  m_displayNumber = std::stoi(*Number);
  m_display = XOpenDisplay(display().c_str());
  ASSERT_NE(m_display, nullptr) << "cannot open " << display();
  // The program's windows come and go while the screen is looked at: a
  // window gone between listing and asking is skipped, not the end of the
  // test process (Xlib's default handler exits).
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  int Ev = 0, Err = 0, Major = 0, Minor = 0;
  ASSERT_TRUE(XTestQueryExtension(m_display, &Ev, &Err, &Major, &Minor)) << "no XTest";
}

void E2eSession::writeSettings(const std::string& Text) const
{
  std::string Crlf;
  for (char C : Text) {
    // Only a bare line feed gets a carriage return, so text that already has CR LF passes
    // unchanged and mixed input comes out uniform.
    if (C == '\n' && (Crlf.empty() || Crlf.back() != '\r'))
      Crlf += '\r';
    Crlf += C;
  }
  writeAll(m_data / "Qw5.ini", Crlf);
}

void E2eSession::setSetting(const std::string& Section, const std::string& Key,
                            const std::string& Value) const
{
  std::istringstream In(readAll(m_data / "Qw5.ini"));
  std::vector<std::string> Lines;
  std::string Line;
  while (std::getline(In, Line)) {
    if (!Line.empty() && Line.back() == '\r')
      Line.pop_back();
    Lines.push_back(Line);
  }
  // Headers and keys are compared exactly, including case and blanks. If a header occurs twice the
  // last one counts, as the search does not stop at the first; Lines.size() means it was not
  // found.
  const std::string Header = "[" + Section + "]";
  std::size_t SectionAt = Lines.size();
  for (std::size_t I = 0; I < Lines.size(); ++I)
    if (Lines[I] == Header)
      SectionAt = I;
  if (SectionAt == Lines.size()) {
    Lines.push_back(Header);
    Lines.push_back(Key + "=" + Value);
  } else {
    std::size_t I = SectionAt + 1;
    bool Done = false;
    // The search ends at the next header, so the same key in a later section is left alone. The
    // "=" is part of the match: setting Time does not hit a line TimeOut=5. A key that is missing
    // goes directly below the header.
    for (; I < Lines.size() && !(Lines[I].size() > 0 && Lines[I][0] == '['); ++I)
      if (Lines[I].rfind(Key + "=", 0) == 0) {
        Lines[I] = Key + "=" + Value;
        Done = true;
        break;
      }
    if (!Done)
      Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(SectionAt + 1), Key + "=" + Value);
  }
  std::string Out;
  for (const std::string& L : Lines)
    Out += L + "\n";
  writeSettings(Out);
}

std::string E2eSession::readFile(const std::string& Name) const
{
  return readAll(m_data / Name);
}

pid_t E2eSession::spawn(Program Which, const std::map<std::string, std::string>& Extra,
                        const fs::path& Log)
{
  const std::string Exe = std::string(LUMIVOX_BINARY_DIR) +
                          (Which == Program::Qw5 ? "/src/qw5/Qw5" : "/src/tessaplan/Tessaplan");
  // These are defaults: entries in Extra replace those of the same name. The dummy audio driver
  // lets SDL run without a sound device.
  std::map<std::string, std::string> Set = {{"DISPLAY", display()},
                                            {"XDG_RUNTIME_DIR", m_runtime.string()},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"LUMIVOX_PROGRAM_DIR", m_data.string()}};
  for (const auto& [K, V] : Extra)
    Set[K] = V;
  return lumivox::test::spawnLogged({Exe}, childEnvironment(Set), m_data, Log);
}

void E2eSession::start(Program Which, const std::map<std::string, std::string>& Extra)
{
  // The previous program must have ended before this is called again: m_pid is overwritten, and
  // the destructor ends only the last one. Resetting m_exit keeps an old exit code from being
  // reported for the new process.
  m_pid = spawn(Which, Extra, m_dir / "program.log");
  m_exit.reset();
  ASSERT_GT(m_pid, 0) << "the program did not start";
}

void E2eSession::startCommand(const std::vector<std::string>& Argv, const fs::path& Folder,
                              const std::map<std::string, std::string>& Set,
                              const std::vector<std::string>& Unset)
{
  // Unlike spawn, this sets no LUMIVOX_PROGRAM_DIR, so an installed launcher is not pointed at the
  // session's data folder.
  std::map<std::string, std::string> All = {{"DISPLAY", display()},
                                            {"XDG_RUNTIME_DIR", m_runtime.string()},
                                            {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [K, V] : Set)
    All[K] = V;
  m_pid =
      lumivox::test::spawnLogged(Argv, childEnvironment(All, Unset), Folder, m_dir / "program.log");
  m_exit.reset();
  ASSERT_GT(m_pid, 0) << "the command did not start";
}

pid_t E2eSession::startAnother(Program Which, const std::map<std::string, std::string>& Extra)
{
  // Numbering starts at program2.log, since the first program writes program.log.
  const pid_t P =
      spawn(Which, Extra, m_dir / ("program" + std::to_string(m_others.size() + 2) + ".log"));
  if (P > 0)
    m_others.push_back(P);
  return P;
}

// Needs a started program. waitpid reaps the child when it finds it ended and can report it only
// once, so the code is stored for waitExit and the destructor.
bool E2eSession::running()
{
  if (m_exit)
    return false;
  int WaitStatus = 0;
  if (::waitpid(m_pid, &WaitStatus, WNOHANG) == m_pid) {
    m_exit = exitCode(WaitStatus);
    return false;
  }
  return true;
}

std::optional<int> E2eSession::waitExit(Ms Limit)
{
  if (m_exit)
    return m_exit;
  // On a timeout m_exit stays empty, so the caller may simply wait again.
  m_exit = waitExit(m_pid, Limit);
  return m_exit;
}

// Reaps the child, so it can succeed only once per process. For an id that is not an unreaped
// child of ours waitpid keeps failing, and the result is empty after the full Limit.
std::optional<int> E2eSession::waitExit(pid_t Pid, Ms Limit)
{
  std::optional<int> Code;
  waitFor(
      [&] {
        int WaitStatus = 0;
        if (::waitpid(Pid, &WaitStatus, WNOHANG) == Pid) {
          Code = exitCode(WaitStatus);
          return true;
        }
        return false;
      },
      Limit, 20ms);
  return Code;
}

void E2eSession::end(pid_t Pid)
{
  // kill takes 0 and negative numbers as groups of processes, -1 even as every process it may
  // signal, so the "not started" value must not get through.
  if (Pid <= 0)
    return;
  if (::kill(Pid, SIGTERM) != 0)
    return;
  if (!waitExit(Pid, 3s)) {
    ::kill(Pid, SIGKILL);
    // SIGKILL cannot be caught, but the child stays a zombie until it is waited for.
    waitExit(Pid, 5s);
  }
}

std::string E2eSession::programOutput() const
{
  return readAll(m_dir / "program.log");
}

void E2eSession::movePointer(int X, int Y)
{
  XTestFakeMotionEvent(m_display, 0, X, Y, CurrentTime);
  // Xlib buffers requests; XSync sends them and waits until the server has handled them. The
  // program may still have to react, so callers wait for the screen.
  XSync(m_display, False);
}

std::pair<int, int> E2eSession::pointer()
{
  Window Root = 0, Child = 0;
  int X = 0, Y = 0, Wx = 0, Wy = 0;
  unsigned Mask = 0;
  XQueryPointer(m_display, DefaultRootWindow(m_display), &Root, &Child, &X, &Y, &Wx, &Wy, &Mask);
  return {X, Y};
}

void E2eSession::click(int Button)
{
  XTestFakeButtonEvent(m_display, static_cast<unsigned>(Button), True, CurrentTime);
  // Without this the press could sit in Xlib's buffer during the sleep and reach the server
  // together with the release.
  XSync(m_display, False);
  std::this_thread::sleep_for(40ms); // a press as long as a finger's
  XTestFakeButtonEvent(m_display, static_cast<unsigned>(Button), False, CurrentTime);
  XSync(m_display, False);
}

void E2eSession::closeRequest()
{
  const Atom Delete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
  const Atom Protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
  Window Root = 0, Parent = 0, *Children = nullptr;
  unsigned Count = 0;
  if (!XQueryTree(m_display, DefaultRootWindow(m_display), &Root, &Parent, &Children, &Count))
    return;
  for (unsigned I = 0; I < Count; ++I) {
    Atom* Taken = nullptr;
    int N = 0;
    // Fails for a window that has no WM_PROTOCOLS property or is already gone; there is then
    // nothing to free.
    if (!XGetWMProtocols(m_display, Children[I], &Taken, &N))
      continue;
    if (std::find(Taken, Taken + N, Delete) != Taken + N) {
      XEvent E{};
      E.xclient.type = ClientMessage;
      E.xclient.window = Children[I];
      E.xclient.message_type = Protocols;
      E.xclient.format = 32;
      E.xclient.data.l[0] = static_cast<long>(Delete);
      E.xclient.data.l[1] = CurrentTime;
      // With an empty event mask the server delivers the event to the client that created the
      // window.
      XSendEvent(m_display, Children[I], False, NoEventMask, &E);
    }
    XFree(Taken);
  }
  if (Children)
    XFree(Children);
  XSync(m_display, False);
}

void E2eSession::key(const char* KeySymName)
{
  // Only the key itself is pressed, with no Shift: "A" and "a" lead to the same key. Use keyChord
  // with Shift_L for the shifted character.
  const KeyCode Code = XKeysymToKeycode(m_display, XStringToKeysym(KeySymName));
  XTestFakeKeyEvent(m_display, Code, True, CurrentTime);
  XSync(m_display, False);
  std::this_thread::sleep_for(30ms);
  XTestFakeKeyEvent(m_display, Code, False, CurrentTime);
  XSync(m_display, False);
}

void E2eSession::keyChord(const char* Modifier, const char* KeySymName)
{
  const KeyCode Mod = XKeysymToKeycode(m_display, XStringToKeysym(Modifier));
  XTestFakeKeyEvent(m_display, Mod, True, CurrentTime);
  XSync(m_display, False);
  // The modifier is held across the whole press and release of the key.
  key(KeySymName);
  XTestFakeKeyEvent(m_display, Mod, False, CurrentTime);
  XSync(m_display, False);
}

Screen E2eSession::grab()
{
  const Window Root = DefaultRootWindow(m_display);
  XImage* I = XGetImage(m_display, Root, 0, 0, ScreenW, ScreenH, AllPlanes, ZPixmap);
  // A failed grab gives an empty 0 x 0 screen, in which every count is 0.
  if (!I)
    return {};
  std::vector<Rgb> Pixels(static_cast<std::size_t>(ScreenW) * ScreenH);
  for (int Y = 0; Y < ScreenH; ++Y)
    for (int X = 0; X < ScreenW; ++X) {
      const unsigned long P = XGetPixel(I, X, Y);
      // The shifts rely on the red, green, blue byte order of the 24-bit screen: 0x123456 becomes
      // {0x12, 0x34, 0x56}.
      Pixels[static_cast<std::size_t>(Y) * ScreenW + X] = {std::uint8_t((P & I->red_mask) >> 16),
                                                           std::uint8_t((P & I->green_mask) >> 8),
                                                           std::uint8_t(P & I->blue_mask)};
    }
  XDestroyImage(I);
  return {ScreenW, ScreenH, std::move(Pixels)};
}

fs::path E2eSession::shot(const std::string& Name)
{
  // The running number keeps names apart within a session: two calls with "grid" give 1-grid.png
  // and 2-grid.png. It restarts with each session, so copies in the shared folder also carry the
  // test's name.
  const std::string File = std::to_string(++m_shots) + "-" + Name + ".png";
  const fs::path P = m_dir / File;
  const Screen S = grab();
  S.savePng(P);
  if (const char* Dir = std::getenv("LUMIVOX_E2E_SHOTS"); Dir && *Dir) {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string Test =
        Info ? std::string(Info->test_suite_name()) + "." + Info->name() : "e2e";
    fs::create_directories(Dir);
    fs::copy_file(P, fs::path(Dir) / (Test + "-" + File), fs::copy_options::overwrite_existing);
  }
  return P;
}

std::optional<Rect> E2eSession::waitMainWindow(Ms Limit)
{
  std::optional<Rect> Found;
  waitFor(
      [&] {
        const Window Root = DefaultRootWindow(m_display);
        Window R = 0, Parent = 0, *Children = nullptr;
        unsigned N = 0;
        if (!XQueryTree(m_display, Root, &R, &Parent, &Children, &N))
          return false;
        Rect Best;
        for (unsigned I = 0; I < N; ++I) {
          XWindowAttributes A;
          // Skips windows that vanished since the listing, unmapped ones, and InputOnly windows,
          // which have no pixels.
          if (!XGetWindowAttributes(m_display, Children[I], &A) || A.map_state != IsViewable ||
              A.c_class != InputOutput)
            continue;
          if (A.width * A.height > Best.W * Best.H)
            Best = {A.x, A.y, A.width, A.height};
        }
        if (Children)
          XFree(Children);
        // The largest window so far may be a small one shown first, so anything under 200 pixels
        // either way means: keep waiting.
        if (Best.W < 200 || Best.H < 200)
          return false;
        Found = Best;
        return true;
      },
      Limit);
  return Found;
}

bool E2eSession::waitStill(const Rect& R, Ms Limit, Ms Quiet)
{
  Screen Last = grab();
  return waitFor(
      [&] {
        // The pause belongs to the comparison, which is why waitFor gets a step of 0. Each round
        // compares with the grab just before it, so a change only restarts the quiet period.
        std::this_thread::sleep_for(Quiet);
        Screen Now = grab();
        const bool Still = Now.differences(Last, R) == 0;
        Last = std::move(Now);
        return Still;
      },
      Limit, 0ms);
}

bool E2eSession::waitScreen(const std::function<bool(const Screen&)>& Condition, Ms Limit, Ms Step)
{
  return waitFor([&] { return Condition(grab()); }, Limit, Step);
}

} // namespace lumivox::e2e
