/*
 * Works radio groups, check boxes, combo boxes, track bars and scroll bars both from code and with
 * the mouse, and counts the notifications that follow. Two subclasses count calls of the virtual
 * Click, while the other tests count or record calls of event handlers. Several setters are called
 * again with the value already held, to show that this raises nothing. Mouse points are worked out
 * in the control's own coordinates and turned into screen coordinates for the desk.
 */
#include "Desk.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntExtCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A group that counts how often its Click runs, as a subclass that adds to
// the click (a settings-bound group) sees it.
class CountingGroup : public TTntRadioGroup {
public:
  using TTntRadioGroup::TTntRadioGroup;
  int clicks = 0;
  // -2 cannot be mistaken for -1, the usual index for no item checked, so it shows that Click has
  // not run yet.
  int lastIndex = -2;
  void Click() override
  {
    // The index is read after the inherited Click, so lastIndex holds what a subclass finds once
    // the base class has done its part.
    TTntRadioGroup::Click();
    ++clicks;
    lastIndex = ItemIndex();
  }
};

TEST(TTntRadioGroup, CodeAndClicksCheckAnItemAndRunClickOncePerChange)
{
  lumivox::test::Desk desk;
  auto* group = desk.place<CountingGroup>(10, 10, 200, 100);
  group->SetCaption(u"Copy from a...");
  group->Items()->Add(u"State");
  group->Items()->Add(u"Button");
  desk.round();

  group->SetItemIndex(0); // from code: the button's click
  EXPECT_EQ(group->clicks, 1);
  group->SetItemIndex(0);
  EXPECT_EQ(group->clicks, 1);

  desk.moveTo(
      group->ClientToScreen(TPoint{group->itemRect(1).Left + 5, group->itemRect(1).Top + 5}).X,
      group->ClientToScreen(TPoint{group->itemRect(1).Left + 5, group->itemRect(1).Top + 5}).Y);
  desk.click();
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(group->clicks, 2);
  EXPECT_EQ(group->lastIndex, 1);
  desk.click(); // the checked item again: nothing changes
  EXPECT_EQ(group->clicks, 2);

  // With two items, 9 is cut to index 1.
  group->SetItemIndex(9); // past the end: the last item
  EXPECT_EQ(group->ItemIndex(), 1);
}

class CountingCheckBox : public TCheckBox {
public:
  using TCheckBox::TCheckBox;
  int clicks = 0;
  void Click() override
  {
    TCheckBox::Click();
    ++clicks;
  }
};

TEST(TCheckBox, ASubclassSeesOneClickPerUserToggle)
{
  lumivox::test::Desk desk;
  auto* box = desk.place<CountingCheckBox>(10, 10, 120, 20);
  int handler = 0;
  box->OnClick = [&](TObject*) { ++handler; };
  desk.click(box);
  EXPECT_TRUE(box->Checked());
  // One press makes one call of the virtual Click, and the inherited Click raises the handler
  // once.
  EXPECT_EQ(box->clicks, 1);
  EXPECT_EQ(handler, 1);
  box->Click(); // from code: the event only, no toggle
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(handler, 2);
}

TEST(TComboBox, TheListOfADropDownInAModalDialogTakesTheClick)
{
  lumivox::test::Desk desk;
  auto* dialog = new TForm(&desk.app());
  dialog->SetBounds(100, 100, 300, 200);
  auto* combo = new TComboBox(dialog);
  combo->SetParent(dialog);
  combo->SetBounds(10, 10, 150, 22);
  combo->Style = csDropDownList;
  for (const char* S : {"Most likely character #", "Most likely word #", "European letter"})
    combo->Items()->Add(S);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  // ShowModal does not return before the dialog ends, so the clicks must be handed over
  // beforehand, to run while it is open.
  desk.answerNextModal([&](TForm& f) {
    desk.click(combo);
    ASSERT_TRUE(combo->DroppedDown());
    TCanvas Measure;
    Measure.Font = combo->Font();
    const int Row = Measure.TextHeight(AnsiString("Wg"));
    const TPoint Below = combo->ClientToScreen(TPoint{10, combo->Height()});
    // The height of a row is measured in the combo box's own font. For a row of 13 pixels the
    // point lies 2 + 26 + 6 = 34 below the field, in the middle of the third row, which covers 28
    // to 40.
    desk.click(Below.X, Below.Y + 2 + 2 * Row + Row / 2); // the third item
    f.ModalResult = mrOk;
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
}

TEST(TComboBox, APressOnTheFieldOpensTheListAndTheNextPressClosesIt)
{
  lumivox::test::Desk desk;
  auto* combo = desk.place<TComboBox>(10, 10, 150, 22);
  combo->Items()->Add("one");
  desk.click(combo);
  EXPECT_TRUE(combo->DroppedDown());
  desk.click(combo);
  EXPECT_FALSE(combo->DroppedDown());
  // A third press shows that closing the list by a press leaves the field able to open it again.
  desk.click(combo);
  EXPECT_TRUE(combo->DroppedDown());
}

TEST(TTrackBar, PositionFromCodeIsClampedAndRaisesOnChangeOnlyWhenItMoves)
{
  lumivox::test::Desk desk;
  auto* bar = desk.place<TTrackBar>(10, 10, 220, 40);
  bar->SetMin(1);
  bar->SetMax(4);
  int changes = 0;
  // Attached after the range is set, so a move of the thumb caused by the new limits would not be
  // counted.
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetPosition(3);
  bar->SetPosition(3);
  bar->SetPosition(99);
  EXPECT_EQ(bar->Position(), 4);
  // The first call with 3 counts, its repeat does not, and 99 counts as a move from 3 to the
  // maximum of 4.
  EXPECT_EQ(changes, 2);
  // A press at the left end moves the thumb there.
  desk.click(bar->ClientToScreen(TPoint{10, 20}).X, bar->ClientToScreen(TPoint{10, 20}).Y);
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(changes, 3);
}

TEST(TScrollBar, AClickOnAnArrowRaisesOnScrollThenOnChange)
{
  lumivox::test::Desk desk;
  auto* bar = desk.place<TScrollBar>(10, 10, 200, 16);
  bar->SetParams(50, 0, 100);
  std::vector<std::string> events;
  bar->OnScroll = [&](TObject*, TScrollCode Code, int& Pos) {
    events.push_back(Code == scLineDown ? "line down to " + std::to_string(Pos) : "other");
  };
  bar->OnChange = [&](TObject*) { events.push_back("change " + std::to_string(bar->Position())); };
  // The bar is 200 wide, so x = 195 falls on the arrow at its right end. One step from 50 gives
  // 51, and the scroll handler hears of it before the change handler does.
  desk.click(bar->ClientToScreen(TPoint{195, 8}).X, bar->ClientToScreen(TPoint{195, 8}).Y);
  EXPECT_EQ(events, (std::vector<std::string>{"line down to 51", "change 51"}));
  bar->SetPosition(51); // unchanged from code: nothing
  EXPECT_EQ(events.size(), 2u);
}

} // namespace
