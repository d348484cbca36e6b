#include "platform/backend/HeadlessBackend.h"

#include "platform/os/Clock.h"

namespace lumivox::backend {

std::unique_ptr<Backend> makeHeadless(int width, int height)
{
  return std::make_unique<HeadlessBackend>(width, height);
}

void HeadlessBackend::setScreenSize(int width, int height)
{
  m_width = width;
  m_height = height;
}

bool HeadlessBackend::nextInput(InputEvent& event)
{
  if (m_input.empty())
    return false;
  event = m_input.front();
  m_input.pop_front();
  return true;
}

void HeadlessBackend::waitForInput(Clock& clock, int timeoutMs)
{
  // No one can type into a headless screen while the program waits, so the
  // wait is all time passing; an endless wait is a test that forgot its input.
  if (timeoutMs > 0)
    clock.sleepMs(timeoutMs);
}

void HeadlessBackend::warpPointer(int, int)
{
  ++m_warps;
}

} // namespace lumivox::backend
