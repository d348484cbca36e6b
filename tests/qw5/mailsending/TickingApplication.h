#pragma once
#include "TempDir.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumivox::test {

// An application on the real clock with a 10 ms timer counting its ticks (a
// transfer that held the loop up would stop them), and a current folder of
// the test's own.
class TickingApplication : public ::testing::Test {
protected:
  TickingApplication()
      : m_screen(320, 240), m_app(std::make_unique<TApplication>(m_clock, m_screen)),
        m_cwd(folder.path())
  {
    m_timer = new TTimer(m_app.get());
    m_timer->SetInterval(10);
    m_timer->OnTimer = [this](TObject*) { ++ticks; };
  }

  TempDir folder;
  int ticks = 0;

private:
  SteadyClock m_clock;
  backend::HeadlessBackend m_screen;
  std::unique_ptr<TApplication> m_app;
  CurrentDir m_cwd;
  TTimer* m_timer = nullptr;
};

} // namespace lumivox::test
