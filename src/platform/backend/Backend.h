#pragma once
#include "platform/vcl/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumivox {
class Clock;
}

namespace lumivox::backend {

enum class InputKind {
  PointerMove,  // x, y: the pointer is now there
  PointerLeave, // the pointer left the window (or the window went off the screen)
  ButtonDown,   // button, x, y; doubleClick for the second press of a double click
  ButtonUp,     // button, x, y
  KeyDown,      // key: a virtual-key code
  KeyUp,        // key
  Char,         // ch: the character a key typed, in the ANSI code page in force
  CloseRequest, // the user pressed the window's close box
};

enum class PointerButton { Left, Right, Middle };

// One piece of user input, in screen pixels.
struct InputEvent {
  InputKind kind = InputKind::PointerMove;
  int x = 0;
  int y = 0;
  PointerButton button = PointerButton::Left;
  bool doubleClick = false;
  std::uint16_t key = 0;
  char ch = 0;
};

// What the one window shows, composed by the layer above.
struct WindowPicture {
  TRect area;              // the window's client area on the screen
  bool borderless = false; // no frame of the window manager's
  std::string title;       // UTF-8
  // The size of area; the composer's own, which the window shows from
  // without copying it: it stays until the next picture, hideWindow or
  // forgetPicture.
  const Image* image = nullptr;
  // The window's pixels (in window coordinates) that differ from the last
  // picture shown; everything when whole (a new size or place, the first one).
  bool whole = true;
  std::vector<TRect> damage;
  // A lasting picture (the main form's or a modal one's) was just painted:
  // the one a screenshot run waits for.
  bool lasting = false;
};

// What the message loop needs of the machine: the screen, the user's input,
// waiting, and showing what was painted. The programs run on the SDL window,
// tests on the headless one.
class Backend {
public:
  virtual ~Backend() = default;

  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  // The next input in the order it came; false when none is waiting.
  virtual bool nextInput(InputEvent& event) = 0;
  // Nothing to do: wait until input comes or timeoutMs have passed (a negative
  // timeout waits for input). The headless backend lets the clock move on.
  virtual void waitForInput(Clock& clock, int timeoutMs) = 0;
  // Any thread may call this: a waitForInput in progress, or the next one,
  // returns at once (the loop has work from another thread).
  virtual void wake() {}

  // The pointer was moved from code; a real window moves the real pointer.
  virtual void warpPointer(int /*x*/, int /*y*/) {}
  virtual void setPointerVisible(bool /*visible*/) {}
  virtual void setPointerShape(int /*cursor*/) {}

  // Whether there is a window to show pictures on; only then does the layer
  // compose them (the headless screen has none).
  virtual bool showsWindow() const { return false; }
  // The window comes on the screen, or stays there, with this picture at
  // this place; screen coordinates of input are the window's moved by it.
  virtual void showWindow(const WindowPicture& /*picture*/) {}
  // No form is left on the screen.
  virtual void hideWindow() {}
  // The composer's last picture goes away; the window keeps what it shows.
  virtual void forgetPicture() {}
};

std::unique_ptr<Backend> makeHeadless(int width, int height);

} // namespace lumivox::backend
