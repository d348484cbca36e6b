#pragma once
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <memory>

class TForm;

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
  CloseRequest, // form: the user pressed the form's close box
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
  TForm* form = nullptr;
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

  // The pointer was moved from code; a real window moves the real pointer.
  virtual void warpPointer(int /*x*/, int /*y*/) {}
  virtual void setPointerVisible(bool /*visible*/) {}
  virtual void setPointerShape(int /*cursor*/) {}

  // The repaint hook: the loop calls it once per round for each form on the
  // screen whose controls were invalidated (never while LockWindowUpdate
  // holds). A real window paints the form through TCanvas here.
  virtual void present(TForm& /*form*/) {}
  // A form came on the screen or left it (shown, hidden, minimised, freed).
  virtual void formShown(TForm& /*form*/) {}
  virtual void formHidden(TForm& /*form*/) {}
};

std::unique_ptr<Backend> makeHeadless(int width, int height);

}  // namespace lumivox::backend
