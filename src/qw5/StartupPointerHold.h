#pragma once
#include "platform/vcl/Component.h"
#include "platform/vcl/Controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class TTimer;
class TUCLabelComponent;

namespace lumivox::qw5 {

// The hold of the pointer in the screen's corner after the start, so that no
// button is dwelt on while the user finds the screen. The message loop runs
// meanwhile: the grid paints and the pointer is read, but a button the pointer
// comes onto starts no dwell and the pointer goes back to the corner. Where the
// user last went onto a button and stayed, the pointer goes back when the hold
// ends, and that button's dwell starts. A dialog shown meanwhile ends the
// hold at once, with no going back.
class StartupPointerHold : public TComponent {
public:
  using Buttons = std::array<TUCLabelComponent*, 12>;
  static constexpr int HoldMs = 3000;
  // How often the corner is looked at: a move off the buttons is seen here.
  static constexpr int PullBackMs = 20;

  // WindowOrigin: the window's client origin on the screen, now.
  StartupPointerHold(TComponent* AOwner, std::function<TPoint()> WindowOrigin);
  ~StartupPointerHold() override;

  void start(const Buttons& Grid);
  // Ends the hold now; with PutBack the pointer goes back as after a full hold.
  void end(bool PutBack);
  bool holding() const { return m_holding; }

private:
  void tick();
  void pullBack();
  bool pulledBack() const;
  bool onAButton() const;

  std::function<TPoint()> m_windowOrigin;
  Buttons m_buttons{};
  std::array<std::pair<TNotifyEvent, TNotifyEvent>, 12> m_handlers;
  std::optional<TPoint> m_userPlace;
  TTimer* m_timer = nullptr;
  std::int64_t m_startMs = 0;
  bool m_holding = false;
};

} // namespace lumivox::qw5
