/*
 * Keeps one process-wide clock pointer and sends counter, tick and sleep calls through it.
 */
#include "platform/os/Clock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace lumivox {

std::int64_t SteadyClock::nowUs() const
{
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepMs(int ms)
{
  if (ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
SteadyClock g_steady;
Clock* g_process = &g_steady;
} // namespace

Clock& processClock()
{
  return *g_process;
}
// Stores only the address, so the clock must outlive its use here.
void setProcessClock(Clock& clock)
{
  g_process = &clock;
}

} // namespace lumivox

bool QueryPerformanceCounter(std::int64_t* Count)
{
  *Count = lumivox::processClock().nowUs();
  return true;
}

bool QueryPerformanceFrequency(std::int64_t* Frequency)
{
  *Frequency = 1000000;
  return true;
}

std::uint32_t GetTickCount()
{
  // Keeps the low 32 bits: the count wraps to 0 after about 49.7 days.
  return static_cast<std::uint32_t>(lumivox::processClock().nowMs());
}

void Sleep(std::uint32_t Milliseconds)
{
  // Capped because a larger value would turn negative as an int.
  lumivox::processClock().sleepMs(
      static_cast<int>(std::min<std::uint32_t>(Milliseconds, INT32_MAX)));
}
