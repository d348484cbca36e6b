/*
 * Checks which events standard controls raise when code sets them and when a user acts on them.
 * The fixture places five controls that share one click counter and one change counter. Each table
 * case acts on a fresh fixture, and the loop then compares both counters and runs the case's own
 * check of the final state. The remaining tests cover mask places, typing limits and two-byte
 * characters.
 */
#include "Desk.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The five controls whose events differ between a set from code and a user's
// action, each counting its OnClick and OnChange.
struct Controls {
  // Must stay the first member: the controls below are placed on it while the members are
  // initialised in the order of their declaration.
  lumivox::test::Desk desk{800, 600};
  TCheckBox* check = desk.place<TCheckBox>(10, 10, 120, 20);
  TListBox* list = desk.place<TListBox>(10, 40, 120, 100);
  TMaskEdit* mask = desk.place<TMaskEdit>(10, 150, 120, 22);
  TComboBox* combo = desk.place<TComboBox>(10, 180, 120, 22);
  TEdit* edit = desk.place<TEdit>(10, 210, 120, 22);
  int clicks = 0;
  int changes = 0;

  Controls()
  {
    for (const char* S : {"zero", "one", "two"}) {
      list->Items()->Add(S);
      combo->Items()->Add(S);
    }
    combo->Style = csDropDownList;
    // The mask has three digit places, and its last field gives the underscore shown in an empty
    // place.
    mask->SetEditMask("099;1;_");
    auto click = [this](TObject*) { ++clicks; };
    auto change = [this](TObject*) { ++changes; };
    // The handlers come after the items, style and mask are set, so this preparation is not
    // counted.
    check->OnClick = click;
    list->OnClick = click;
    combo->OnClick = click;
    mask->OnChange = change;
    combo->OnChange = change;
    edit->OnChange = change;
    desk.round();
  }
};

struct Case {
  const char* what;
  std::function<void(Controls&)> act;
  // The expected totals over all the controls, so an event from a control the case did not touch
  // also fails it.
  int clicks;
  int changes;
  // Does nothing by default, so a case for which the counters say enough can leave it out.
  std::function<void(Controls&)> check = [](Controls&) {};
};

TEST(TStandardControls, SetFromCodeAndUserActionsRaiseTheirEventsOnce)
{
  const Case cases[] = {
      {"check box ticked from code", [](Controls& c) { c.check->SetChecked(true); }, 1, 0,
       [](Controls& c) { EXPECT_TRUE(c.check->Checked()); }},
      {"check box set to the tick it has", [](Controls& c) { c.check->SetChecked(false); }, 0, 0},
      {"check box ticked twice from code",
       [](Controls& c) {
         // Only the first call changes the tick, so two calls give one OnClick.
         c.check->SetChecked(true);
         c.check->SetChecked(true);
       },
       1, 0},
      {"check box clicked by the user", [](Controls& c) { c.desk.click(c.check); }, 1, 0,
       [](Controls& c) { EXPECT_TRUE(c.check->Checked()); }},
      {"check box clicked twice by the user",
       [](Controls& c) {
         c.desk.click(c.check);
         c.desk.click(c.check);
       },
       2, 0, [](Controls& c) { EXPECT_FALSE(c.check->Checked()); }},
      {"list box selection from code", [](Controls& c) { c.list->SetItemIndex(2); }, 0, 0,
       [](Controls& c) { EXPECT_EQ(c.list->ItemIndex(), 2); }},
      {"list box selection out of range from code", [](Controls& c) { c.list->SetItemIndex(7); }, 0,
       0, [](Controls& c) { EXPECT_EQ(c.list->ItemIndex(), -1); }},
      {"list box item pressed by the user",
       [](Controls& c) {
         const TRect R = c.list->ItemRect(1);
         const TPoint P = c.list->ClientToScreen(TPoint{R.Left + 5, R.Top + 2});
         c.desk.click(P.X, P.Y);
       },
       1, 0, [](Controls& c) { EXPECT_EQ(c.list->ItemIndex(), 1); }},
      {"list box item double-clicked by the user",
       [](Controls& c) {
         int doubles = 0;
         // Kept apart from the fixture's counters, since a double click should add one OnDblClick
         // but still only one OnClick.
         c.list->OnDblClick = [&doubles](TObject*) { ++doubles; };
         // Three rows high: the middle of the box is item 1.
         c.list->SetHeight(3 * c.list->ItemHeight() + 4);
         c.desk.doubleClick(c.list);
         EXPECT_EQ(doubles, 1);
         // The handler refers to the local counter, which ends with this lambda while the list
         // lives on, so it must be detached here.
         c.list->OnDblClick = nullptr;
       },
       1, 0, [](Controls& c) { EXPECT_EQ(c.list->ItemIndex(), 1); }},
      {"list box moved by the arrow key",
       [](Controls& c) {
         c.list->SetItemIndex(0);
         c.list->SetFocus();
         c.desk.key(VK_DOWN);
       },
       1, 0, [](Controls& c) { EXPECT_EQ(c.list->ItemIndex(), 1); }},
      {"mask edit text from code", [](Controls& c) { c.mask->SetText("5"); }, 0, 1,
       [](Controls& c) {
         // EditText shows empty places as underscores, while Text gives them as blanks.
         EXPECT_EQ(c.mask->EditText(), "5__");
         EXPECT_EQ(c.mask->Text(), "5  ");
       }},
      {"mask edit text that formats as shown already",
       [](Controls& c) {
         // The first call turns the field into "42_". The other two format to the same, so
         // OnChange is raised once.
         c.mask->SetText("42");
         c.mask->SetText("42 ");
         c.mask->SetText("42");
       },
       0, 1, [](Controls& c) { EXPECT_EQ(c.mask->EditText(), "42_"); }},
      {"mask edit text longer than the mask", [](Controls& c) { c.mask->SetText("1234"); }, 0, 1,
       [](Controls& c) { EXPECT_EQ(c.mask->EditText(), "123"); }},
      {"mask edit typed digits and a refused letter",
       [](Controls& c) {
         c.mask->SetFocus();
         // The 7 and the 8 each raise OnChange. The refused x raises nothing and takes no place,
         // so 8 lands right after 7.
         c.desk.type("7x8");
       },
       0, 2, [](Controls& c) { EXPECT_EQ(c.mask->EditText(), "78_"); }},
      {"combo box selection from code", [](Controls& c) { c.combo->SetItemIndex(1); }, 0, 0,
       [](Controls& c) { EXPECT_EQ(c.combo->Text(), "one"); }},
      {"combo box text from code", [](Controls& c) { c.combo->SetText("two"); }, 0, 0,
       [](Controls& c) { EXPECT_EQ(c.combo->ItemIndex(), 2); }},
      {"combo box item chosen from the open list",
       [](Controls& c) {
         c.desk.click(c.combo);
         // A failure here leaves only this lambda, and the loop still goes on to compare the
         // counters.
         ASSERT_TRUE(c.combo->DroppedDown());
         // The list opens below the field; its second row is item 1.
         TCanvas Measure;
         Measure.Font = c.combo->Font();
         const int Row = Measure.TextHeight(AnsiString("Wg"));
         const TPoint Below = c.combo->ClientToScreen(TPoint{10, c.combo->Height()});
         // Aims at the middle of the second row: with rows 16 pixels high that is 2 + 16 + 8 = 26
         // below the field.
         c.desk.click(Below.X, Below.Y + 2 + Row + Row / 2);
       },
       1, 1,
       [](Controls& c) {
         EXPECT_EQ(c.combo->ItemIndex(), 1);
         EXPECT_FALSE(c.combo->DroppedDown());
       }},
      {"combo box moved by the arrow key",
       [](Controls& c) {
         c.combo->SetFocus();
         // Nothing is selected at first, so the key goes from -1 to item 0.
         c.desk.key(VK_DOWN);
       },
       1, 1, [](Controls& c) { EXPECT_EQ(c.combo->ItemIndex(), 0); }},
      {"edit text from code", [](Controls& c) { c.edit->SetText("abc"); }, 0, 1},
      {"edit text set twice to the same",
       [](Controls& c) {
         c.edit->SetText("abc");
         c.edit->SetText("abc");
       },
       0, 1},
      {"edit typed by the user",
       [](Controls& c) {
         c.edit->SetFocus();
         // Each typed character is a change of its own, hence two.
         c.desk.type("hi");
       },
       0, 2, [](Controls& c) { EXPECT_EQ(c.edit->Text(), "hi"); }},
      {"read-only edit typed by the user and set from code",
       [](Controls& c) {
         c.edit->SetReadOnly(true);
         c.edit->SetFocus();
         c.desk.type("hi");
         // Read-only stops the user but not code, so the one change counted comes from this call.
         c.edit->SetText("code");
       },
       0, 1, [](Controls& c) { EXPECT_EQ(c.edit->Text(), "code"); }},
      {"edit selection replaced from code",
       [](Controls& c) {
         c.edit->SetText("hello world");
         // Selects positions 6 to 11, "world". The new text leaves the caret behind it, at 6 + 5 =
         // 11, with nothing selected. Setting the text and replacing the selection count one
         // change each.
         c.edit->SetSelStart(6);
         c.edit->SetSelLength(5);
         c.edit->SetSelText("there");
       },
       0, 2,
       [](Controls& c) {
         EXPECT_EQ(c.edit->Text(), "hello there");
         EXPECT_EQ(c.edit->SelStart(), 11);
         EXPECT_EQ(c.edit->SelLength(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case starts the counters at zero and the controls without a selection
    // or text.
    auto controls = std::make_unique<Controls>();
    c.act(*controls);
    EXPECT_EQ(controls->clicks, c.clicks);
    EXPECT_EQ(controls->changes, c.changes);
    c.check(*controls);
  }
}

TEST(TMaskEdit, TwoDigitMaskKeepsItsTextAndBackspaceBlanksAPlace)
{
  lumivox::test::Desk desk;
  auto* edit = desk.place<TMaskEdit>(10, 10, 60, 22);
  edit->SetEditMask("09");
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("7");
  EXPECT_EQ(edit->EditText(), "7_");
  EXPECT_EQ(edit->Text(), "7 ");
  edit->SetFocus();
  // Puts the caret behind the 7, so Backspace blanks the first place. The mask keeps both places,
  // and the text becomes "__" rather than shorter.
  edit->SetSelStart(1);
  desk.key(VK_BACK);
  EXPECT_EQ(edit->EditText(), "__");
  EXPECT_EQ(changes, 2);
}

TEST(TMaskEdit, AClickBehindTheDigitsTypesOnAtTheFirstBlank)
{
  lumivox::test::Desk desk;
  auto* edit = desk.place<TMaskEdit>(10, 10, 80, 22);
  edit->SetEditMask("099;1;_");
  edit->SetText("5");
  // 75 is close to the right edge of the 80 pixel field, far behind the single digit. Typing still
  // goes on in the second place, so "5" becomes "507".
  const TPoint Right = edit->ClientToScreen(TPoint{75, 11});
  desk.click(Right.X, Right.Y);
  desk.type("07");
  EXPECT_EQ(edit->EditText(), "507");
  EXPECT_EQ(edit->Text(), "507");
}

TEST(TEdit, MaxLengthLimitsTypingButNotCode)
{
  lumivox::test::Desk desk;
  auto* edit = desk.place<TEdit>(10, 10, 100, 22);
  edit->SetMaxLength(3);
  edit->SetFocus();
  desk.type("abcd");
  EXPECT_EQ(edit->Text(), "abc");
  // The limit of 3 stopped the typed d, but these six characters set from code are kept whole.
  edit->SetText("longer");
  EXPECT_EQ(edit->Text(), "longer");
}

TEST(TEdit, ShiftJisCaretNeverSplitsACharacter)
{
  lumivox::test::Desk desk;
  // The code page applies beyond this control, so it is put back at the end. The checks between
  // are EXPECT ones, which carry on after a failure and so reach that line.
  const int Saved = lumivox::ansiCodePage();
  lumivox::setAnsiCodePage(lumivox::CP_SHIFTJIS);
  auto* edit = desk.place<TEdit>(10, 10, 100, 22);
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  edit->SetText("a\x82\xa0"
                "b");   // a, hiragana a (two bytes), b
  edit->SetSelStart(2); // inside the pair: snaps to its start
  EXPECT_EQ(edit->SelStart(), 1);
  edit->SetFocus();
  // The bytes are a at 0, the pair at 1 and 2, and b at 3, so one step right goes from 1 to 3.
  // Backspace then removes both bytes of the pair.
  desk.key(VK_RIGHT);
  EXPECT_EQ(edit->SelStart(), 3);
  desk.key(VK_BACK);
  EXPECT_EQ(edit->Text(), "ab");
  lumivox::setAnsiCodePage(Saved);
}

} // namespace
