#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace {

// Puts a manual clock in for the test and the previous clock back after.
class ProcessClockScope {
public:
  explicit ProcessClockScope(lumivox::Clock& clock) : m_previous(lumivox::processClock())
  {
    lumivox::setProcessClock(clock);
  }
  ~ProcessClockScope() { lumivox::setProcessClock(m_previous); }

private:
  lumivox::Clock& m_previous;
};

} // namespace

TEST(Clock, SleepMovesAManualProcessClockInsteadOfWaiting)
{
  lumivox::ManualClock clock(1000);
  ProcessClockScope scope(clock);
  std::uint32_t before = GetTickCount();
  Sleep(2000);
  Sleep(26);
  EXPECT_EQ(GetTickCount() - before, 2026u);
  std::int64_t ticks = 0;
  QueryPerformanceCounter(&ticks);
  EXPECT_EQ(ticks, 3026 * 1000);
}
