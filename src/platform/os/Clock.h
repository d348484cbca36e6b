#pragma once
#include <cstdint>

namespace lumivox {

// The one source of time. The programs run on SteadyClock; tests hand a
// ManualClock to the application and move it by hand, so a 1500 ms dwell is
// tested exactly and without sleeping.
class Clock {
public:
  virtual ~Clock() = default;
  virtual std::int64_t nowUs() const = 0;
  std::int64_t nowMs() const { return nowUs() / 1000; }
  // Blocks the caller for ms; a manual clock just moves on.
  virtual void sleepMs(int ms) = 0;
};

class SteadyClock final : public Clock {
public:
  std::int64_t nowUs() const override;
  void sleepMs(int ms) override;
};

class ManualClock final : public Clock {
public:
  explicit ManualClock(std::int64_t startMs = 0) : m_nowUs(startMs * 1000) {}
  std::int64_t nowUs() const override { return m_nowUs; }
  void sleepMs(int ms) override { advance(ms); }
  void advance(std::int64_t ms) { m_nowUs += ms * 1000; }
  void advanceUs(std::int64_t us) { m_nowUs += us; }

private:
  std::int64_t m_nowUs;
};

// The clock the process runs on. The application sets it at start; code that
// the design has reading a system counter reads this one.
Clock& processClock();
void setProcessClock(Clock& clock);

} // namespace lumivox

// The high-resolution counter as the design reads it: ticks of one microsecond.
bool QueryPerformanceCounter(std::int64_t* Count);
bool QueryPerformanceFrequency(std::int64_t* Frequency);
// Milliseconds since an arbitrary start, on the process clock.
std::uint32_t GetTickCount();
// Blocks the thread for ms on the process clock: a test's manual clock moves
// on instead, so a wait that the design has costs a test no time.
void Sleep(std::uint32_t Milliseconds);
