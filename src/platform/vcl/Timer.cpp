/*
 * Keeps a repeating due time for the application's loop: the constructor registers the timer with
 * Application, enabling it or changing the interval sets the due time one interval ahead, and tick
 * moves that time on before raising OnTimer.
 */
#include "platform/vcl/Timer.h"

#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
  if (Application)
    Application->addTimer(this);
  restart();
}

TTimer::~TTimer()
{
  if (Application)
    Application->removeTimer(this);
}

void TTimer::SetEnabled(bool Value)
{
  if (Value == FEnabled)
    return;
  FEnabled = Value;
  if (Value)
    restart();
}

void TTimer::SetInterval(int Value)
{
  if (Value == FInterval)
    return;
  FInterval = Value;
  restart();
}

void TTimer::restart()
{
  const std::int64_t Now = Application ? Application->clock().nowUs() : 0;
  FDueUs = Now + static_cast<std::int64_t>(FInterval) * 1000;
}

void TTimer::tick(std::int64_t NowUs)
{
  // One tick however late; the next one keeps the rhythm unless that moment
  // has gone too.
  const std::int64_t Step = static_cast<std::int64_t>(FInterval) * 1000;
  // With a step of 100 ms, a tick due at 1000 and run at 1030 is next due at 1100; run at 1250, it
  // is next due at 1350.
  FDueUs += Step;
  if (FDueUs <= NowUs)
    FDueUs = NowUs + Step;
  // Comes last, since the handler may free this timer.
  Timer();
}

void TTimer::Timer()
{
  if (const auto Handler = OnTimer)
    Handler(this);
}
