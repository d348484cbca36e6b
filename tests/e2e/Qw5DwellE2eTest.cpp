// Qw5 worked by dwell with the real pointer: pressing, leaving the window,
// the exit question.
#include "Qw5E2e.h"

using namespace lumivox::e2e;

TEST(Qw5Dwell, OnTheShippedSettingsRestingOnAButtonPressesIt)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({}, true)) << S.programOutput();
  S.shot("start");
  // The writing state's blue turns to the letters' colours once the group is pressed.
  EXPECT_TRUE(Q.press(english::LettersAtoF, english::Settings, 8s))
      << "resting on \"a b c d e f\" pressed nothing: " << S.shot("after-rest");
}

TEST(Qw5Dwell, AButtonEnteredWhileTheStartUpHoldsThePointerTakesItsDwell)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({}, true)) << S.programOutput();
  // At once, while the pointer is still held in the corner: the gaze rests
  // on the button from the start and never moves again.
  const Rgb Before = Q.fill(english::Settings);
  Q.enter(english::LettersAtoF);
  EXPECT_TRUE(S.waitScreen(
      [&](const Screen& Now) { return !near(Q.fill(Now, english::Settings), Before, 4); }, 10s))
      << "the button the pointer went to took no dwell after the hold: " << S.shot("after-hold");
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
  // The grid as it was before the pointer came: after the leave it must look
  // the same, the edge button neither pressed nor still lit.
  const Screen Before = S.grab();
  S.movePointer(Edge.right() - 10, Edge.midY());
  std::this_thread::sleep_for(Ms(ShortDwellMs / 3));
  S.movePointer(Q.client().right() + 150, Edge.midY());
  std::this_thread::sleep_for(Ms(ShortDwellMs * 4)); // far past the dwell
  const Screen After = S.grab();
  EXPECT_EQ(After.differences(Before, Q.client()), 0) << S.shot("after-leaving");
  EXPECT_TRUE(near(Q.fill(After, english::Settings), Q.fill(Before, english::Settings), 4));
  // The dwell itself works: back on the button, it presses.
  EXPECT_TRUE(Q.press(english::LettersGtoL, english::Settings, 5s)) << S.shot("back-on-button");
}

namespace {

// Opens the exit question from the settings state: Settings, then Exit.
void openExitQuestion(E2eSession& S, Qw5Run& Q)
{
  ASSERT_TRUE(Q.press(english::Settings, english::Less)) << S.shot("no-settings");
  Q.pointAt(english::Exit);
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 6s))
      << S.shot("no-exit-question");
  ASSERT_TRUE(S.waitStill({0, 0, E2eSession::ScreenW, E2eSession::ScreenH}, 5s));
}

} // namespace

TEST(Qw5Dwell, TheExitQuestionIsWholeAndAnswersBothWays)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  openExitQuestion(S, Q);
  if (HasFatalFailure())
    return;
  const GazeDialogPlace D = gazeDialogPlace();
  const Screen Asked = S.grab();
  // Both answers on the screen with their captions.
  EXPECT_GT(lightPixels(Asked, D.Yes.inset(20)), 40) << "Yes is not shown: " << S.shot("asked");
  EXPECT_GT(lightPixels(Asked, D.No.inset(20)), 40) << "No is not shown: " << S.shot("asked");

  // No, by resting on a part of it that lies over Exit on the grid: the
  // program stays, the grid comes back, and Exit under the resting pointer
  // does not ask again.
  const Rect Exit = Q.cell(english::Exit);
  S.movePointer(D.No.X + 20, Exit.bottom() - 20);
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return !Q.dialogUp(Now); }, 6s))
      << S.shot("no-not-answered");
  std::this_thread::sleep_for(Ms(ShortDwellMs * 4));
  EXPECT_TRUE(S.running());
  EXPECT_FALSE(Q.dialogUp()) << "Exit pressed again under the resting pointer: "
                             << S.shot("asked-again");

  // Yes: the program ends, and ends well.
  S.movePointer(Q.client().midX(), Q.client().Y + 5);
  std::this_thread::sleep_for(200ms);
  if (!Q.dialogUp()) {
    Q.pointAt(english::Exit);
    ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 6s))
        << S.shot("no-second-question");
  }
  S.movePointer(D.Yes.X + 40, Exit.bottom() - 20);
  const std::optional<int> Code = S.waitExit(8s);
  ASSERT_TRUE(Code.has_value()) << "Yes did not end the program: " << S.shot("yes-not-answered");
  EXPECT_EQ(*Code, 0) << S.programOutput();
}

TEST(Qw5Dwell, TypesByDwellAloneAndSpeakingKeepsTheText)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const Rect Editor = Q.cell(english::Editor).inset(4);
  // Each letter: its group, then the letter (which leads back to writing).
  const auto Type = [&](char C) {
    SCOPED_TRACE(std::string("typing '") + C + "'");
    if (C == ' ') {
      ASSERT_TRUE(Q.pressWatching(english::Space, Editor)) << S.shot("space");
      return;
    }
    const int Group = (C - 'a') / 6;
    const Cell Groups[] = {english::LettersAtoF, english::LettersGtoL, english::LettersMtoR,
                           english::LettersStoX};
    ASSERT_LT(Group, 4);
    ASSERT_TRUE(Q.press(Groups[Group], english::Settings)) << S.shot("group");
    ASSERT_TRUE(Q.press(english::LetterCells[(C - 'a') % 6], english::Settings))
        << S.shot("letter");
  };
  const int InkBefore = darkPixels(S.grab(), Editor);
  for (char C : std::string("hi there")) {
    Type(C);
    if (HasFatalFailure())
      return;
  }
  const int InkTyped = darkPixels(S.grab(), Editor);
  EXPECT_GT(InkTyped, InkBefore + 60) << S.shot("typed");
  EXPECT_EQ(typedKeys(S.readFile("Stats.txt")), "hi there");

  // Speak, then a letter: the text stays and grows.
  ASSERT_TRUE(Q.pressWatching(english::Speak, Q.client(), 6s) ||
              waitFor([&] { return typedKeys(S.readFile("Stats.txt")).size() >= 8; }, 1s));
  Q.pointAt(english::Editor); // off Speak, onto the editor, which takes no dwell
  std::this_thread::sleep_for(Ms(ShortDwellMs * 2));
  Type('a');
  if (HasFatalFailure())
    return;
  EXPECT_GT(darkPixels(S.grab(), Editor), InkTyped) << "the text was wiped: " << S.shot("spoken");
}
