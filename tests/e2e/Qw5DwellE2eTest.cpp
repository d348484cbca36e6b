// Qw5 worked by dwell with the real pointer: pressing, leaving the window,
// the exit question.
#include "Qw5E2e.h"

using namespace lumivox::e2e;

TEST(Qw5Dwell, OnTheShippedSettingsRestingOnAButtonPressesIt)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  S.shot("start");
  // The writing state's blue turns to the letters' colours once the group is pressed.
  EXPECT_TRUE(Q.press(english::LettersAtoF, english::Settings, 8s))
      << "resting on \"a b c d e f\" pressed nothing: " << S.shot("after-rest");
}

TEST(Qw5Dwell, LeavingTheWindowPressesNothing)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  // Onto the right edge button, and off the window to its right well
  // before the dwell ends.
  const Rect Edge = Q.cell(english::LettersGtoL);
  S.movePointer(Edge.right() - 10, Edge.midY());
  std::this_thread::sleep_for(Ms(ShortDwellMs / 3));
  S.movePointer(Q.client().right() + 150, Edge.midY());
  const Screen Before = S.grab();
  std::this_thread::sleep_for(Ms(ShortDwellMs * 4)); // far past the dwell
  const Screen After = S.grab();
  EXPECT_EQ(After.differences(Before, Q.client()), 0) << S.shot("after-leaving");
  EXPECT_TRUE(near(Q.fill(After, english::Settings), Q.fill(Before, english::Settings), 4));
  // The dwell itself works: back on the button, it presses.
  EXPECT_TRUE(Q.press(english::LettersGtoL, english::Settings, 5s)) << S.shot("back-on-button");
}
