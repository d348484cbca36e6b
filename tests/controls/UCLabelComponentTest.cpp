/*
 * Checks a button that presses itself when the pointer has rested on it for a set time, and the
 * bar that shows how far that dwell has come. Desk supplies the form, the pointer and a clock that
 * moves only when a test advances it, so presses can be checked to the millisecond. An entry from
 * outside starts the dwell, steps resize the bar, and the press raises OnClick; leaving, hiding or
 * WaitForNewEntry breaks it off. Most dwell tests start from dwellButton and then change single
 * settings before the pointer comes in.
 */
#include "controls/UCLabelComponent.h"

#include "GazeFolder.h"
#include "platform/vcl/Compositor.h"
#include "support/Desk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::GazeFolder;

namespace {

// A dwell button as the main window sets one up, at 100, 50, 200 x 100.
TUCLabelComponent* dwellButton(Desk& desk, int pauseMs, int steps)
{
  auto* button = desk.place<TUCLabelComponent>(100, 50, 200, 100);
  // One step lasts pauseMs / steps, so 1000 and 10 give a step every 100 ms.
  button->EyePauseToClick = pauseMs;
  button->EyeStepsOnBar = steps;
  button->seteyedwell(true);
  return button;
}

} // namespace

TEST(TUCLabelComponent, PressesWhenTheDwellTimeHasPassedAndStepsNoFinerThanAFrame)
{
  // The press comes at the dwell time itself, not after the steps summed up
  // (a 333 ms step once pressed after 999 ms, 100 steps of 7 ms after 700),
  // and the bar moves at most once per MinDwellStepMs (25 ms).
  struct Case {
    const char* what;
    int pause;
    int steps;
    // The step time is rounded up to a whole millisecond, but is never under 25: 1000 / 3 gives
    // 334 and 1000 / 7 gives 143, while 750 / 100 = 7.5 becomes 25.
    int firstStepAt; // ms after entry
  } cases[] = {
      {"a step that does not divide the dwell", 1000, 3, 334},
      {"the grid's 150 ms step", 1500, 10, 150},
      {"25 steps of 60 ms", 1500, 25, 60},
      {"a step that truncates", 1000, 7, 143},
      {"one step", 400, 1, 400},
      {"a gaze dialog's 100 steps", 750, 100, 25},
      {"a dwell shorter than its steps", 50, 100, 25},
      {"no steps counts as one", 400, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, c.pause, c.steps);
    int clicks = 0;
    bool wasDwell = false;
    button->OnClick = [&](TObject*) {
      ++clicks;
      wasDwell = button->ClickWasDwell;
    };
    desk.moveTo(button);
    int lastStep = button->stepCount();
    int lastMoveAt = 0;
    int firstMoveAt = 0;
    // Goes one millisecond at a time to catch the exact moment of each step, and stops 1 ms short
    // of the dwell time so that the press can be checked apart.
    for (int at = 1; at < c.pause; ++at) {
      desk.advance(1);
      if (button->stepCount() == lastStep)
        continue;
      // Zero means that the bar has not moved yet, as the loop starts at 1. The first move has no
      // earlier one to keep its distance from.
      if (firstMoveAt == 0)
        firstMoveAt = at;
      else
        EXPECT_GE(at - lastMoveAt, TUCLabelComponent::MinDwellStepMs)
            << "the bar moved at " << at << " ms";
      lastStep = button->stepCount();
      lastMoveAt = at;
    }
    EXPECT_EQ(clicks, 0);
    // With one step, or none, the only step is the press itself. It falls after the loop, so
    // firstMoveAt is still 0.
    if (c.steps > 1) {
      EXPECT_EQ(firstMoveAt, c.firstStepAt);
    }
    desk.advance(1);
    EXPECT_EQ(clicks, 1) << "pressed at the dwell time";
    EXPECT_TRUE(wasDwell);
    desk.advance(5 * c.pause);
    EXPECT_EQ(clicks, 1) << "one press per visit without EyeRepeat";
  }
}

TEST(TUCLabelComponent, ADwellAMouseClickAndACallFromCodeRaiseTheSameOnClick)
{
  GazeFolder folder;
  Desk desk;
  auto* button = dwellButton(desk, 1000, 10);
  std::vector<bool> clicks; // ClickWasDwell seen by each OnClick
  button->OnClick = [&](TObject*) { clicks.push_back(button->ClickWasDwell); };

  button->Click();
  EXPECT_EQ(clicks, std::vector<bool>({false}));

  desk.moveTo(button);
  desk.advance(1000);
  EXPECT_EQ(clicks, std::vector<bool>({false, true}));
  // The mark stays until the next dwell step, so a click right after a dwell
  // still reads as one (the statistics read it this way).
  desk.click();
  EXPECT_EQ(clicks, std::vector<bool>({false, true, true}));

  // The pointer has to go out and come in again, since without EyeRepeat no new dwell runs during
  // the same visit.
  desk.moveTo(0, 500);
  desk.moveTo(button);
  desk.advance(100); // one dwell step clears the mark
  desk.click();
  EXPECT_EQ(clicks, std::vector<bool>({false, true, true, false}));
}

TEST(TUCLabelComponent, ReportsThePointerThroughItsOwnEventsOnly)
{
  GazeFolder folder;
  Desk desk;
  auto* left = desk.place<TUCLabelComponent>(0, 0, 200, 100);
  auto* right = desk.place<TUCLabelComponent>(200, 0, 200, 100);
  std::vector<std::string> events;
  for (const auto& entry :
       {std::pair{left, std::string("left")}, std::pair{right, std::string("right")}}) {
    TUCLabelComponent* button = entry.first;
    const std::string name = entry.second;
    // The name is captured by value because the handlers run after the loop, when its local
    // variables are gone.
    button->OnEnter = [&events, name](TObject*) { events.push_back(name + " enter"); };
    button->OnLeave = [&events, name](TObject*) { events.push_back(name + " leave"); };
    // These two are recorded only to show that they stay silent; neither appears in the expected
    // list.
    button->OnMouseEnter = [&events, name](TObject*) { events.push_back(name + " OnMouseEnter"); };
    button->OnMouseLeave = [&events, name](TObject*) { events.push_back(name + " OnMouseLeave"); };
  }
  desk.moveTo(left);
  // The buttons share the edge at x = 200, and the old one must report the leave before the new
  // one reports the enter.
  desk.moveTo(right);
  desk.moveTo(600, 600);
  EXPECT_EQ(events,
            (std::vector<std::string>{"left enter", "left leave", "right enter", "right leave"}));
}

TEST(TUCLabelComponent, StudiesAPointerThatRests150Ms)
{
  GazeFolder folder;
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(0, 0, 200, 100);
  int studies = 0;
  button->OnStudy = [&](TObject*) { ++studies; };

  desk.moveTo(button);
  desk.advance(149);
  EXPECT_EQ(studies, 0);
  desk.advance(1);
  EXPECT_EQ(studies, 1);
  // A pointer that stays is studied once per visit, however long it rests.
  desk.advance(1000);
  EXPECT_EQ(studies, 1);

  desk.moveTo(500, 500);
  desk.moveTo(button);
  // 100 ms is too short to be studied, and the long wait outside shows that leaving stops the
  // count instead of letting it run out.
  desk.advance(100);
  desk.moveTo(500, 500);
  desk.advance(1000);
  EXPECT_EQ(studies, 1) << "a pointer that left before 150 ms is not studied";
}

TEST(TUCLabelComponent, TheBarShrinksStepByStepCentredOnTheButton)
{
  GazeFolder folder;
  Desk desk;
  auto* button = dwellButton(desk, 1000, 10); // a step every 100 ms
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  desk.moveTo(button);
  ASSERT_NE(button->bar(), nullptr);
  EXPECT_EQ(button->bar()->BoundsRect(), Bounds(100, 50, 200, 100)) << "full size at the start";

  // After step k of 10 the bar keeps (10 - k) / 10 of each side, and half of what is lost goes to
  // the left and top. Step 1 leaves 180 x 90, moved in by 10 and 5; step 9 leaves 20 x 10, moved
  // in by 90 and 45.
  struct Step {
    int step;
    TRect bar;
  } steps[] = {
      {1, Bounds(110, 55, 180, 90)},
      {5, Bounds(150, 75, 100, 50)},
      {9, Bounds(190, 95, 20, 10)},
  };
  int at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step);
    // Steps are counted from the entry, so only the time since the last check is added: 100, then
    // 400, then 400 ms.
    desk.advance(s.step * 100 - at);
    at = s.step * 100;
    ASSERT_NE(button->bar(), nullptr);
    EXPECT_EQ(button->bar()->BoundsRect(), s.bar);
    EXPECT_TRUE(button->bar()->Visible());
    EXPECT_EQ(button->bar()->Brush().Color, button->BarColor);
  }
  // Brings the total to 1000 ms, the tenth step, where the press comes and the bar has nothing
  // left to show.
  desk.advance(100);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(!button->bar() || !button->bar()->Visible()) << "no bar while the pointer stays";
}

TEST(TUCLabelComponent, AGrowingBarShowsOnlyOnceBothSidesReachThreePixels)
{
  GazeFolder folder;
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(0, 0, 65, 17);
  button->EyePauseToClick = 2500; // 100 ms steps
  button->EyeStepsOnBar = 25;
  button->seteyedwell(true);
  // With false the bar grows from nothing instead of shrinking from full size.
  button->SetBarAction(false);
  button->SetBreakTimeForDoubleDwell(500);
  button->EyeRepeat = true;
  desk.moveTo(button);
  desk.advance(100);
  ASSERT_NE(button->bar(), nullptr);
  // Sides are cut down to whole pixels: 65 * 1 / 25 = 2.6 gives 2, and 17 * 1 / 25 = 0.68 gives 0.
  EXPECT_EQ(button->bar()->Width(), 2);
  EXPECT_EQ(button->bar()->Height(), 0);

  // After a press the restarted dwell's bar is hidden until it is 3 x 3.
  desk.advance(2400);
  ASSERT_NE(button->bar(), nullptr);
  EXPECT_FALSE(button->bar()->Visible());
  desk.advance(500 + 200); // the pause, then 2 steps: 5 x 1
  EXPECT_FALSE(button->bar()->Visible());
  // Step 4 would still be only 10 x 2. At step 5 the height is 17 * 5 / 25 = 3.4, cut to 3, the
  // first time that both sides are large enough.
  desk.advance(300); // step 5: 13 x 3
  EXPECT_EQ(button->bar()->BoundsRect().Height(), 3);
  EXPECT_TRUE(button->bar()->Visible());
}

// The test takes in one column and one row more than the width and height cover, x from 100 to 300
// and y from 50 to 150. A point on the shared edge of two neighbouring buttons therefore counts as
// inside both.
TEST(TUCLabelComponent, CursorInLabelCountsTheRightAndBottomEdgeAsInside)
{
  GazeFolder folder;
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(100, 50, 200, 100);
  struct Case {
    const char* what;
    int x;
    int y;
    bool inside;
  } cases[] = {
      {"top-left pixel", 100, 50, true},      {"left of it", 99, 50, false},
      {"above it", 100, 49, false},           {"the column at origin + width", 300, 100, true},
      {"one further right", 301, 100, false}, {"the row at origin + height", 200, 150, true},
      {"one further down", 200, 151, false},  {"the far corner", 300, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.moveTo(c.x, c.y);
    EXPECT_EQ(CursorInLabel(button), c.inside);
  }
}

TEST(TUCLabelComponent, AccumulatedDwellTimeCarriesOverToTheNextVisit)
{
  struct Case {
    const char* what;
    bool accumulate;
    // The first visit lasts 600 ms, or 6 steps. If that is kept, the next 100 ms make step 7 and
    // 400 ms are left to the press; if not, counting begins again at step 1 with the whole 1000 ms
    // to go.
    int stepAfterReturn;
    int pressAfterReturn; // ms
  } cases[] = {
      {"accumulating", true, 7, 400},
      {"starting again", false, 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, 1000, 10);
    button->SetAccumulateDwellTime(c.accumulate);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    desk.moveTo(button);
    desk.advance(600);
    EXPECT_EQ(button->stepCount(), 6);
    desk.moveTo(700, 500);
    // Time spent away must not count, or the kept 600 ms would have grown past the dwell time.
    desk.advance(3000);
    desk.moveTo(button);
    desk.advance(100);
    EXPECT_EQ(button->stepCount(), c.stepAfterReturn);
    // 100 ms of the second visit have passed already, so this stops 1 ms before the press: 100 +
    // 299 = 399 of 400.
    desk.advance(c.pressAfterReturn - 101);
    EXPECT_EQ(clicks, 0);
    desk.advance(1);
    EXPECT_EQ(clicks, 1);
  }
}

TEST(TUCLabelComponent, WithEyeRepeatPressesAgainAfterThePauseAndOneMoreDwell)
{
  GazeFolder folder;
  Desk desk;
  auto* button = dwellButton(desk, 1000, 10);
  button->EyeRepeat = true;
  button->SetBreakTimeForDoubleDwell(500);
  std::vector<std::string> events;
  std::vector<std::int64_t> pressedAt;
  const std::int64_t start = desk.clock().nowMs();
  button->OnClick = [&](TObject*) {
    events.push_back("click");
    pressedAt.push_back(desk.clock().nowMs() - start);
  };
  button->OnEnter = [&](TObject*) { events.push_back("enter"); };
  button->OnDoubleDwell = [&](TObject*) { events.push_back("double dwell"); };
  desk.moveTo(button);
  desk.advance(4000);
  // Each repeat takes the 500 ms pause and a full 1000 ms dwell, so the presses are 1500 ms apart.
  EXPECT_EQ(pressedAt, (std::vector<std::int64_t>{1000, 2500, 4000}));
  // A repeat raises enter again and then double dwell ahead of its click. The list ends with the
  // click at 4000 ms, so the enter of the next repeat comes later than the press before it.
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "click", "enter", "double dwell", "click",
                                              "enter", "double dwell", "click"}));
}

TEST(TUCLabelComponent, EachRepeatIsAWholeDwellFromTheEndOfItsPause)
{
  // The pause before a repeat is no dwell time, also when the loop was held
  // up during it and the pause ended late: the repeat's dwell counts from
  // when the pause ended, not from the press before it.
  struct Case {
    const char* what;
    int pause;
    int steps;
    int heldUpMs; // the loop is blocked this long in the middle of each pause
    // Undisturbed, the second press comes at 750 + 500 + 750 = 2000. When held up, the loop runs
    // to 750 + 250 = 1000 and is then blocked until 1300, so the pause that was due to end at 1250
    // ends at 1300, and the press comes at 1300 + 750 = 2050.
    std::vector<std::int64_t> pressedAt;
  } cases[] = {
      {"a gaze dialog's dwell", 750, 100, 0, {750, 2000, 3250}},
      {"the loop held up during the pause", 750, 100, 300, {750, 2050, 3350}},
      {"the grid's steps", 1500, 10, 0, {1500, 3500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, c.pause, c.steps);
    button->EyeRepeat = true;
    button->SetBreakTimeForDoubleDwell(500);
    std::vector<std::int64_t> pressedAt;
    const std::int64_t start = desk.clock().nowMs();
    button->OnClick = [&](TObject*) { pressedAt.push_back(desk.clock().nowMs() - start); };
    desk.moveTo(button);
    // Ends at the last expected time even when a press fails to come, so a missing press gives a
    // failed comparison and not an endless loop.
    while (desk.clock().nowMs() - start < c.pressedAt.back()) {
      const std::size_t presses = pressedAt.size();
      desk.advance(1);
      // A larger count than before the advance means that a press has just happened, which is
      // where its pause begins.
      if (c.heldUpMs && pressedAt.size() > presses) {
        desk.advance(250);
        desk.stall(c.heldUpMs);
      }
    }
    EXPECT_EQ(pressedAt, c.pressedAt);
  }
}

TEST(TUCLabelComponent, AHiddenButtonNeverFinishesADwell)
{
  struct Case {
    const char* what;
    void (*hide)(TUCLabelComponent&);
  } cases[] = {
      {"NewSetVisible", [](TUCLabelComponent& b) { b.NewSetVisible(false); }},
      {"Visible", [](TUCLabelComponent& b) { b.SetVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, 1000, 10);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    desk.moveTo(button);
    desk.advance(500);
    // Half of the dwell has passed. The 3000 ms that follow would be more than enough to finish it
    // if hiding did not break it off.
    c.hide(*button);
    desk.advance(3000);
    EXPECT_EQ(clicks, 0) << "the pointer still lies where the button was";

    // Shown again under the pointer, it waits for the pointer to come in.
    button->NewSetVisible(true);
    desk.round();
    desk.advance(3000);
    EXPECT_EQ(clicks, 0);
    desk.moveTo(700, 500);
    desk.moveTo(button);
    desk.advance(1000);
    EXPECT_EQ(clicks, 1);
  }
}

TEST(TUCLabelComponent, DwellsOnlyWhenThePointerComesInFromOutside)
{
  struct Case {
    const char* what;
    // Brings the button, at 100, 50, 200 x 100, and the pointer together.
    void (*meet)(Desk&, TUCLabelComponent&);
    bool presses; // before the pointer has left and come back
  } cases[] = {
      {"the pointer moved in", [](Desk& d, TUCLabelComponent& b) { d.moveTo(&b); }, true},
      {"the pointer set on it from code, as the scan does",
       [](Desk& d, TUCLabelComponent&) {
         SetCursorPos(200, 100);
         d.round();
       },
       true},
      {"shown under the resting pointer",
       [](Desk& d, TUCLabelComponent& b) {
         // The button is hidden before the pointer is moved, so the pointer never crosses its
         // edge; it is the button that comes to the pointer.
         b.NewSetVisible(false);
         d.moveTo(200, 100);
         b.NewSetVisible(true);
         d.round();
       },
       false},
      {"moved under the resting pointer",
       [](Desk& d, TUCLabelComponent& b) {
         // The button goes out of the way first and returns under a pointer that is already at
         // rest, which is no entry either.
         b.SetBounds(400, 300, 200, 100);
         d.moveTo(200, 100);
         b.SetBounds(100, 50, 200, 100);
         d.round();
       },
       false},
      {"uncovered by a dialog answered over it",
       [](Desk& d, TUCLabelComponent&) {
         auto* dialog = new TForm(&d.app());
         dialog->SetBounds(50, 20, 400, 300);
         // The answer has to be set before ShowModal, which does not return until ModalResult is
         // given.
         d.answerNextModal([&d](TForm& f) {
           d.moveTo(210, 110); // the user's answer lies over the button
           // Twice the dwell time passes over the button's place while the dialog covers it, and
           // none of it may count.
           d.advance(2000);
           f.ModalResult = mrOk;
         });
         // Off both the button and the dialog, so the only way onto the button is the dialog
         // closing above it.
         d.moveTo(600, 500);
         dialog->ShowModal();
         d.round();
       },
       false},
      {"told to wait while it dwells",
       [](Desk& d, TUCLabelComponent& b) {
         d.moveTo(&b);
         d.advance(500);
         b.WaitForNewEntry();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, 1000, 10);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    c.meet(desk, *button);
    // Three times the dwell time, so a dwell that was started by mistake would show as a press.
    desk.advance(3000);
    EXPECT_EQ(clicks, c.presses ? 1 : 0);
    if (c.presses)
      continue;
    EXPECT_TRUE(button->waitsForNewEntry());
    EXPECT_EQ(button->bar(), nullptr) << "no bar promises a press";
    desk.click();
    EXPECT_EQ(clicks, 1) << "a click still presses";
    desk.moveTo(700, 500);
    // A real entry ends the waiting, and the dwell then needs its full 1000 ms.
    desk.moveTo(button);
    desk.advance(1000);
    EXPECT_EQ(clicks, 2) << "out and back in, the dwell presses";
  }
}

TEST(TUCLabelComponent, DisableMouseClickLetsOnlyADwellPress)
{
  GazeFolder folder;
  Desk desk;
  auto* button = dwellButton(desk, 1000, 10);
  button->DisableMouseClick = true;
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // The click also brings the pointer onto the button, which starts the dwell that presses further
  // down. DisableMouseClick stops the mouse and a call to Click alike, but not that dwell.
  desk.click(button);
  EXPECT_EQ(clicks, 0);
  button->Click();
  EXPECT_EQ(clicks, 0);
  desk.advance(1000);
  EXPECT_EQ(clicks, 1);
}

TEST(TUCLabelComponent, HighlightsWhileThePointerIsOn)
{
  GazeFolder folder;
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(0, 0, 200, 100);
  button->SetColor(clNavy);
  button->Highlight = true;
  desk.moveTo(button);
  EXPECT_EQ(button->Color(), clPurple);
  ASSERT_NE(button->background(), nullptr);
  // The colour is held both by the label and by the brush of its background, and the two have to
  // change and return together.
  EXPECT_EQ(button->background()->Brush().Color, clPurple);
  desk.moveTo(500, 500);
  EXPECT_EQ(button->Color(), clNavy);
  EXPECT_EQ(button->background()->Brush().Color, clNavy);
}

TEST(TUCLabelComponent, APressLeavesNoHighlightWhereThePointerIsNot)
{
  struct Case {
    const char* what;
    bool dialog; // the press opens a dialog that takes the pointer away
  } cases[] = {{"a dialog answered elsewhere", true}, {"a press from code", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, 1000, 10);
    button->SetColor(clNavy);
    button->Highlight = true;
    auto* dialog = new TForm(&desk.app());
    dialog->SetBounds(50, 20, 400, 300);
    button->OnClick = [&](TObject*) {
      if (!c.dialog)
        return;
      // Runs while OnClick is still at work, so the pointer leaves the button in the middle of its
      // own press. The highlight must not be set again once the handler returns.
      desk.answerNextModal([&desk](TForm& f) {
        desk.moveTo(420, 280); // on the dialog, off the button
        f.ModalResult = mrOk;
      });
      dialog->ShowModal();
    };
    if (c.dialog) {
      desk.moveTo(button);
      desk.advance(1000);
    } else {
      desk.moveTo(700, 500);
      // The pointer is elsewhere, so the press must not leave the button purple with no later
      // leave to clear it.
      button->Click();
    }
    desk.round();
    EXPECT_EQ(button->Color(), clNavy);
    desk.moveTo(button);
    EXPECT_EQ(button->Color(), clPurple) << "the next visit highlights again";
  }
}

TEST(TUCLabelComponent, TheSwitchHooksTakeAtLeastOneStep)
{
  GazeFolder folder;
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(100, 50, 200, 100);
  button->EyeStepsOnBar = 10;
  button->SetBrainFingerStep(0);
  EXPECT_EQ(button->EyeStepsOnBar, 1);
  button->SetBrainFingerStep(40);
  EXPECT_EQ(button->EyeStepsOnBar, 40);
  // The argument counts from 0, so 0 draws step 1. At 40 steps the sides are 200 * 39 / 40 = 195
  // and 100 * 39 / 40 = 97.5, cut to 97. Of the 5 and 3 pixels left over, the larger halves, 3 and
  // 2, go to the left and top.
  button->SetBarSize(0);
  ASSERT_NE(button->bar(), nullptr);
  EXPECT_EQ(button->bar()->BoundsRect(), Bounds(103, 52, 195, 97)) << "the bar of step 1 of 40";
}

TEST(TUCLabelComponent, AHandlerMayFreeTheButtonItPressed)
{
  GazeFolder folder;
  Desk desk;
  auto* button = dwellButton(desk, 1000, 10);
  button->EyeRepeat = true;
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    ++clicks;
    // The button is destroyed while its own press is still running, and EyeRepeat would have it
    // start another dwell. After OnClick returns, the press must not touch the button any more,
    // and neither may this test.
    button->Free();
  };
  desk.moveTo(button);
  desk.advance(3000);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(desk.form().ControlCount(), 0) << "the bar and background went with it";
}

TEST(TUCLabelComponent, AFormFreedDuringADwellTakesItsButtonsWithIt)
{
  GazeFolder folder;
  Desk desk;
  desk.form();
  auto* screen = new TForm(&desk.app());
  screen->SetBorderStyle(bsNone);
  screen->SetBounds(0, 0, 800, 600);
  screen->Loaded();
  screen->Show();
  // Owned by the application but placed on the form: the form frees it.
  auto* button = new TUCLabelComponent(&desk.app());
  button->SetParent(screen);
  button->SetBounds(0, 0, 200, 100);
  button->EyePauseToClick = 1000;
  button->EyeStepsOnBar = 10;
  button->seteyedwell(true);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  desk.moveTo(button);
  // Half of the dwell has passed, so its timing is still running when the form is freed.
  desk.advance(500);
  screen->Free();
  // Long enough for anything left of the dwell to fire at the freed button.
  desk.advance(3000);
  EXPECT_EQ(clicks, 0);
}

TEST(TUCLabelComponent, TracesToLogTxtInTheCurrentFolder)
{
  GazeFolder folder;
  // This text must be gone afterwards: the trace starts anew and does not add to an earlier run.
  folder.dir().write("log.txt", "an earlier run\r\n");
  Desk desk;
  auto* button = dwellButton(desk, 1000, 10);
  desk.moveTo(button);
  desk.moveTo(600, 600);
  const std::string log = folder.dir().read("log.txt");
  EXPECT_EQ(log.find("an earlier run"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // log begins with these lines.
  EXPECT_EQ(log.rfind("MouseEnter\r\nHighLight on\r\n", 0), 0u) << log;
  EXPECT_NE(log.find("Setuppbandtimer: enable internalTimer\r\n"), std::string::npos);
  EXPECT_NE(log.find("Enter: CMMouseLeave\r\nMouseleave\r\n"), std::string::npos);
}

TEST(TUCLabelComponent, APointerThatLeavesTheWindowNeverPresses)
{
  struct Case {
    const char* what;
    // Even 900 of the 1000 ms must be lost on leaving; the return needs 999 + 1 ms again.
    int restBefore; // ms on the button before the pointer leaves
  } cases[] = {
      {"leaves at once", 0},
      {"leaves half way", 500},
      {"leaves one step before the press", 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    Desk desk;
    auto* button = dwellButton(desk, 1000, 10);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    desk.moveTo(button);
    desk.advance(c.restBefore);
    // The pointer goes out of the window without moving onto anything else in it, and this too has
    // to end the dwell.
    desk.leaveWindow();
    desk.advance(10'000);
    EXPECT_EQ(clicks, 0) << "the user looked away from the window";

    // Back on the button, the dwell starts afresh.
    desk.moveTo(button);
    desk.advance(999);
    EXPECT_EQ(clicks, 0);
    desk.advance(1);
    EXPECT_EQ(clicks, 1);
  }
}

TEST(TUCLabelComponent, ShowingTheTwelveButtonsPaintsTheWindowOnce)
{
  Desk desk;
  std::vector<TUCLabelComponent*> buttons;
  for (int k = 0; k < 12; ++k) {
    // Lays the buttons out in 4 columns and 3 rows without gaps; number 5, for example, goes to
    // 80, 60.
    buttons.push_back(desk.place<TUCLabelComponent>(80 * (k % 4), 60 * (k / 4), 80, 60));
    buttons.back()->NewSetVisible(false);
  }
  // Lets the paint caused by placing and hiding take place before the count is read, so that only
  // the showing is measured.
  desk.round();
  const int before = desk.app().compositor().paints(desk.form());
  for (TUCLabelComponent* button : buttons)
    button->NewSetVisible(true);
  // All twelve changes come before this one round, so they have to share a single paint.
  desk.round();
  EXPECT_EQ(desk.app().compositor().paints(desk.form()), before + 1);
}

TEST(TUCLabelComponent, ANewColourShowsInTheNextPictureAfterOnePaint)
{
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(100, 50, 200, 100);
  button->SetCaption(u"k");
  desk.render(); // its face is made at its first paint
  desk.round();
  // Nothing may be waiting to be painted here, or the later paint could not be put down to
  // SetColor.
  ASSERT_FALSE(desk.form().needsPaint());
  button->SetColor(clRed);
  desk.round();
  EXPECT_EQ(desk.render().at(110, 60), clRed);
  EXPECT_FALSE(desk.form().needsPaint()); // no second paint to catch up
}
