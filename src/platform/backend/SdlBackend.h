#pragma once
#include "platform/backend/Backend.h"

#include <functional>
#include <memory>
#include <string>

namespace lumivox::backend {

// The programs' backend: one real window, showing the pictures the layer
// composes where the layer places them (the whole screen is made full
// screen, above the desktop's panels). Screen coordinates are the window's
// client coordinates moved by the window's place on the screen, so the
// layer's pointer and form positions mean the same on the window as on the
// headless screen, wherever the window is.
//
// Input: pointer moves and buttons; keys as Windows virtual-key codes (the
// shift keys as VK_SHIFT, VK_CONTROL, VK_MENU, so the loop keeps the shift
// state); typed text as characters in the ANSI code page in force (two Char
// events for a double-byte character; characters the code page lacks are
// dropped); Enter, Backspace, Tab and Escape also type their control
// character, as Windows does; the close box is a close request.
class SdlBackend : public Backend {
public:
  // Starts SDL's video; throws Exception with SDL's reason when it cannot.
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  int screenWidth() const override;
  int screenHeight() const override;

  bool nextInput(InputEvent& event) override;
  void waitForInput(Clock& clock, int timeoutMs) override;
  void wake() override;

  void warpPointer(int x, int y) override;
  void setPointerVisible(bool visible) override;
  void setPointerShape(int cursor) override;

  bool showsWindow() const override { return true; }
  void showWindow(const WindowPicture& picture) override;
  void hideWindow() override;
  void forgetPicture() override;

  // The name of the video driver SDL opened ("x11", "wayland", "dummy" ...).
  std::string videoDriver() const;

  // The system clipboard, as UTF-8 text.
  std::string clipboardText() const;
  void setClipboardText(const std::string& utf8);

  // The first lasting picture shown is written to path, and taken is called
  // (the programs end the application there; they take the path from
  // LUMIVOX_SCREENSHOT). screenshotFailed() says whether writing failed.
  void screenshotAfterFirstPaint(std::string path, std::function<void()> taken);
  bool screenshotFailed() const;

  // The window's pixels as last shown (for tests on the dummy video driver).
  int windowWidth() const;
  int windowHeight() const;
  TColor shownAt(int x, int y) const;

  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

std::unique_ptr<SdlBackend> makeSdl();

// Whether a graphical display is there for a real window (DISPLAY or
// WAYLAND_DISPLAY set).
bool displayAvailable();

} // namespace lumivox::backend
