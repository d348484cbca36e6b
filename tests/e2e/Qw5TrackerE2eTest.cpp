// Qw5 and an outside eye-tracker program on its socket, from the first
// moments of the run: the start's hold of the pointer does not keep the
// program from hearing it.
#include "Qw5E2e.h"
#include "qw5/FakeTracker.h"

#include <filesystem>

using namespace lumivox::e2e;

TEST(Qw5Tracker, ATrackersCloseDuringTheStartUpHoldEndsTheProgram)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({}, true)) << S.programOutput();
  // The grid is up while the pointer is still held in the corner.
  S.shot("held");
  const std::filesystem::path Socket = S.runtime() / "Lumivox.sock";
  lumivox::test::FakeTracker Tracker;
  ASSERT_TRUE(waitFor([&] { return Tracker.connectTo(Socket); }, 5s)) << "no tracker socket";
  Tracker.send(0x8000 + 225); // the tracker's "close"
  const std::optional<int> Code = S.waitExit(8s);
  ASSERT_TRUE(Code.has_value()) << S.shot("still-running");
  EXPECT_EQ(*Code, 0) << S.programOutput();
}
