#pragma once
#include "platform/vcl/StdCtrls.h"

#include <map>
#include <vector>

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = Set<TGridOption>;

enum TGridDrawStateEnum { gdSelected, gdFocused, gdFixed };
using TGridDrawState = Set<TGridDrawStateEnum>;

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

// A grid of text cells with fixed heading rows and columns. Row and Col are
// the current cell; moving it (from code, by a press or by the arrow keys)
// asks OnSelectCell first, which may refuse. A press on a cell moves the
// current cell before OnMouseDown and OnClick run, so their handlers read
// the row that was pressed. OnDrawCell, when set, draws each cell on
// Canvas() (valid while the grid paints); DefaultDrawing draws the text first.
class TStringGrid : public TWinControl {
public:
  explicit TStringGrid(TComponent* AOwner);

  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  int FixedCols = 1;
  int FixedRows = 1;
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  TGridOptions Options = TGridOptions() << goFixedVertLine << goFixedHorzLine << goVertLine
                                        << goHorzLine << goRangeSelect;
  bool DefaultDrawing = true;
  TColor FixedColor = clBtnFace;

  AnsiString Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const AnsiString& Value);
  void* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, void* Value);

  int Col() const { return FCol; }
  int Row() const { return FRow; }
  void SetCol(int Value) { moveTo(Value, FRow); }
  void SetRow(int Value) { moveTo(FCol, Value); }
  int TopRow() const { return FTopRow; }
  void SetTopRow(int Value);
  int LeftCol() const { return FLeftCol; }
  // Whole rows shown below the fixed ones.
  int VisibleRowCount() const;
  int VisibleColCount() const;
  // The cell under a client point; false (and -1s) outside the cells.
  bool MouseToCell(int X, int Y, int& ACol, int& ARow) const;
  TRect CellRect(int ACol, int ARow) const;
  TCanvas* Canvas() const { return m_canvas; }

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;

protected:
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  virtual bool SelectCell(int ACol, int ARow);

private:
  bool moveTo(int ACol, int ARow);
  int FColCount = 5;
  int FRowCount = 5;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::map<int, int> FColWidths;
  std::map<int, int> FRowHeights;
  struct Cell {
    AnsiString text;
    void* object = nullptr;
  };
  std::map<std::pair<int, int>, Cell> FCells; // (col, row)
  int FCol = 1;
  int FRow = 1;
  int FTopRow = 1;
  int FLeftCol = 1;
  TCanvas* m_canvas = nullptr;
};
