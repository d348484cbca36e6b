#pragma once
// One run of a real program on its own virtual display: a fresh X server,
// data folder and runtime folder, the real pointer moved through XTest and
// the screen read back as pixels. Every process it starts it ends by its id.
#include "TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace lumivox::e2e {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  int right() const { return X + W; }
  int bottom() const { return Y + H; }
  int midX() const { return X + W / 2; }
  int midY() const { return Y + H / 2; }
  bool contains(int Px, int Py) const { return Px >= X && Px < X + W && Py >= Y && Py < Y + H; }
  Rect inset(int D) const { return {X + D, Y + D, W - 2 * D, H - 2 * D}; }
};

// The root window's pixels at one moment.
class Screen {
public:
  Screen() = default;
  Screen(int W, int H, std::vector<Rgb> Pixels) : m_w(W), m_h(H), m_pixels(std::move(Pixels)) {}
  int width() const { return m_w; }
  int height() const { return m_h; }
  Rgb at(int X, int Y) const { return m_pixels[static_cast<std::size_t>(Y) * m_w + X]; }
  // Pixels inside R (clipped to the screen) for which Match holds.
  int count(const Rect& R, const std::function<bool(Rgb)>& Match) const;
  int countColour(const Rect& R, Rgb C, int Tolerance = 24) const;
  // Pixels inside R that differ from the same pixels of Other.
  int differences(const Screen& Other, const Rect& R) const;
  // The colour most pixels inside R have.
  Rgb dominant(const Rect& R) const;
  void savePng(const std::filesystem::path& Path) const;

private:
  int m_w = 0, m_h = 0;
  std::vector<Rgb> m_pixels;
};

bool near(Rgb A, Rgb B, int Tolerance = 24);

// True when an X server for tests can be started here.
bool xvfbInstalled();

// Waits until Condition holds, checking every Step, at most Limit; true
// when it held.
bool waitFor(const std::function<bool()>& Condition, Ms Limit, Ms Step = 50ms);

enum class Program { Qw5, Tessaplan };

class E2eSession {
public:
  static constexpr int ScreenW = 1280;
  static constexpr int ScreenH = 1024;

  E2eSession();
  ~E2eSession();
  E2eSession(const E2eSession&) = delete;
  E2eSession& operator=(const E2eSession&) = delete;

  // The folder the program runs in and reads its settings from.
  const std::filesystem::path& data() const { return m_data; }
  const std::filesystem::path& runtime() const { return m_runtime; }
  std::string display() const { return ":" + std::to_string(m_displayNumber); }

  // Settings: Qw5.ini in the data folder, written in the program's own
  // line ends. setSetting changes one key, keeping the rest of the file.
  void writeSettings(const std::string& Text) const;
  void setSetting(const std::string& Section, const std::string& Key,
                  const std::string& Value) const;
  std::string readFile(const std::string& Name) const;

  // Starts the program as a child in the data folder. Extra holds NAME=VALUE
  // entries added to (or overriding) the environment.
  void start(Program Which = Program::Qw5, const std::map<std::string, std::string>& Extra = {});
  // Starts another process of the program beside the first one.
  pid_t startAnother(Program Which, const std::map<std::string, std::string>& Extra = {});
  // Starts a command of our own (an installed launcher) on this display in
  // Folder, with Set added to the environment and the names in Unset taken
  // out; it is the session's program from then on.
  void startCommand(const std::vector<std::string>& Argv, const std::filesystem::path& Folder,
                    const std::map<std::string, std::string>& Set,
                    const std::vector<std::string>& Unset = {});
  pid_t pid() const { return m_pid; }
  bool running();
  // The exit code once the child has exited within Limit (128+signal when
  // a signal ended it).
  std::optional<int> waitExit(Ms Limit);
  static std::optional<int> waitExit(pid_t Pid, Ms Limit);
  // SIGTERM, then SIGKILL after a bound; reaps the child.
  static void end(pid_t Pid);
  std::string programOutput() const;

  // The pointer, moved as a real device moves it.
  void movePointer(int X, int Y);
  std::pair<int, int> pointer();
  void click(int Button = 1);
  void key(const char* KeySymName);
  // What a window manager's close button sends: WM_DELETE_WINDOW to every
  // top-level window that takes it.
  void closeRequest();
  void keyChord(const char* Modifier, const char* KeySymName);

  Screen grab();
  // Saves a screenshot under the test's temporary folder (and, when
  // LUMIVOX_E2E_SHOTS names a folder, there too) for looking at a failure.
  std::filesystem::path shot(const std::string& Name);

  // The program's main window on the screen (outer rectangle of the largest
  // mapped top-level window of the program), once it shows.
  std::optional<Rect> waitMainWindow(Ms Limit = 20s);
  // Waits until the screen is still: two grabs Quiet apart show the same
  // pixels inside R.
  bool waitStill(const Rect& R, Ms Limit = 5s, Ms Quiet = 300ms);
  // Waits until Condition holds for a fresh grab.
  bool waitScreen(const std::function<bool(const Screen&)>& Condition, Ms Limit, Ms Step = 100ms);

private:
  void startXvfb();
  pid_t spawn(Program Which, const std::map<std::string, std::string>& Extra,
              const std::filesystem::path& Log);
  void prepareData();

  test::TempDir m_dir;
  std::filesystem::path m_data;
  std::filesystem::path m_runtime;
  pid_t m_xvfb = -1;
  int m_displayNumber = -1;
  Display* m_display = nullptr;
  pid_t m_pid = -1;
  std::optional<int> m_exit;
  std::vector<pid_t> m_others;
  int m_shots = 0;
};

// Where the program lays its gaze dialogs (the yes/no question and the
// message) on this session's screen: a third of the screen high each row,
// inside a framed form whose left is half the screen less a row and whose
// top is a quarter of the screen down.
struct GazeDialogPlace {
  Rect Question; // the question row, two rows wide
  Rect Yes, No;  // the yes/no question's answers
  Rect Answer;   // the message's one answer, under the whole question
};
GazeDialogPlace gazeDialogPlace();

// The cells of the main window's 4 x 3 grid: column c (0..3), row r (0..2)
// of the client area, in screen coordinates. Client is the client area.
Rect gridCell(const Rect& Client, int Column, int Row);

} // namespace lumivox::e2e
