#include "platform/vcl/Timer.h"

#include "Desk.h"
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using lumivox::test::Desk;

namespace {

// A timer that writes the desk time of each tick (ms) into a list.
TTimer* tickingTimer(Desk& desk, int Interval, std::vector<std::int64_t>& Ticks)
{
  auto* T = new TTimer(&desk.app());
  T->SetInterval(Interval);
  T->OnTimer = [&desk, &Ticks](TObject*) { Ticks.push_back(desk.clock().nowMs()); };
  return T;
}

using Ticks = std::vector<std::int64_t>;

} // namespace

TEST(TTimer, TicksOnceEveryIntervalWhileEnabled)
{
  Desk desk;
  Ticks T;
  tickingTimer(desk, 100, T);
  desk.advance(350);
  EXPECT_EQ(T, (Ticks{100, 200, 300}));
}

TEST(TTimer, EnablingAndIntervalChangesFollowTheirRules)
{
  struct Case {
    const char* what;
    void (*change)(TTimer&);
    Ticks expected; // ticks in 0..400 ms when the change comes at 50 ms
  };
  const Case Cases[] = {
      {"enabling a running timer does not restart it",
       [](TTimer& T) { T.SetEnabled(true); },
       {100, 200, 300, 400}},
      {"enabling a stopped timer starts a full interval",
       [](TTimer& T) {
         T.SetEnabled(false);
         T.SetEnabled(true);
       },
       {150, 250, 350}},
      {"changing the interval starts a full one of the new length",
       [](TTimer& T) { T.SetInterval(120); },
       {170, 290}},
      {"setting the same interval changes nothing",
       [](TTimer& T) { T.SetInterval(100); },
       {100, 200, 300, 400}},
      {"interval 0 stops it", [](TTimer& T) { T.SetInterval(0); }, {}},
      {"no handler, no tick", [](TTimer& T) { T.OnTimer = nullptr; }, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Desk desk;
    Ticks T;
    TTimer* Timer = tickingTimer(desk, 100, T);
    desk.advance(50);
    C.change(*Timer);
    desk.advance(350);
    EXPECT_EQ(T, C.expected);
  }
}

TEST(TTimer, ALateTimerTicksOnceAndIsRebased)
{
  struct Case {
    const char* what;
    int stall;
    Ticks expected; // after a stall from 0 and 500 ms of rounds
  };
  const Case Cases[] = {
      // Due at 100; the thread is blocked until 130: one tick, next at 200.
      {"late by less than an interval keeps its rhythm", 130, {130, 200, 300, 400, 500, 600}},
      // Blocked until 350: one tick, not three; the next one an interval on.
      {"late by more than an interval is coalesced", 350, {350, 450, 550, 650, 750, 850}},
      // Due at 100, blocked until exactly 200: one tick now, none queued for 200.
      {"late by exactly an interval", 200, {200, 300, 400, 500, 600, 700}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Desk desk;
    Ticks T;
    tickingTimer(desk, 100, T);
    desk.stall(C.stall);
    desk.advance(500);
    EXPECT_EQ(T, C.expected);
  }
}

TEST(TTimer, ATimerStoppedByAnEarlierHandlerDeliversNothingPending)
{
  Desk desk;
  Ticks First, Second;
  TTimer* A = tickingTimer(desk, 100, First);
  TTimer* B = tickingTimer(desk, 100, Second);
  A->OnTimer = [&](TObject*) {
    First.push_back(desk.clock().nowMs());
    B->SetEnabled(false);
  };
  desk.stall(100); // both due in the same round
  desk.advance(0);
  EXPECT_EQ(First, (Ticks{100}));
  EXPECT_TRUE(Second.empty());
}

TEST(TTimer, TimersDueInOneRoundTickEarliestFirst)
{
  Desk desk;
  std::vector<char> Order;
  auto* Slow = new TTimer(&desk.app());
  Slow->SetInterval(90);
  Slow->OnTimer = [&](TObject*) { Order.push_back('s'); };
  auto* Fast = new TTimer(&desk.app());
  Fast->SetInterval(40);
  Fast->OnTimer = [&](TObject*) { Order.push_back('f'); };
  desk.stall(100);
  desk.advance(0);
  EXPECT_EQ(Order, (std::vector<char>{'f', 's'}));
}

TEST(TTimer, AHandlerMayFreeItsOwnTimerAndOthers)
{
  Desk desk;
  int Ticks = 0;
  TTimer* Other = nullptr;
  auto* Self = new TTimer(&desk.app());
  Self->SetInterval(100);
  Self->OnTimer = [&](TObject* Sender) {
    ++Ticks;
    static_cast<TTimer*>(Sender)->Free();
    Other->Free();
  };
  Other = new TTimer(&desk.app());
  Other->SetInterval(100);
  Other->OnTimer = [&](TObject*) { ADD_FAILURE() << "a freed timer ticked"; };
  desk.advance(1000);
  EXPECT_EQ(Ticks, 1);
  EXPECT_EQ(desk.app().nextDueUs(), std::nullopt);
}

TEST(TTimer, TicksGoOnInsideAModalLoopAndNoTickIsCollectedTwice)
{
  Desk desk;
  auto* Dialog = new TForm(&desk.app());
  Dialog->Loaded();
  Ticks Outer, Inner;
  auto* Opener = new TTimer(&desk.app());
  Opener->SetInterval(100);
  TTimer* Background = tickingTimer(desk, 100, Inner);
  int Opened = 0;
  Opener->OnTimer = [&](TObject*) {
    Outer.push_back(desk.clock().nowMs());
    if (++Opened == 1)
      Dialog->ShowModal();
  };
  // The dialog is answered by a timer of its own after 450 ms.
  auto* Answer = new TTimer(Dialog);
  Answer->SetEnabled(false);
  Answer->SetInterval(450);
  Answer->OnTimer = [&](TObject*) { Dialog->ModalResult = mrOk; };
  Dialog->OnShow = [&](TObject*) { Answer->SetEnabled(true); };
  desk.answerNextModal(nullptr); // no script: its timers answer it
  desk.advance(1000);
  // The opener, due at 100 with the background timer, opens the dialog; the
  // background's tick at 100 is fired once, by the nested loop.
  EXPECT_EQ(Inner, (Ticks{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_EQ(Outer, (Ticks{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  (void)Background;
}
