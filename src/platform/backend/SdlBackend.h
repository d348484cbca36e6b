#pragma once
#include "platform/backend/Backend.h"

#include <memory>
#include <string>
#include <vector>

namespace lumivox::backend {

// The programs' backend: one real window. It shows the host form (the main
// form, or while that is off the screen the topmost form on it) and draws the
// other forms on the screen above it at their places, so modal dialogs appear
// over the main window. While a form on the screen reaches outside the host's
// client area (a dialog centred on a screen larger than the main window), the
// window covers the whole screen and shows every form at its place, with its
// frame, on a plain dark ground; once no such form is left it goes back to
// the host's place and size. One window we compose ourselves can never be
// hidden behind another by a window manager, as a dialog window of its own
// could behind a full-screen gaze window. Screen coordinates are the window's
// client coordinates moved by the window's place on the screen, so the
// layer's pointer and form positions mean the same on the window as on the
// headless screen, wherever the window is.
//
// Input: pointer moves and buttons; keys as Windows virtual-key codes (the
// shift keys as VK_SHIFT, VK_CONTROL, VK_MENU, so the loop keeps the shift
// state); typed text as characters in the ANSI code page in force (two Char
// events for a double-byte character; characters the code page lacks are
// dropped); Enter, Backspace, Tab and Escape also type their control
// character, as Windows does; the close box asks the host form to close.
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

  void warpPointer(int x, int y) override;
  void setPointerVisible(bool visible) override;
  void setPointerShape(int cursor) override;

  void present(TForm& form) override;
  void formShown(TForm& form) override;
  void formHidden(TForm& form) override;

  // The name of the video driver SDL opened ("x11", "wayland", "dummy" ...).
  std::string videoDriver() const;

  // The system clipboard, as UTF-8 text.
  std::string clipboardText() const;
  void setClipboardText(const std::string& utf8);

  // After the first paint of the host form, when that is the main form or a
  // modal one, its picture is written to path and the application is told
  // to end (the programs take the path from
  // LUMIVOX_SCREENSHOT). screenshotFailed() says whether writing failed.
  void screenshotAfterFirstPaint(std::string path);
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

// Where the one window lies: the host's client area, or the whole screen when
// any of the other forms' outer bounds reach outside that area.
TRect windowArea(const TRect& hostClient, const std::vector<TRect>& otherForms, int screenWidth,
                 int screenHeight);

// Whether a graphical display is there for a real window (DISPLAY or
// WAYLAND_DISPLAY set).
bool displayAvailable();

}  // namespace lumivox::backend
