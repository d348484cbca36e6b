#pragma once
#include "ServerProcess.h"
#include "TempDir.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace lumivox::test {

// The command line of a fixture script (no byte code left in the source tree).
inline std::vector<std::string> fixture(const std::string& script)
{
  return {systemPython(), "-B", std::string(LUMIVOX_TEST_DATA_DIR) + "/fixtures/" + script};
}

// An application on the real clock with a 10 ms timer counting its ticks, and
// the test servers started in the test's own folder. A transfer that keeps
// the loop turning lets the timer tick while it waits.
class LoopFixture : public ::testing::Test {
protected:
  LoopFixture() : m_screen(320, 240), m_app(std::make_unique<TApplication>(m_clock, m_screen))
  {
    m_timer = new TTimer(m_app.get());
    m_timer->SetInterval(10);
    m_timer->OnTimer = [this](TObject*) {
      ++ticks;
      if (onTick)
        onTick();
    };
  }

  // Starts a fixture script from fixtures/ with the arguments given, and a
  // port file in the test's folder; fails the test when it does not listen.
  std::unique_ptr<ServerProcess> startServer(const std::string& script,
                                             std::vector<std::string> args)
  {
    const std::string Name = script + "-" + std::to_string(m_servers++);
    const auto PortFile = folder / (Name + ".port");
    std::vector<std::string> Argv = fixture(script);
    Argv.insert(Argv.end(), {"--port-file", PortFile.string()});
    Argv.insert(Argv.end(), args.begin(), args.end());
    auto Server = std::make_unique<ServerProcess>(Argv, PortFile, folder / (Name + ".log"));
    EXPECT_TRUE(Server->started()) << Server->failure();
    return Server;
  }

public:
  // Real milliseconds since start.
  static std::int64_t msSince(std::chrono::steady_clock::time_point start)
  {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  }

protected:
  TempDir folder;
  int ticks = 0;
  std::function<void()> onTick;

private:
  SteadyClock m_clock;
  backend::HeadlessBackend m_screen;
  std::unique_ptr<TApplication> m_app;
  TTimer* m_timer = nullptr;
  int m_servers = 0;
};

// A loopback port that nothing listens on (it was free a moment ago).
int closedPort();

} // namespace lumivox::test
