#pragma once
#include "platform/vcl/Component.h"

#include <cstdint>

// A periodic tick on the GUI thread. It ticks only while Enabled, with an
// Interval above 0 and an OnTimer handler.
//
// Callers may rely on:
// - enabling a stopped timer starts a full interval; enabling a running timer
//   changes nothing; changing Interval starts a full interval of the new
//   length (setting the same value changes nothing);
// - a late timer ticks once, not once per missed interval, and its next tick
//   is one interval after the one it missed (or one interval from now when that
//   has passed too);
// - a timer stopped or freed delivers nothing that was due;
// - OnTimer may stop, restart or free its own timer, and may open a modal form
//   (ticks go on inside the nested loop);
// - assigning OnTimer does not restart the interval.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; } // ms
  void SetInterval(int Value);
  TNotifyEvent OnTimer;

  // The loop's side: when the next tick is due (microseconds on the
  // application clock) and whether the timer runs at all.
  bool running() const { return FEnabled && FInterval > 0; }
  std::int64_t dueUs() const { return FDueUs; }
  // Moves the due time past now and raises OnTimer when it is set.
  void tick(std::int64_t NowUs);

protected:
  virtual void Timer();

private:
  void restart();

  bool FEnabled = true;
  int FInterval = 1000;
  std::int64_t FDueUs = 0;
};
