/*
 * Pushes hand-made SDL events into SDL's queue and checks the input events the window backend
 * makes of them; other tests put an application on the backend and read the pixels its window
 * shows. The fixture owns one backend per test, and drain() empties it, so the number of events is
 * checked as well as their content. Forms are shown first and painted by a round of the
 * application. The clipboard without a backend and the choice of the window's area are tested
 * without the fixture.
 */
#include "platform/backend/SdlBackend.h"

#include "platform/backend/Clipboard.h"

#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using lumivox::backend::InputEvent;
using lumivox::backend::InputKind;
using lumivox::backend::SdlBackend;

namespace {

// SDL's dummy video driver: a window without a display, as the tests run.
class SdlBackendTest : public ::testing::Test {
protected:
  // Runs before the first fixture, and so before a backend is built, which is when the driver must
  // be chosen. The final 0 keeps a driver already set in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  std::vector<InputEvent> drain()
  {
    std::vector<InputEvent> out;
    InputEvent event;
    // One pushed event may give more than one input event, so it reads until the backend has none
    // left.
    while (backend.nextInput(event))
      out.push_back(event);
    return out;
  }

  void pushKey(SDL_Keycode key, bool down = true)
  {
    // Zeroed, so only the type and the key code say anything: no modifiers and no repeat.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    // SDL copies the event into its queue, so a local one will do.
    SDL_PushEvent(&e);
  }

  void pushText(const char* utf8)
  {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One byte less than the field: the zeroed event then always keeps a terminating null, and
    // longer text is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }

  // Built anew for each test and destroyed after the test body, so it outlives the TApplication a
  // test makes on it.
  SdlBackend backend;
};

class Painted : public TGraphicControl {
public:
  explicit Painted(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  void Paint(TCanvas& Canvas) override
  {
    Canvas.Brush.Color = Color();
    Canvas.FillRect(ClientRect());
  }
};

// A white 300 x 200 main form at (50, 60) with a red swatch at (10, 10),
// shown and painted.
TForm* showMainWithSwatch(TApplication& app)
{
  TForm* main = nullptr;
  app.CreateForm(main);
  main->SetBorderStyle(bsNone);
  main->SetBounds(50, 60, 300, 200);
  main->SetColor(clWhite);
  main->Loaded();
  auto* swatch = new Painted(main);
  swatch->SetParent(main);
  swatch->SetBounds(10, 10, 20, 20);
  swatch->SetColor(clRed);
  main->Show();
  // The round does the painting; until then the pixel checks have nothing to read.
  app.runRound();
  return main;
}

} // namespace

TEST_F(SdlBackendTest, KeysBecomeVirtualKeyCodes)
{
  struct Case {
    const char* what;
    SDL_Keycode key;
    WORD vk;
  };
  // Letters and digits use their upper-case ASCII code as virtual key, though SDL's own code for a
  // letter is the lower-case one. Left and right modifiers share one code.
  const Case cases[] = {
      {"letter", SDLK_a, 'A'},
      {"digit", SDLK_7, '7'},
      {"F5", SDLK_F5, VK_F5},
      {"left shift", SDLK_LSHIFT, VK_SHIFT},
      {"right ctrl", SDLK_RCTRL, VK_CONTROL},
      {"alt", SDLK_LALT, VK_MENU},
      {"arrow", SDLK_DOWN, VK_DOWN},
      {"page up", SDLK_PAGEUP, VK_PRIOR},
      {"delete", SDLK_DELETE, VK_DELETE},
      {"keypad 3", SDLK_KP_3, VK_NUMPAD0 + 3},
      {"comma", SDLK_COMMA, VK_OEM_COMMA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pushKey(c.key);
    pushKey(c.key, false);
    std::vector<InputEvent> events = drain();
    // Just the press and the release: a letter key gives no Char, since its text comes as a
    // separate text event and would otherwise be typed twice.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::KeyDown);
    EXPECT_EQ(events[0].key, c.vk);
    EXPECT_EQ(events[1].kind, InputKind::KeyUp);
    EXPECT_EQ(events[1].key, c.vk);
  }
}

TEST_F(SdlBackendTest, EnterBackspaceTabAndEscapeAlsoTypeTheirCharacter)
{
  struct Case {
    SDL_Keycode key;
    WORD vk;
    char ch;
  };
  // SDL sends no text event for these keys, so the backend has to add the character itself, after
  // the key press.
  for (const Case& c : {Case{SDLK_RETURN, VK_RETURN, '\r'}, Case{SDLK_BACKSPACE, VK_BACK, '\b'},
                        Case{SDLK_TAB, VK_TAB, '\t'}, Case{SDLK_ESCAPE, VK_ESCAPE, 27}}) {
    SCOPED_TRACE(c.vk);
    pushKey(c.key);
    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, c.vk);
    EXPECT_EQ(events[1].kind, InputKind::Char);
    EXPECT_EQ(events[1].ch, c.ch);
  }
}

TEST_F(SdlBackendTest, TypedTextArrivesInTheAnsiCodePage)
{
  // The code page belongs to the process, so it is put back at the end for the tests that follow.
  const int previous = lumivox::ansiCodePage();
  struct Case {
    const char* what;
    int codePage;
    const char* utf8;
    std::string bytes;
  };
  // A character without a place in the code page must vanish and not turn into a question mark,
  // while a typed one stays. The literal before "b" is closed because b is a hex digit and would
  // be taken into the escape.
  const Case cases[] = {
      {"Danish letter in 1252", lumivox::CP_LATIN1, "\xC3\xA6", "\xE6"},
      {"plain text", lumivox::CP_LATIN1, "ab", "ab"},
      {"kanji in Shift-JIS is two bytes", lumivox::CP_SHIFTJIS, "\xE6\x97\xA5", "\x93\xFA"},
      {"a character the code page lacks is dropped", lumivox::CP_LATIN1,
       "a\xE6\x97\xA5"
       "b",
       "ab"},
      {"a real question mark stays", lumivox::CP_LATIN1, "?", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::setAnsiCodePage(c.codePage);
    pushText(c.utf8);
    std::string typed;
    for (const InputEvent& e : drain()) {
      EXPECT_EQ(e.kind, InputKind::Char);
      // Each event carries one byte, so the kanji arrives as two events, 93 and FA, joined again
      // here.
      typed += e.ch;
    }
    EXPECT_EQ(typed, c.bytes);
  }
  lumivox::setAnsiCodePage(previous);
}

TEST_F(SdlBackendTest, TheWindowShowsTheMainFormWithDialogsAboveAndMapsThePointer)
{
  lumivox::ManualClock clock;
  TApplication app(clock, backend);
  TForm* main = showMainWithSwatch(app);

  ASSERT_EQ(backend.windowWidth(), 300);
  ASSERT_EQ(backend.windowHeight(), 200);
  // The window shows the main form from its corner, so window pixel (15, 15) is form pixel (15,
  // 15), inside the swatch at 10 to 29.
  EXPECT_EQ(backend.shownAt(15, 15), clRed);
  EXPECT_EQ(backend.shownAt(100, 100), clWhite);

  TForm* dialog = new TForm(&app);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(150, 110, 50, 40); // screen position: window pixel (100, 50)
  dialog->SetColor(clBlue);
  dialog->Loaded();
  dialog->Show();
  app.runRound();
  EXPECT_EQ(backend.shownAt(110, 60), clBlue);
  dialog->Hide();
  // Read without another round: hiding alone must bring the main form back.
  EXPECT_EQ(backend.shownAt(110, 60), clWhite);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 20;
  SDL_PushEvent(&motion);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  // The click count is what makes this press a double click.
  press.button.clicks = 2;
  press.button.x = 10;
  press.button.y = 20;
  SDL_PushEvent(&press);
  std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputKind::PointerMove);
  // Window pixels become screen points by adding the main form's place: 10 + 50 = 60 and 20 + 60 =
  // 80.
  EXPECT_EQ(events[0].x, 60);
  EXPECT_EQ(events[0].y, 80);
  EXPECT_EQ(events[1].kind, InputKind::ButtonDown);
  EXPECT_EQ(events[1].button, lumivox::backend::PointerButton::Right);
  EXPECT_TRUE(events[1].doubleClick);

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  events = drain();
  ASSERT_EQ(events.size(), 1u);
  // The backend only reports the wish to close; the compositor's host tells which form is meant.
  EXPECT_EQ(events[0].kind, InputKind::CloseRequest);
  EXPECT_EQ(app.compositor().host(), main); // whose close box it is
}

TEST_F(SdlBackendTest, TheClipboardGoesThroughTheRunningWindowBackend)
{
  lumivox::backend::setClipboardText("Hello \xC3\xA6");
  EXPECT_EQ(backend.clipboardText(), "Hello \xC3\xA6");
  backend.setClipboardText("from the desktop");
  EXPECT_EQ(lumivox::backend::clipboardText(), "from the desktop");
}

TEST(Clipboard, WithoutAWindowBackendTheProcessKeepsTheText)
{
  // No backend here, so the text is process state and is restored afterwards.
  const std::string previous = lumivox::backend::clipboardText();
  lumivox::backend::setClipboardText("kept");
  EXPECT_EQ(lumivox::backend::clipboardText(), "kept");
  lumivox::backend::setClipboardText(previous);
}

TEST(SdlWindowArea, TheWindowCoversTheScreenWhileAFormReachesOutsideTheHost)
{
  const TRect host = Bounds(100, 100, 800, 600);
  struct Case {
    const char* what;
    std::vector<TRect> others;
    // Either the host or the whole screen, nothing between. The host ends at 900 and 700: a form
    // with the same bounds is inside, one starting at 99 is out, and the centred question is out
    // because it ends at 981 and 938.
    TRect area;
  } cases[] = {
      {"the host alone", {}, host},
      {"a dialog inside the host", {Bounds(300, 300, 200, 100)}, host},
      {"a dialog on the host's edge", {Bounds(100, 100, 800, 600)}, host},
      {"a dialog one pixel out", {Bounds(99, 300, 200, 100)}, Bounds(0, 0, 1280, 1024)},
      {"a screen-centred question", {Bounds(299, 256, 682, 682)}, Bounds(0, 0, 1280, 1024)},
      {"one of two out",
       {Bounds(300, 300, 10, 10), Bounds(1000, 900, 100, 100)},
       Bounds(0, 0, 1280, 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lumivox::windowArea(host, c.others, 1280, 1024), c.area);
  }
}

TEST_F(SdlBackendTest, ADialogOutsideTheMainFormIsShownWholeOnTheScreenWideWindow)
{
  lumivox::ManualClock clock;
  TApplication app(clock, backend);
  showMainWithSwatch(app);
  ASSERT_EQ(backend.windowWidth(), 300);

  TForm* dialog = new TForm(&app);
  dialog->SetBorderStyle(bsNone);
  // The main form ends at 50 + 300 = 350, so this dialog lies wholly beyond it and the window must
  // grow to the screen.
  dialog->SetBounds(400, 300, 200, 100); // beyond the main form's right edge
  dialog->SetColor(clBlue);
  dialog->Loaded();
  dialog->Show();
  app.runRound();
  const int screenW = backend.screenWidth();
  const int screenH = backend.screenHeight();
  EXPECT_EQ(backend.windowWidth(), screenW);
  EXPECT_EQ(backend.windowHeight(), screenH);
  // Every form at its screen place, the rest of the screen dark.
  EXPECT_EQ(backend.shownAt(65, 75), clRed);
  EXPECT_EQ(backend.shownAt(340, 250), clWhite);
  // The dialog's last pixel, 400 + 200 - 1 and 300 + 100 - 1; window and screen coordinates are
  // now the same.
  EXPECT_EQ(backend.shownAt(599, 399), clBlue);
  EXPECT_EQ(backend.shownAt(screenW - 1, screenH - 1), static_cast<TColor>(0x202020));
  EXPECT_EQ(backend.shownAt(10, 10), static_cast<TColor>(0x202020));

  // The pointer means the same screen point on the grown window.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 450;
  motion.motion.y = 320;
  SDL_PushEvent(&motion);
  std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].x, 450);
  EXPECT_EQ(events[0].y, 320);

  // With the dialog gone, the window is the main form's again.
  dialog->Hide();
  // The window shrinks within Hide(), without waiting for a round.
  EXPECT_EQ(backend.windowWidth(), 300);
  EXPECT_EQ(backend.windowHeight(), 200);
  EXPECT_EQ(backend.shownAt(15, 15), clRed);
  SDL_PushEvent(&motion);
  events = drain();
  ASSERT_EQ(events.size(), 1u);
  // The same event now counts from the main form again: 450 + 50 = 500 and 320 + 60 = 380. A point
  // beyond the 300-pixel window is not cut back to its edge.
  EXPECT_EQ(events[0].x, 500);
  EXPECT_EQ(events[0].y, 380);
}

TEST_F(SdlBackendTest, ThePointerLeavingOrTheWindowGoingOffTheScreenLeavesEveryControl)
{
  lumivox::ManualClock clock;
  TApplication app(clock, backend);
  TForm* main = nullptr;
  app.CreateForm(main);
  main->SetBorderStyle(bsNone);
  main->SetBounds(50, 60, 300, 200);
  main->Loaded();
  main->Show();
  app.runRound();
  // Drops whatever showing the window put in the queue, so that the counts below cover only the
  // pushed events.
  drain();
  for (Uint8 what : {SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    // Uint8 would print as a character, hence the cast.
    SCOPED_TRACE(static_cast<int>(what));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputKind::PointerLeave);
  }
  // Coming back in counts as a move to where it came in.
  SDL_Event enter{};
  enter.type = SDL_WINDOWEVENT;
  enter.window.event = SDL_WINDOWEVENT_ENTER;
  SDL_PushEvent(&enter);
  std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 1u);
  // Only the kind is checked, as the pushed event sets no position.
  EXPECT_EQ(events[0].kind, InputKind::PointerMove);
}
