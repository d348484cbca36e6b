/*
 * Checks a label that is pressed by resting the pointer on it, on a simulated desk whose clock the
 * tests advance by hand, so that press times and bar sizes can be compared exactly.
 */
#include "controls/KqLabel.h"

#include "GazeFolder.h"
#include "support/Desk.h"

#include <gtest/gtest.h>

#include <vector>

using lumivox::test::Desk;
using lumivox::test::GazeFolder;

TEST(TKqLabel, PressesOncePerDwellWhileThePointerStaysWithEyeRepeat)
{
  struct Case {
    const char* what;
    bool repeat;
    std::vector<std::int64_t> presses;
  } cases[] = {
      {"EyeRepeat on", true, {1500, 3000, 4500}},
      {"EyeRepeat off", false, {1500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* label = desk.place<TKqLabel>(0, 0, 200, 100);
    label->seteyedwell(true);
    label->EyeRepeat = c.repeat;
    int enters = 0;
    std::vector<std::int64_t> presses;
    const std::int64_t start = desk.clock().nowMs();
    label->OnEnter = [&](TObject*) { ++enters; };
    // Times count from just before the pointer arrives. With repeat on, 4500 ms hold three dwells
    // of 1500 ms; with it off, only the first one presses.
    label->OnClick = [&](TObject*) { presses.push_back(desk.clock().nowMs() - start); };
    desk.moveTo(label);
    desk.advance(4500);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(enters, 1);
  }
}

TEST(TKqLabel, HighlightsWithoutBeingToldAndShrinksItsBarLikeTheDwellButton)
{
  GazeFolder folder;
  Desk desk;
  auto* label = desk.place<TKqLabel>(100, 50, 200, 100);
  label->SetColor(clNavy);
  label->seteyedwell(true);
  label->EyePauseToClick = 1000;
  label->EyeStepsOnBar = 10;
  EXPECT_EQ(label->ZoomToFontsize, 0);
  desk.moveTo(label);
  EXPECT_EQ(label->Color(), clPurple);
  desk.advance(100);
  ASSERT_NE(label->bar(), nullptr);
  // One of ten steps is gone after 100 ms of 1000: 200x100 shrinks to 180x90, inset by 10 and 5.
  // After nine steps 20x10 remains, still centred.
  EXPECT_EQ(label->bar()->BoundsRect(), Bounds(110, 55, 180, 90));
  desk.advance(800);
  EXPECT_EQ(label->bar()->BoundsRect(), Bounds(190, 95, 20, 10));
}
