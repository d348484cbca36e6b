#include "platform/backend/SdlBackend.h"

#include "platform/backend/Clipboard.h"

#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Exception.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Keys.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace lumivox::backend {
namespace {

WORD virtualKey(SDL_Keycode key)
{
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<WORD>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<WORD>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
  switch (key) {
  case SDLK_KP_0:
    return VK_NUMPAD0;
  case SDLK_BACKSPACE:
    return VK_BACK;
  case SDLK_TAB:
    return VK_TAB;
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    return VK_RETURN;
  case SDLK_ESCAPE:
    return VK_ESCAPE;
  case SDLK_SPACE:
    return VK_SPACE;
  case SDLK_LSHIFT:
  case SDLK_RSHIFT:
    return VK_SHIFT;
  case SDLK_LCTRL:
  case SDLK_RCTRL:
    return VK_CONTROL;
  case SDLK_LALT:
  case SDLK_RALT:
    return VK_MENU;
  case SDLK_LGUI:
    return VK_LWIN;
  case SDLK_RGUI:
    return VK_RWIN;
  case SDLK_APPLICATION:
    return VK_APPS;
  case SDLK_PAUSE:
    return VK_PAUSE;
  case SDLK_CAPSLOCK:
    return VK_CAPITAL;
  case SDLK_PAGEUP:
    return VK_PRIOR;
  case SDLK_PAGEDOWN:
    return VK_NEXT;
  case SDLK_END:
    return VK_END;
  case SDLK_HOME:
    return VK_HOME;
  case SDLK_LEFT:
    return VK_LEFT;
  case SDLK_UP:
    return VK_UP;
  case SDLK_RIGHT:
    return VK_RIGHT;
  case SDLK_DOWN:
    return VK_DOWN;
  case SDLK_PRINTSCREEN:
    return VK_SNAPSHOT;
  case SDLK_INSERT:
    return VK_INSERT;
  case SDLK_DELETE:
    return VK_DELETE;
  case SDLK_KP_MULTIPLY:
    return VK_MULTIPLY;
  case SDLK_KP_PLUS:
    return VK_ADD;
  case SDLK_KP_MINUS:
    return VK_SUBTRACT;
  case SDLK_KP_PERIOD:
    return VK_DECIMAL;
  case SDLK_KP_DIVIDE:
    return VK_DIVIDE;
  case SDLK_NUMLOCKCLEAR:
    return VK_NUMLOCK;
  case SDLK_SCROLLLOCK:
    return VK_SCROLL;
  case SDLK_SEMICOLON:
    return VK_OEM_1;
  case SDLK_EQUALS:
  case SDLK_PLUS:
    return VK_OEM_PLUS;
  case SDLK_COMMA:
    return VK_OEM_COMMA;
  case SDLK_MINUS:
    return VK_OEM_MINUS;
  case SDLK_PERIOD:
    return VK_OEM_PERIOD;
  case SDLK_SLASH:
    return VK_OEM_2;
  case SDLK_BACKQUOTE:
    return 0xC0; // VK_OEM_3
  case SDLK_LEFTBRACKET:
    return 0xDB; // VK_OEM_4
  case SDLK_BACKSLASH:
    return 0xDC; // VK_OEM_5
  case SDLK_RIGHTBRACKET:
    return 0xDD; // VK_OEM_6
  case SDLK_QUOTE:
    return 0xDE; // VK_OEM_7
  default:
    return 0;
  }
}

// Keys that type a control character on Windows but give SDL no text.
char typedControl(WORD vk)
{
  switch (vk) {
  case VK_RETURN:
    return '\r';
  case VK_BACK:
    return '\b';
  case VK_TAB:
    return '\t';
  case VK_ESCAPE:
    return 27;
  default:
    return 0;
  }
}

SDL_SystemCursor systemCursor(int cursor)
{
  switch (cursor) {
  case crCross:
    return SDL_SYSTEM_CURSOR_CROSSHAIR;
  case crIBeam:
    return SDL_SYSTEM_CURSOR_IBEAM;
  case crSizeNESW:
    return SDL_SYSTEM_CURSOR_SIZENESW;
  case crSizeNS:
    return SDL_SYSTEM_CURSOR_SIZENS;
  case crSizeNWSE:
    return SDL_SYSTEM_CURSOR_SIZENWSE;
  case crSizeWE:
    return SDL_SYSTEM_CURSOR_SIZEWE;
  case crSizeAll:
    return SDL_SYSTEM_CURSOR_SIZEALL;
  case crHourGlass:
    return SDL_SYSTEM_CURSOR_WAIT;
  case crAppStart:
    return SDL_SYSTEM_CURSOR_WAITARROW;
  case crNo:
  case crNoDrop:
    return SDL_SYSTEM_CURSOR_NO;
  case crHandPoint:
    return SDL_SYSTEM_CURSOR_HAND;
  default:
    return SDL_SYSTEM_CURSOR_ARROW;
  }
}

PointerButton pointerButton(Uint8 button)
{
  switch (button) {
  case SDL_BUTTON_RIGHT:
    return PointerButton::Right;
  case SDL_BUTTON_MIDDLE:
    return PointerButton::Middle;
  default:
    return PointerButton::Left;
  }
}

// The window backend that is running, if any: the clipboard goes through it.
SdlBackend* g_running = nullptr;
std::string g_processClipboard;

} // namespace

std::string clipboardText()
{
  return g_running ? g_running->clipboardText() : g_processClipboard;
}

void setClipboardText(const std::string& utf8)
{
  if (g_running)
    g_running->setClipboardText(utf8);
  else
    g_processClipboard = utf8;
}

struct SdlBackend::Impl {
  // The frame is composed in software: it goes to the window's own surface,
  // with no GL context, its threads and its memory.
  SDL_Window* window = nullptr;
  int shownWidth = 0;
  int shownHeight = 0;
  // What the window shows: the composer's picture, not a copy of it (it
  // stays until the next one comes or the composer takes it back).
  const Image* shown = nullptr;
  TPoint origin; // screen position of the window's client (0, 0)
  std::string title;
  std::deque<InputEvent> pending;
  std::map<int, SDL_Cursor*> cursors;
  int screenWidth = 1024;
  int screenHeight = 768;
  std::string screenshotPath;
  std::function<void()> screenshotTakenHook;
  bool screenshotTaken = false;
  bool captureNow = false;
  bool fullScreen = false;
  bool screenshotFailed = false;

  ~Impl()
  {
    for (auto& [shape, cursor] : cursors)
      SDL_FreeCursor(cursor);
    if (window)
      SDL_DestroyWindow(window);
  }

  void ensureWindow(const WindowPicture& picture)
  {
    const TRect& area = picture.area;
    const int w = std::max(area.Width(), 1);
    const int h = std::max(area.Height(), 1);
    // A form over the whole screen gets the whole screen, above the desktop's
    // panels: the gaze screen must not lose a row of buttons under a panel.
    const bool wholeScreen = area == Bounds(0, 0, screenWidth, screenHeight);
    const bool borderless = picture.borderless;
    if (window && area.TopLeft() != origin) {
      // Input already made was made on the window where it was.
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PollEvent(&e))
        translate(e);
    }
    if (!window) {
      Uint32 flags = SDL_WINDOW_SHOWN;
      if (borderless)
        flags |= SDL_WINDOW_BORDERLESS;
      title = picture.title;
      window = SDL_CreateWindow(title.c_str(), area.Left, area.Top, w, h, flags);
      if (!window)
        throw Exception(std::string("Unable to open a window: ") + SDL_GetError());
      if (!SDL_GetWindowSurface(window))
        throw Exception(std::string("Unable to draw in the window: ") + SDL_GetError());
    } else {
      if (fullScreen && !wholeScreen) {
        SDL_SetWindowFullscreen(window, 0);
        fullScreen = false;
      }
      SDL_SetWindowBordered(window, borderless ? SDL_FALSE : SDL_TRUE);
      int cw = 0;
      int ch = 0;
      SDL_GetWindowSize(window, &cw, &ch);
      // Placed and sized before it goes full screen, so that it covers the
      // screen also where no window manager makes it full screen. A window
      // that shrinks moves first and one that grows grows first: a pointer
      // resting where the window is before and after never finds itself
      // outside it in between, which would read as a glance away and back.
      const bool shrinks = w <= cw && h <= ch;
      if (shrinks && origin != area.TopLeft())
        SDL_SetWindowPosition(window, area.Left, area.Top);
      if (cw != w || ch != h)
        SDL_SetWindowSize(window, w, h);
      if (!shrinks && origin != area.TopLeft())
        SDL_SetWindowPosition(window, area.Left, area.Top);
      SDL_ShowWindow(window);
    }
    if (wholeScreen && !fullScreen) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      fullScreen = true;
    }
    origin = area.TopLeft();
    shownWidth = w;
    shownHeight = h;
  }

  void updateTitle(const std::string& wanted)
  {
    if (wanted != title && window) {
      title = wanted;
      SDL_SetWindowTitle(window, title.c_str());
    }
  }

  // The rectangles of what the window shows go onto its surface and to the
  // screen; none means all of it. A surface of another size than the picture
  // (the window manager resized the window) gets the part they share.
  SDL_Surface* lastSurface = nullptr;
  int lastWidth = 0;
  int lastHeight = 0;

  void show(const std::vector<TRect>* damage = nullptr)
  {
    if (!window)
      return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
      return;
    if (!shown || shown->empty()) {
      SDL_UpdateWindowSurface(window); // what the surface holds
      return;
    }
    const Image& picture = *shown;
    const TRect bounds =
        Bounds(0, 0, std::min(surface->w, picture.width()), std::min(surface->h, picture.height()));
    // The window's usual 32-bit layout takes the rows as they are (its
    // unused top byte may hold the alpha).
    const Uint32 format = surface->format->format;
    const bool sameLayout = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    // The surface holds the last picture sent, unless SDL made it anew (a
    // new size): of the damage only what differs from it goes to the
    // window. Without damage (an expose, a new picture) all of it goes.
    const bool kept = surface == lastSurface && surface->w == lastWidth && surface->h == lastHeight;
    lastSurface = surface;
    lastWidth = surface->w;
    lastHeight = surface->h;
    if (!kept)
      damage = nullptr;
    const bool compare = damage && sameLayout;
    std::vector<SDL_Rect> rects;
    auto copy = [&](const TRect& r) {
      const std::uint32_t* from = picture.data() + std::size_t(r.Top) * picture.width() + r.Left;
      auto* to = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(r.Top) * surface->pitch +
                 std::size_t(r.Left) * surface->format->BytesPerPixel;
      if (sameLayout) {
        for (int y = 0; y < r.Height(); ++y)
          std::memcpy(to + std::size_t(y) * surface->pitch, from + std::size_t(y) * picture.width(),
                      std::size_t(r.Width()) * 4);
      } else {
        SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_ARGB8888, from,
                          picture.strideBytes(), format, to, surface->pitch);
      }
      rects.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    };
    auto put = [&](const TRect& wanted) {
      const TRect r = IntersectRect(wanted, bounds);
      if (r.IsEmpty())
        return;
      if (!compare) {
        copy(r);
        return;
      }
      const auto* at = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(r.Top) * surface->pitch +
          std::size_t(r.Left) * 4);
      for (const TRect& band :
           changedBands(at, surface->pitch / 4,
                        picture.data() + std::size_t(r.Top) * picture.width() + r.Left,
                        picture.width(), r.Width(), r.Height()))
        copy(OffsetRect(band, r.Left, r.Top));
    };
    if (SDL_MUSTLOCK(surface))
      SDL_LockSurface(surface);
    if (damage)
      for (const TRect& r : *damage)
        put(r);
    else
      put(bounds);
    if (SDL_MUSTLOCK(surface))
      SDL_UnlockSurface(surface);
    if (captureNow) {
      captureNow = false;
      screenshotTaken = true;
      try {
        windowPicture().savePng(screenshotPath);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        screenshotFailed = true;
      }
    }
    if (!rects.empty())
      SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  }

  // What the window shows, read back from its surface at its real size.
  Image windowPicture()
  {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->w <= 0 || surface->h <= 0)
      throw Exception(std::string("Unable to read the window: ") + SDL_GetError());
    Image picture(surface->w, surface->h);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, picture.data(),
                          picture.strideBytes()) != 0)
      throw Exception(std::string("Unable to read the window: ") + SDL_GetError());
    // The window's own pixels carry no alpha: they are opaque.
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.data()[std::size_t(y) * picture.width() + x] |= 0xFF000000u;
    return picture;
  }

  InputEvent at(InputKind kind, int x, int y) const
  {
    InputEvent event;
    event.kind = kind;
    event.x = x + origin.X;
    event.y = y + origin.Y;
    return event;
  }

  // Turns one SDL event into layer input (none, one or several).
  void translate(const SDL_Event& e)
  {
    switch (e.type) {
    case SDL_MOUSEMOTION:
      pending.push_back(at(InputKind::PointerMove, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      InputEvent event =
          at(e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp,
             e.button.x, e.button.y);
      event.button = pointerButton(e.button.button);
      event.doubleClick = e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks == 2;
      pending.push_back(event);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      WORD vk = virtualKey(e.key.keysym.sym);
      if (!vk)
        break;
      InputEvent event;
      event.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
      event.key = vk;
      pending.push_back(event);
      char control = typedControl(vk);
      if (e.type == SDL_KEYDOWN && control) {
        InputEvent typed;
        typed.kind = InputKind::Char;
        typed.ch = control;
        pending.push_back(typed);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      WideString wide = fromUtf8(e.text.text);
      for (char16_t c : wide) {
        WideString one(1, c);
        AnsiString bytes = fromWide(one, ansiCodePage());
        if (bytes == "?" && c != u'?')
          continue; // the code page has no such character
        for (char b : bytes) {
          InputEvent typed;
          typed.kind = InputKind::Char;
          typed.ch = b;
          pending.push_back(typed);
        }
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        InputEvent close;
        close.kind = InputKind::CloseRequest;
        pending.push_back(close);
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        show();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE ||
                 e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                 e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        InputEvent leave;
        leave.kind = InputKind::PointerLeave;
        pending.push_back(leave);
      } else if (e.window.event == SDL_WINDOWEVENT_ENTER) {
        // Back in the window: where it came in counts at once, even before
        // the pointer moves on.
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        pending.push_back(at(InputKind::PointerMove, x, y));
      }
      break;
    case SDL_QUIT: {
      InputEvent close;
      close.kind = InputKind::CloseRequest;
      pending.push_back(close);
      break;
    }
    default:
      break;
    }
  }
};

SdlBackend::SdlBackend() : m_impl(std::make_unique<Impl>())
{
  // The termination signals are the message loop's (TerminationSignals): as
  // a quit event they would reach only the main form, which takes no input
  // while a dialog is open.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's surface plain, in the X server's memory: SDL would
  // otherwise back it with a GL texture, bringing the whole GL stack (a
  // software one under Xvfb) into every frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Exception(std::string("Unable to start the display: ") + SDL_GetError());
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
    m_impl->screenWidth = bounds.w;
    m_impl->screenHeight = bounds.h;
  }
  SDL_StartTextInput();
  g_running = this;
}

SdlBackend::~SdlBackend()
{
  if (g_running == this)
    g_running = nullptr;
  m_impl.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlBackend::screenWidth() const
{
  return m_impl->screenWidth;
}

int SdlBackend::screenHeight() const
{
  return m_impl->screenHeight;
}

bool SdlBackend::nextInput(InputEvent& event)
{
  SDL_Event e;
  while (m_impl->pending.empty() && SDL_PollEvent(&e))
    m_impl->translate(e);
  if (m_impl->pending.empty())
    return false;
  event = m_impl->pending.front();
  m_impl->pending.pop_front();
  return true;
}

void SdlBackend::waitForInput(Clock&, int timeoutMs)
{
  if (!m_impl->pending.empty())
    return;
  if (timeoutMs < 0)
    SDL_WaitEvent(nullptr);
  else if (timeoutMs > 0)
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void SdlBackend::wake()
{
  // SDL's queue is safe from any thread; the event itself means nothing and
  // is dropped when read, but it ends the wait.
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

void SdlBackend::warpPointer(int x, int y)
{
  if (m_impl->window)
    SDL_WarpMouseInWindow(m_impl->window, x - m_impl->origin.X, y - m_impl->origin.Y);
}

void SdlBackend::setPointerVisible(bool visible)
{
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::setPointerShape(int cursor)
{
  auto& slot = m_impl->cursors[cursor];
  if (!slot)
    slot = SDL_CreateSystemCursor(systemCursor(cursor));
  if (slot)
    SDL_SetCursor(slot);
}

void SdlBackend::showWindow(const WindowPicture& picture)
{
  Impl& impl = *m_impl;
  impl.ensureWindow(picture);
  impl.updateTitle(picture.title);
  impl.captureNow = picture.lasting && !impl.screenshotPath.empty() && !impl.screenshotTaken;
  const Image& image = *picture.image;
  const bool whole = picture.whole || !impl.shown || impl.shown->width() != image.width() ||
                     impl.shown->height() != image.height();
  impl.shown = &image;
  impl.show(whole ? nullptr : &picture.damage);
  if (impl.screenshotTaken && impl.screenshotTakenHook)
    impl.screenshotTakenHook();
}

void SdlBackend::hideWindow()
{
  m_impl->shown = nullptr;
  if (m_impl->window)
    SDL_HideWindow(m_impl->window);
}

void SdlBackend::forgetPicture()
{
  m_impl->shown = nullptr;
}

std::string SdlBackend::videoDriver() const
{
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

std::string SdlBackend::clipboardText() const
{
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlBackend::setClipboardText(const std::string& utf8)
{
  SDL_SetClipboardText(utf8.c_str());
  // The claim on the desktop's clipboard goes out now, not at the next
  // round: another program asked to paste at once must find it ours.
  SDL_PumpEvents();
}

void SdlBackend::screenshotAfterFirstPaint(std::string path, std::function<void()> taken)
{
  m_impl->screenshotPath = std::move(path);
  m_impl->screenshotTakenHook = std::move(taken);
}

bool SdlBackend::screenshotFailed() const
{
  return m_impl->screenshotFailed;
}

int SdlBackend::windowWidth() const
{
  return m_impl->window ? m_impl->shownWidth : 0;
}

int SdlBackend::windowHeight() const
{
  return m_impl->window ? m_impl->shownHeight : 0;
}

TColor SdlBackend::shownAt(int x, int y) const
{
  SDL_Surface* surface = m_impl->window ? SDL_GetWindowSurface(m_impl->window) : nullptr;
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
    return clNone;
  const auto* row =
      static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch;
  Uint32 pixel = 0;
  std::memcpy(&pixel, row + std::size_t(x) * surface->format->BytesPerPixel,
              std::min<std::size_t>(sizeof pixel, surface->format->BytesPerPixel));
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

std::unique_ptr<SdlBackend> makeSdl()
{
  return std::make_unique<SdlBackend>();
}

bool displayAvailable()
{
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace lumivox::backend
