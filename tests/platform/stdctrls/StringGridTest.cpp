/*
 * Places a string grid on a test desk and checks that a mouse press selects a cell before the
 * handlers run and that a handler can refuse a selection.
 */
#include "Desk.h"
#include "platform/vcl/Grids.h"

#include <gtest/gtest.h>

namespace {

TEST(TStringGrid, APressMovesTheRowBeforeTheMouseDownAndClickHandlersRun)
{
  lumivox::test::Desk desk;
  auto* grid = desk.place<TStringGrid>(10, 10, 400, 300);
  grid->SetColCount(3);
  grid->SetRowCount(8);
  grid->SetColWidths(1, 120);
  grid->SetRowHeights(4, 40);
  grid->SetCells(1, 4, "four");
  int rowAtDown = -1;
  int rowAtClick = -1;
  // Both handlers read Row() while they run, so a grid that moved the selection after raising the
  // events would leave the old row in them.
  grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    rowAtDown = grid->Row();
  };
  grid->OnClick = [&](TObject*) { rowAtClick = grid->Row(); };
  const TRect R = grid->CellRect(1, 4);
  EXPECT_EQ(R.Width(), 120);
  EXPECT_EQ(R.Height(), 40);
  // Five pixels in from the cell's corner, so the press lands inside cell (1, 4).
  const TPoint P = grid->ClientToScreen(TPoint{R.Left + 5, R.Top + 5});
  desk.click(P.X, P.Y);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(rowAtDown, 4);
  EXPECT_EQ(rowAtClick, 4);
  EXPECT_EQ(grid->Cells(grid->Col(), grid->Row()), "four");
}

TEST(TStringGrid, OnSelectCellCanRefuseAMove)
{
  lumivox::test::Desk desk;
  auto* grid = desk.place<TStringGrid>(10, 10, 400, 300);
  grid->OnSelectCell = [](TObject*, int, int ARow, bool& CanSelect) { CanSelect = ARow != 3; };
  grid->SetRow(3);
  // The grid starts on row 1, and a refused move leaves it there.
  EXPECT_EQ(grid->Row(), 1);
  grid->SetRow(2);
  EXPECT_EQ(grid->Row(), 2);
  int Col = 0, Row = 0;
  // A point outside the cells gives false and overwrites the 0 in Row with -1.
  EXPECT_FALSE(grid->MouseToCell(1000, 1000, Col, Row));
  EXPECT_EQ(Row, -1);
}

} // namespace
