/*
 * Keeps a grid's text and objects in a sparse map, scrolls them under fixed headings, and handles
 * selection and painting. Presses, keys and the Col and Row setters all go through moveTo, which
 * limits the target, asks SelectCell and then scrolls the cell into view. CellRect turns the sizes
 * and the scroll position into pixels for both hit testing and painting, so the two agree on where
 * a cell lies.
 */
#include "platform/vcl/Grids.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"

#include <algorithm>

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetParentColor(false); // a field keeps its own face whatever its parent shows
}

void TStringGrid::SetColCount(int Value)
{
  Value = std::max(1, Value);
  if (Value == FColCount)
    return;
  FColCount = Value;
  // Cells cut off lose their text and object for good; growing the grid again shows them empty.
  std::erase_if(FCells, [&](const auto& E) { return E.first.first >= Value; });
  // The current cell is pulled back directly, without asking OnSelectCell.
  if (FCol >= Value)
    FCol = Value - 1;
  Invalidate();
}

void TStringGrid::SetRowCount(int Value)
{
  Value = std::max(1, Value);
  if (Value == FRowCount)
    return;
  FRowCount = Value;
  std::erase_if(FCells, [&](const auto& E) { return E.first.second >= Value; });
  if (FRow >= Value)
    FRow = Value - 1;
  // The lower bound is capped too, because std::clamp needs low <= high: with one fixed row and a
  // row count of 1, both bounds are 0.
  FTopRow = std::clamp(FTopRow, std::min(FixedRows, FRowCount - 1), FRowCount - 1);
  Invalidate();
}

void TStringGrid::SetDefaultColWidth(int Value)
{
  FDefaultColWidth = std::max(0, Value);
  // A new default drops widths set one by one, so set the default first.
  FColWidths.clear();
  Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int Value)
{
  FDefaultRowHeight = std::max(0, Value);
  FRowHeights.clear();
  Invalidate();
}

int TStringGrid::ColWidths(int Index) const
{
  const auto It = FColWidths.find(Index);
  return It == FColWidths.end() ? FDefaultColWidth : It->second;
}

void TStringGrid::SetColWidths(int Index, int Value)
{
  FColWidths[Index] = std::max(0, Value);
  Invalidate();
}

int TStringGrid::RowHeights(int Index) const
{
  const auto It = FRowHeights.find(Index);
  return It == FRowHeights.end() ? FDefaultRowHeight : It->second;
}

void TStringGrid::SetRowHeights(int Index, int Value)
{
  FRowHeights[Index] = std::max(0, Value);
  Invalidate();
}

AnsiString TStringGrid::Cells(int ACol, int ARow) const
{
  // Looks up with find, so reading an unset or outside cell gives an empty string and adds no
  // entry.
  const auto It = FCells.find({ACol, ARow});
  return It == FCells.end() ? AnsiString() : It->second.text;
}

void TStringGrid::SetCells(int ACol, int ARow, const AnsiString& Value)
{
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
    return;
  FCells[{ACol, ARow}].text = Value;
  Invalidate();
}

void* TStringGrid::Objects(int ACol, int ARow) const
{
  const auto It = FCells.find({ACol, ARow});
  return It == FCells.end() ? nullptr : It->second.object;
}

void TStringGrid::SetObjects(int ACol, int ARow, void* Value)
{
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
    return;
  // The grid only stores the pointer: it never frees it, and needs no repaint as it does not draw
  // it.
  FCells[{ACol, ARow}].object = Value;
}

void TStringGrid::SetTopRow(int Value)
{
  // Scrolls the view only; the current cell stays where it is, even if that is now out of sight.
  Value = std::clamp(Value, std::min(FixedRows, FRowCount - 1), FRowCount - 1);
  if (Value == FTopRow)
    return;
  FTopRow = Value;
  Invalidate();
}

int TStringGrid::VisibleRowCount() const
{
  int Y = 0;
  for (int r = 0; r < FixedRows && r < FRowCount; ++r)
    Y += RowHeights(r) + 1;
  // Each row takes its height plus one pixel of grid line. With a client height of 120 and rows of
  // 24, the heading ends at 25 and the next rows at 50, 75, 100 and 125, so three count.
  int N = 0;
  for (int r = FTopRow; r < FRowCount; ++r) {
    Y += RowHeights(r) + 1;
    if (Y > ClientHeight())
      break;
    ++N;
  }
  // At least 1, so that paging still moves when not even one row fits.
  return std::max(1, N);
}

int TStringGrid::VisibleColCount() const
{
  int X = 0;
  for (int c = 0; c < FixedCols && c < FColCount; ++c)
    X += ColWidths(c) + 1;
  int N = 0;
  for (int c = FLeftCol; c < FColCount; ++c) {
    X += ColWidths(c) + 1;
    if (X > ClientWidth())
      break;
    ++N;
  }
  return std::max(1, N);
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
  // Adds up the fixed lines before Index, then the scrolled ones from First. With widths of 64,
  // one fixed column and FLeftCol 3, column 4 starts at 65 + 65 = 130.
  auto edge = [this](int Index, int Fixed, int First, bool Cols) {
    int P = 0;
    for (int i = 0; i < Fixed && i < Index; ++i)
      P += (Cols ? ColWidths(i) : RowHeights(i)) + 1;
    if (Index < Fixed)
      return P;
    for (int i = First; i < Index; ++i)
      P += (Cols ? ColWidths(i) : RowHeights(i)) + 1;
    return P;
  };
  // A cell scrolled away behind the headings has no place on the screen and gets an empty
  // rectangle.
  if ((ACol >= FixedCols && ACol < FLeftCol) || (ARow >= FixedRows && ARow < FTopRow))
    return TRect();
  const int X = edge(ACol, FixedCols, FLeftCol, true);
  const int Y = edge(ARow, FixedRows, FTopRow, false);
  return Bounds(X, Y, ColWidths(ACol), RowHeights(ARow));
}

bool TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
  ACol = ARow = -1;
  for (int c = 0; c < FColCount; ++c) {
    const TRect R = CellRect(c, 0);
    // Right is included so that the grid line belongs to the cell before it; the next cell starts
    // one pixel later. The width test skips hidden and scrolled-off columns.
    if (R.Width() > 0 && X >= R.Left && X <= R.Right) {
      ACol = c;
      break;
    }
  }
  for (int r = 0; r < FRowCount; ++r) {
    const TRect R = CellRect(0, r);
    if (R.Height() > 0 && Y >= R.Top && Y <= R.Bottom) {
      ARow = r;
      break;
    }
  }
  if (ACol < 0 || ARow < 0) {
    ACol = ARow = -1;
    return false;
  }
  return true;
}

bool TStringGrid::SelectCell(int ACol, int ARow)
{
  bool CanSelect = true;
  // Calls a copy, so a handler may replace OnSelectCell while it runs.
  if (const auto Handler = OnSelectCell)
    Handler(this, ACol, ARow, CanSelect);
  return CanSelect;
}

bool TStringGrid::moveTo(int ACol, int ARow)
{
  // A target outside the grid or on a heading becomes the nearest ordinary cell, so callers can
  // pass FRow - 1 or a whole page without checks.
  ACol = std::clamp(ACol, std::min(FixedCols, FColCount - 1), FColCount - 1);
  ARow = std::clamp(ARow, std::min(FixedRows, FRowCount - 1), FRowCount - 1);
  if (ACol == FCol && ARow == FRow)
    return true;
  // The handler may free the grid, so the token is taken before the call and tested before any
  // member is touched.
  const auto Life = lifeToken();
  if (!SelectCell(ACol, ARow) || Life.expired())
    return false;
  FCol = ACol;
  FRow = ARow;
  // Keep the current cell in view.
  if (FRow < FTopRow)
    FTopRow = FRow;
  else if (FRow >= FTopRow + VisibleRowCount())
    FTopRow = FRow - VisibleRowCount() + 1;
  // Columns follow the same rule as rows: with three equal columns showing from column 1, a move
  // to column 6 sets FLeftCol to 4, and 4, 5 and 6 show.
  if (FCol < FLeftCol)
    FLeftCol = FCol;
  else if (FCol >= FLeftCol + VisibleColCount())
    FLeftCol = FCol - VisibleColCount() + 1;
  Invalidate();
  return true;
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const auto Life = lifeToken();
  int C = -1;
  int R = -1;
  // A press on a heading, or a refused move, leaves the current cell alone but still reaches the
  // inherited handling below.
  if (Button == mbLeft && MouseToCell(X, Y, C, R) && C >= FixedCols && R >= FixedRows)
    moveTo(C, R); // the row moves first: the press handlers read it
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::KeyDown(WORD& Key, TShiftState Shift)
{
  // Runs first and takes Key by reference, so a key it changes or clears is what the switch sees.
  TWinControl::KeyDown(Key, Shift);
  switch (Key) {
  case VK_UP:
    moveTo(FCol, FRow - 1);
    break;
  case VK_DOWN:
    moveTo(FCol, FRow + 1);
    break;
  case VK_LEFT:
    moveTo(FCol - 1, FRow);
    break;
  case VK_RIGHT:
    moveTo(FCol + 1, FRow);
    break;
  case VK_PRIOR:
    moveTo(FCol, FRow - VisibleRowCount());
    break;
  case VK_NEXT:
    moveTo(FCol, FRow + VisibleRowCount());
    break;
  case VK_HOME:
    moveTo(FCol, FixedRows);
    break;
  case VK_END:
    moveTo(FCol, FRowCount - 1);
    break;
  default:
    return;
  }
  // Marks the key as used, even when the move was refused or changed nothing.
  Key = 0;
}

void TStringGrid::Paint(TCanvas& Canvas)
{
  // Canvas() returns this pointer, so draw handlers can use it; it is null again once painting
  // ends.
  m_canvas = &Canvas;
  const TRect Client = ClientRect();
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Color();
  Canvas.FillRect(Client);
  const bool RowSelect = Options.Contains(goRowSelect);
  for (int r = 0; r < FRowCount; ++r) {
    if (r >= FixedRows && r < FTopRow)
      continue;
    for (int c = 0; c < FColCount; ++c) {
      if (c >= FixedCols && c < FLeftCol)
        continue;
      const TRect R = CellRect(c, r);
      // Cells wholly past the right or bottom edge are skipped; partly visible ones are still
      // drawn.
      if (R.Left >= Client.Right || R.Top >= Client.Bottom)
        continue;
      TGridDrawState State;
      const bool Fixed = c < FixedCols || r < FixedRows;
      if (Fixed)
        State << gdFixed;
      // With goRowSelect the whole current row is highlighted, except its heading cells.
      const bool Current = r == FRow && (c == FCol || RowSelect) && !Fixed;
      if (Current)
        State << gdSelected << gdFocused;
      // The grid lines: the pixel right of and below each cell.
      Canvas.Brush.Color = clBtnShadow;
      Canvas.FillRect(Rect(R.Right, R.Top, R.Right + 1, R.Bottom + 1));
      Canvas.FillRect(Rect(R.Left, R.Bottom, R.Right + 1, R.Bottom + 1));
      // With DefaultDrawing off, the handler alone fills the cell; without a handler the grid
      // draws it anyway.
      if (DefaultDrawing || !OnDrawCell) {
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Color = Fixed ? FixedColor : Current ? clHighlight : Color();
        Canvas.FillRect(R);
        if (Fixed)
          lumivox::drawBevel(Canvas, R, true, 1);
        Canvas.Font = Font();
        if (Current)
          Canvas.Font.Color = clHighlightText;
        Canvas.Brush.Style = bsClear;
        TRect T = Rect(R.Left + 2, R.Top, R.Right - 2, R.Bottom);
        Canvas.drawText(Cells(c, r), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      // Runs after the default drawing, so the handler paints over it. R leaves out the grid
      // lines.
      if (const auto Handler = OnDrawCell)
        Handler(this, c, r, R, State);
    }
  }
  m_canvas = nullptr;
}
