#include "qw5/EyeTrackerLink.h"

#include "FakeTracker.h"
#include "Qw5TestSupport.h"
#include "TempDir.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "platform/vcl/Timer.h"
#include "qw5/QwUnit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using lumivox::EyeTrackerLink;
using lumivox::test::Desk;
using lumivox::test::FakeTracker;
using lumivox::test::ProgramFolders;

namespace {

// Counts the watcher's hand-overs, so that a test waits for the thread (on a
// condition, never by sleeping) before it runs a round.
class HandOvers {
public:
  void count()
  {
    {
      const std::lock_guard<std::mutex> Lock(m_mutex);
      ++m_count;
    }
    m_changed.notify_all();
  }
  // True once there have been n; false after a generous limit.
  bool waitFor(int n)
  {
    std::unique_lock<std::mutex> Lock(m_mutex);
    return m_changed.wait_for(Lock, std::chrono::seconds(10), [&] { return m_count >= n; });
  }
  int seen()
  {
    const std::lock_guard<std::mutex> Lock(m_mutex);
    return m_count;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_count = 0;
};

// The link's waker as the program gives it: the work goes to the loop's inbox.
EyeTrackerLink::Waker intoTheLoop(std::shared_ptr<lumivox::LoopInbox> Inbox, HandOvers& Seen)
{
  return [Inbox = std::move(Inbox), &Seen](std::function<void()> Work) {
    Inbox->post(std::move(Work));
    Seen.count();
  };
}

// A started main window without a layout file, linked as the program links it.
struct WatchedWindow {
  WatchedWindow(Desk& desk, const ProgramFolders& folders, HandOvers& Seen)
  {
    folders.writeProgramFile("Qw5.ini",
                             "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n");
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
    TMainForm* f = form;
    link = std::make_unique<EyeTrackerLink>(
        folders.runtime(),
        [f](HWND, UINT Msg, WPARAM W, LPARAM L) { PostMessage(f->Handle(), Msg, W, L); },
        intoTheLoop(desk.app().inbox(), Seen));
    form->setTrackerLink(link.get());
    desk.answerNextModal([](TForm& m) { m.ModalResult = mrOk; }); // no layout: the Exit screen
    form->Startup();
  }
  ~WatchedWindow() { form->setTrackerLink(nullptr); }
  TMainForm* form = nullptr;
  std::unique_ptr<EyeTrackerLink> link;
};

} // namespace

TEST(EyeTrackerWatcher, AMessageOnTheSocketIsHandledInTheNextRoundWithNoTimeGoingBy)
{
  ProgramFolders folders;
  Desk desk;
  HandOvers Seen;
  WatchedWindow w(desk, folders, Seen);
  ASSERT_TRUE(w.link->watching());
  w.form->Show();
  desk.round();
  ASSERT_EQ(CurrentWindowType, wsEDITOR);
  const auto* Poll = dynamic_cast<const TTimer*>(w.form->FindComponent("TrackerPoll"));
  ASSERT_NE(Poll, nullptr);
  EXPECT_FALSE(Poll->Enabled()) << "a watched link needs no poll timer";

  // Focus elsewhere first, so that the focus message is what moves it and the
  // rounds below run every hand-over the watcher makes.
  w.form->SetActiveControl(nullptr);
  ASSERT_NE(w.form->ActiveControl(), w.form->Editor);
  FakeTracker tracker;
  ASSERT_TRUE(tracker.connectTo(w.link->socketPath()));
  tracker.send(WM_TRACKER_FOCUS);
  const std::int64_t Before = desk.clock().nowUs();
  // The connection and the message may come in one hand-over or two.
  for (int Rounds = 0; Rounds < 2 && w.form->ActiveControl() != w.form->Editor; ++Rounds) {
    ASSERT_TRUE(Seen.waitFor(Rounds + 1)) << "the watcher never woke the loop";
    desk.round();
  }
  EXPECT_EQ(w.form->ActiveControl(), w.form->Editor);
  EXPECT_EQ(desk.clock().nowUs(), Before) << "handled only once time went by";

  // Each message is handled as it comes, the link's answer going back at once.
  const int Handed = Seen.seen();
  tracker.send(WM_TRACKER_HELLO, 1);
  ASSERT_TRUE(Seen.waitFor(Handed + 1));
  desk.round();
  EXPECT_NE(w.form->MasterWindow, nullptr);
  EXPECT_EQ(desk.clock().nowUs(), Before);
}

TEST(EyeTrackerWatcher, ATrackerThatGoesIsDroppedAndANewOneIsHeard)
{
  ProgramFolders folders;
  Desk desk;
  HandOvers Seen;
  WatchedWindow w(desk, folders, Seen);
  w.form->Show();
  desk.round();
  HWND First = nullptr;
  int Handed = 0;
  {
    FakeTracker tracker;
    ASSERT_TRUE(tracker.connectTo(w.link->socketPath()));
    tracker.send(WM_TRACKER_HELLO, 1);
    for (int Rounds = 0; Rounds < 2 && !w.form->MasterWindow; ++Rounds) {
      ASSERT_TRUE(Seen.waitFor(Rounds + 1));
      desk.round();
    }
    First = w.form->MasterWindow;
    ASSERT_NE(First, nullptr);
    Handed = Seen.seen();
  } // the tracker closes its end
  ASSERT_TRUE(Seen.waitFor(Handed + 1)) << "the end of the connection was not seen";
  desk.round();
  EXPECT_FALSE(w.link->Post(First, WM_TRACKER_HELLO_ANSWER, 0, 0)) << "the closed one is kept";

  const int Base = Seen.seen();
  FakeTracker next;
  ASSERT_TRUE(next.connectTo(w.link->socketPath()));
  next.send(WM_TRACKER_CLOSE);
  for (int Rounds = 0; Rounds < 2 && !desk.app().Terminated(); ++Rounds) {
    ASSERT_TRUE(Seen.waitFor(Base + Rounds + 1));
    desk.round();
  }
  EXPECT_TRUE(desk.app().Terminated());
}

TEST(EyeTrackerWatcher, TheWatcherEndsWithTheLinkAlsoWithWorkStillQueuedOrTheLoopGone)
{
  struct Case {
    const char* what;
    bool loopGoneFirst; // the application goes before the link
  } cases[] = {{"work queued when the link goes", false}, {"the loop gone first", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::TempDir dir;
    HandOvers Seen;
    int Heard = 0;
    auto desk = std::make_unique<Desk>();
    auto link = std::make_unique<EyeTrackerLink>(
        dir.path(), [&](HWND, UINT, WPARAM, LPARAM) { ++Heard; },
        intoTheLoop(desk->app().inbox(), Seen));
    ASSERT_TRUE(link->watching());
    if (c.loopGoneFirst)
      desk.reset();
    FakeTracker tracker;
    ASSERT_TRUE(tracker.connectTo(link->socketPath()));
    tracker.send(WM_TRACKER_FOCUS);
    ASSERT_TRUE(Seen.waitFor(1));
    link.reset(); // joins the watcher, which waits for the hand-over to be read
    if (desk)
      desk->round(); // the queued work finds the link gone
    EXPECT_EQ(Heard, 0);
  }
}
