/*
 * Connects the eye-tracker link to a fake tracker over Unix sockets in a temporary directory, all
 * in one thread. The tests call poll() to have waiting frames handed to the callback, and Post()
 * writes to the connection that a handle stands for. Such a handle comes from a received message
 * or from FindWindow(), which connects to the socket named after a title.
 */
#include "qw5/EyeTrackerLink.h"

#include "FakeTracker.h"
#include "TempDir.h"
#include "platform/vcl/Messages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

using lumivox::EyeTrackerLink;
using lumivox::test::FakeTracker;
using lumivox::test::TempDir;

namespace {

struct Received {
  HWND from;
  UINT msg;
  WPARAM wParam;
};

} // namespace

TEST(EyeTrackerLink, AHelloNamesTheConnectionItCameOnAndTheAnswerGoesBackOnIt)
{
  TempDir dir;
  std::vector<Received> got;
  EyeTrackerLink link(dir.path(), [&](HWND From, UINT Msg, WPARAM W, LPARAM) {
    got.push_back({From, Msg, W});
  });
  ASSERT_TRUE(link.listening()) << link.error();
  FakeTracker tracker;
  ASSERT_TRUE(tracker.connectTo(link.socketPath()));
  tracker.send(WM_APP + 223, 0xDEAD); // a handle of its own choosing
  tracker.send(WM_APP + 227);
  link.poll();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].msg, WM_APP + 223u);
  EXPECT_NE(got[0].from, nullptr);
  // The 0xDEAD that was sent is gone: the link puts its own handle for the connection in its
  // place.
  EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(got[0].from));
  EXPECT_EQ(got[1].msg, WM_APP + 227u);
  EXPECT_TRUE(link.Post(got[0].from, WM_APP + 224, 0, 0));
  EXPECT_EQ(tracker.receive(), WM_APP + 224u);
}

TEST(EyeTrackerLink, AFrameSplitOverTwoWritesArrivesOnceWhole)
{
  TempDir dir;
  std::vector<Received> got;
  EyeTrackerLink link(dir.path(), [&](HWND From, UINT Msg, WPARAM W, LPARAM) {
    got.push_back({From, Msg, W});
  });
  FakeTracker tracker;
  ASSERT_TRUE(tracker.connectTo(link.socketPath()));
  const std::string frame = FakeTracker::frame(WM_APP + 225, 0);
  // A frame is 24 bytes: two fields of 4 and two of 8. Cutting at 10 splits the first 8-byte
  // field, so the link has to keep the piece until the other 14 bytes come.
  tracker.sendRaw(frame.substr(0, 10));
  link.poll();
  EXPECT_TRUE(got.empty());
  tracker.sendRaw(frame.substr(10));
  link.poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, WM_APP + 225u);
}

TEST(EyeTrackerLink, TheTrackerIsFoundByItsTitleOrNotAtAll)
{
  TempDir dir;
  EyeTrackerLink link(dir.path(), nullptr);
  EXPECT_EQ(link.FindWindow("Vzu EyeTracker"), nullptr);
  EXPECT_EQ(link.FindWindow("../Vzu EyeTracker"), nullptr);
  FakeTracker tracker;
  ASSERT_TRUE(tracker.listenAt(dir / "Vzu EyeTracker.sock"));
  HWND found = link.FindWindow("Vzu EyeTracker");
  ASSERT_NE(found, nullptr);
  // FindWindow() has already connected; the connection waits in the listen queue, which is why
  // accepting can come afterwards in the same thread.
  ASSERT_TRUE(tracker.accept());
  EXPECT_TRUE(link.Post(found, WM_APP + 228, 0, 0));
  EXPECT_EQ(tracker.receive(), WM_APP + 228u);
  EXPECT_FALSE(link.Post(reinterpret_cast<HWND>(std::uintptr_t(999)), WM_APP + 228, 0, 0));
}

TEST(EyeTrackerLink, ItsSocketReplacesOneLeftByAnEarlierRunAndIsTheUsersAlone)
{
  TempDir dir;
  // A bind to a path that exists fails, so the link can listen only if it removes this file first.
  dir.write("Lumivox.sock", "left over");
  EyeTrackerLink link(dir.path(), nullptr);
  ASSERT_TRUE(link.listening()) << link.error();
  struct stat st {};
  ASSERT_EQ(stat(link.socketPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  FakeTracker tracker;
  EXPECT_TRUE(tracker.connectTo(link.socketPath()));
}
