#include "platform/backend/SdlBackend.h"

#include "platform/backend/Clipboard.h"

#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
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
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  std::vector<InputEvent> drain()
  {
    std::vector<InputEvent> out;
    InputEvent event;
    while (backend.nextInput(event))
      out.push_back(event);
    return out;
  }

  void pushKey(SDL_Keycode key, bool down = true)
  {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }

  void pushText(const char* utf8)
  {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }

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

}  // namespace

TEST_F(SdlBackendTest, KeysBecomeVirtualKeyCodes)
{
  struct Case {
    const char* what;
    SDL_Keycode key;
    WORD vk;
  };
  const Case cases[] = {
      {"letter", SDLK_a, 'A'},       {"digit", SDLK_7, '7'},
      {"F5", SDLK_F5, VK_F5},        {"left shift", SDLK_LSHIFT, VK_SHIFT},
      {"right ctrl", SDLK_RCTRL, VK_CONTROL}, {"alt", SDLK_LALT, VK_MENU},
      {"arrow", SDLK_DOWN, VK_DOWN}, {"page up", SDLK_PAGEUP, VK_PRIOR},
      {"delete", SDLK_DELETE, VK_DELETE}, {"keypad 3", SDLK_KP_3, VK_NUMPAD0 + 3},
      {"comma", SDLK_COMMA, VK_OEM_COMMA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pushKey(c.key);
    pushKey(c.key, false);
    std::vector<InputEvent> events = drain();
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
  const int previous = lumivox::ansiCodePage();
  struct Case {
    const char* what;
    int codePage;
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"Danish letter in 1252", lumivox::CP_LATIN1, "\xC3\xA6", "\xE6"},
      {"plain text", lumivox::CP_LATIN1, "ab", "ab"},
      {"kanji in Shift-JIS is two bytes", lumivox::CP_SHIFTJIS, "\xE6\x97\xA5", "\x93\xFA"},
      {"a character the code page lacks is dropped", lumivox::CP_LATIN1, "a\xE6\x97\xA5" "b", "ab"},
      {"a real question mark stays", lumivox::CP_LATIN1, "?", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::setAnsiCodePage(c.codePage);
    pushText(c.utf8);
    std::string typed;
    for (const InputEvent& e : drain()) {
      EXPECT_EQ(e.kind, InputKind::Char);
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
  app.runRound();

  ASSERT_EQ(backend.windowWidth(), 300);
  ASSERT_EQ(backend.windowHeight(), 200);
  EXPECT_EQ(backend.shownAt(15, 15), clRed);
  EXPECT_EQ(backend.shownAt(100, 100), clWhite);

  TForm* dialog = new TForm(&app);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(150, 110, 50, 40);  // screen position: window pixel (100, 50)
  dialog->SetColor(clBlue);
  dialog->Loaded();
  dialog->Show();
  app.runRound();
  EXPECT_EQ(backend.shownAt(110, 60), clBlue);
  dialog->Hide();
  EXPECT_EQ(backend.shownAt(110, 60), clWhite);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 20;
  SDL_PushEvent(&motion);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.clicks = 2;
  press.button.x = 10;
  press.button.y = 20;
  SDL_PushEvent(&press);
  std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputKind::PointerMove);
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
  EXPECT_EQ(events[0].kind, InputKind::CloseRequest);
  EXPECT_EQ(events[0].form, main);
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
  const std::string previous = lumivox::backend::clipboardText();
  lumivox::backend::setClipboardText("kept");
  EXPECT_EQ(lumivox::backend::clipboardText(), "kept");
  lumivox::backend::setClipboardText(previous);
}
