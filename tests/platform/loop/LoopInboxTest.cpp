/*
 * Checks how other threads reach the loop's thread. Work posted to the inbox waits until the
 * loop's next round, and what is posted around the application's end never runs. A wake on the SDL
 * backend ends a wait for input without leaving an event behind.
 */
#include "platform/backend/SdlBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "support/Desk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using lumivox::test::Desk;

TEST(LoopInbox, WorkFromAnotherThreadRunsOnTheLoopsThreadInTheNextRound)
{
  Desk desk;
  const std::thread::id Gui = std::this_thread::get_id();
  std::vector<std::thread::id> RanOn;
  std::thread Other([Inbox = desk.app().inbox(), &RanOn] {
    for (int k = 0; k < 3; ++k)
      Inbox->post([&RanOn] { RanOn.push_back(std::this_thread::get_id()); });
  });
  // Joining first makes the empty check certain: all three posts are done, and only the loop could
  // have run them.
  Other.join();
  EXPECT_TRUE(RanOn.empty()) << "ran before the loop took it";
  const std::int64_t Before = desk.clock().nowUs();
  // The next round takes it; no time passes.
  desk.app().ProcessMessagesWaiting(1000);
  EXPECT_EQ(RanOn, std::vector<std::thread::id>(3, Gui));
  EXPECT_EQ(desk.clock().nowUs(), Before);
}

TEST(LoopInbox, WhatIsPostedOnceTheApplicationIsGoneIsDropped)
{
  std::shared_ptr<lumivox::LoopInbox> Inbox;
  bool Ran = false;
  {
    // The inbox outlives the desk through its shared pointer, so the later post still has an
    // object to call.
    Desk desk;
    Inbox = desk.app().inbox();
    Inbox->post([&Ran] { Ran = true; }); // queued, never taken
  }
  Inbox->post([&Ran] { Ran = true; });
  EXPECT_FALSE(Ran);
}

TEST(LoopInbox, AWakeFromAnotherThreadEndsTheRealWindowsWait)
{
  // The last argument, 0, keeps a video driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  lumivox::backend::SdlBackend Backend;
  lumivox::SteadyClock Clock;
  constexpr int Forever = 600'000; // far past the test's own time limit
  const auto Start = std::chrono::steady_clock::now();
  // The wake may come before the wait begins, and must end it even then.
  std::thread Other([&Backend] { Backend.wake(); });
  Backend.waitForInput(Clock, Forever);
  Other.join();
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(Forever));
  // The wake-up is no input.
  lumivox::backend::InputEvent Event;
  EXPECT_FALSE(Backend.nextInput(Event));
}
