// The exit question over the grid while its dwell bar runs: each frame
// changes only the answer being dwelt on, and once it closes the grid is
// back as it stood.
#include "Qw5E2e.h"

#include <thread>

using namespace lumivox::e2e;

TEST(Qw5DialogFrame, ABarOnTheExitQuestionChangesOnlyItsAnswerAndTheGridComesBackWhole)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  ASSERT_TRUE(Q.press(english::Settings, english::Less)) << S.shot("no-settings");
  const Rect Whole{0, 0, E2eSession::ScreenW, E2eSession::ScreenH};
  S.movePointer(Whole.right() - 5, Whole.bottom() - 5); // off the window
  ASSERT_TRUE(S.waitStill(Whole, 5s));
  const Screen Grid = S.grab();

  Q.pointAt(english::Exit);
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 6s))
      << S.shot("no-exit-question");
  // The question lights under a resting pointer: the pointer goes off it.
  S.movePointer(Whole.right() - 5, Whole.bottom() - 5);
  ASSERT_TRUE(S.waitStill(Whole, 5s));
  const Screen Asked = S.grab();

  // No, dwelt on: while its bar runs, nothing outside it may change.
  const Rect No = gazeDialogPlace().No;
  const Rect Outside[] = {
      {0, 0, Whole.W, No.Y},
      {0, No.bottom(), Whole.W, Whole.H - No.bottom()},
      {0, No.Y, No.X, No.H},
      {No.right(), No.Y, Whole.W - No.right(), No.H},
  };
  S.movePointer(No.midX(), No.midY());
  bool BarSeen = false;
  for (int K = 0; K < 4; ++K) {
    std::this_thread::sleep_for(Ms(ShortDwellMs / 6));
    const Screen Now = S.grab();
    if (!Q.dialogUp(Now))
      break;
    BarSeen = BarSeen || Now.differences(Asked, No) > 0;
    for (const Rect& R : Outside)
      EXPECT_EQ(Now.differences(Asked, R), 0) << S.shot("changed-outside-the-bar");
  }
  EXPECT_TRUE(BarSeen) << S.shot("no-bar");

  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return !Q.dialogUp(Now); }, 6s))
      << S.shot("no-not-answered");
  S.movePointer(Whole.right() - 5, Whole.bottom() - 5);
  ASSERT_TRUE(S.waitStill(Whole, 5s));
  EXPECT_EQ(S.grab().differences(Grid, Whole), 0) << S.shot("grid-after-the-question");
}
