/*
 * Checks how a TListView reports selection, scrolls by rows, deletes and sorts. The fixture builds
 * a two-column view, fills it and logs selection, press and click events as strings in one vector,
 * so a test can compare their order as well as their number. Each test builds its own fixture, so
 * no rows or events carry over.
 */
#include "Desk.h"
#include "platform/vcl/ComCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Files {
  lumivox::test::Desk desk;
  TListView* view = desk.place<TListView>(10, 10, 300, 200);
  std::vector<std::string> events;

  explicit Files(int Rows)
  {
    view->RowSelect = true;
    view->Columns()->Add()->Caption = "Name";
    view->Columns()->Add()->Caption = "Date";
    for (int i = 0; i < Rows; ++i) {
      TListItem* Item = view->Items()->Add();
      Item->SetCaption("file" + std::to_string(i));
      Item->SubItems()->Add("2026-12-" + std::to_string(i + 1));
    }
    // The handlers are attached after the rows are added, so filling the view logs nothing.
    view->OnSelectItem = [this](TObject*, TListItem* Item, bool Selected) {
      events.push_back(Item->Caption() + (Selected ? " on" : " off"));
    };
    view->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
      // Logs the selection as it stands during the press, which shows whether the row was selected
      // before OnMouseDown ran.
      events.push_back("down at " + (view->Selected() ? view->Selected()->Caption() : "none"));
    };
    view->OnClick = [this](TObject*) { events.push_back("click"); };
    desk.round();
  }
};

TEST(TListView, SelectingFromCodeRaisesOnSelectItemAtOnceForTheOldRowThenTheNew)
{
  Files f(5);
  f.view->SetItemIndex(1);
  EXPECT_EQ(f.events, (std::vector<std::string>{"file1 on"}));
  f.view->Items()->Item(3)->SetSelected(true);
  EXPECT_EQ(f.events, (std::vector<std::string>{"file1 on", "file1 off", "file3 on"}));
  f.view->SetItemIndex(3); // already selected: nothing
  EXPECT_EQ(f.events.size(), 3u);
  EXPECT_EQ(f.view->Selected(), f.view->Items()->Item(3));
}

TEST(TListView, APressSelectsTheRowBeforeOnMouseDownAndOnClickFollows)
{
  Files f(5);
  const TRect R = f.view->Items()->Item(2)->DisplayRect();
  const TPoint P = f.view->ClientToScreen(TPoint{R.Left + 10, R.Top + 2});
  f.desk.click(P.X, P.Y);
  EXPECT_EQ(f.events, (std::vector<std::string>{"file2 on", "down at file2", "click"}));
}

TEST(TListView, RowsPerPageAndScrollingTheSelectionIntoView)
{
  Files f(40);
  const int Page = f.view->VisibleRowCount();
  ASSERT_GT(Page, 2);
  ASSERT_LT(Page, 40);
  f.view->SetItemIndex(30);
  f.view->Selected()->MakeVisible(false);
  // Scrolling down stops as soon as the row is the last one on the page: with a Page of 10, row 30
  // is at the bottom when row 21 is on top.
  EXPECT_EQ(f.view->topIndex(), 30 - Page + 1);
  f.view->Items()->Item(2)->MakeVisible(false);
  // Scrolling up stops with the row at the top instead.
  EXPECT_EQ(f.view->topIndex(), 2);
  EXPECT_EQ(f.view->TopItem(), f.view->Items()->Item(2));
}

TEST(TListView, ClearingRaisesOnDeletionForEveryRowAndLeavesNoSelection)
{
  Files f(3);
  f.view->SetItemIndex(1);
  int deleted = 0;
  f.view->OnDeletion = [&](TObject*, TListItem*) { ++deleted; };
  f.view->Items()->Clear();
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(f.view->Selected(), nullptr);
  EXPECT_EQ(f.view->ItemIndex(), -1);
}

TEST(TListView, AlphaSortUsesOnCompare)
{
  Files f(3);
  f.view->OnCompare = [](TObject*, TListItem* A, TListItem* B, int, int& Compare) {
    // The minus reverses the order: file2 against file0 compares positive, becomes negative, and
    // so file2 sorts first.
    Compare = -AnsiCompareText(A->Caption(), B->Caption()); // Z to A
  };
  f.view->AlphaSort();
  EXPECT_EQ(f.view->Items()->Item(0)->Caption(), "file2");
  EXPECT_EQ(f.view->Items()->Item(2)->Caption(), "file0");
}

} // namespace
