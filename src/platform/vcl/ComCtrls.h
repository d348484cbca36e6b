#pragma once
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <memory>
#include <vector>

// Track bars, list views and the rich edit's shared base.

enum TTrackBarOrientation { trHorizontal, trVertical };

// A slider. Setting Position from code raises OnChange when it changes, as a
// user's click or arrow key does.
class TTrackBar : public TWinControl {
public:
  explicit TTrackBar(TComponent* AOwner);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  void SetMin(int Value) { setRange(Value, std::max(Value, FMax)); }
  void SetMax(int Value) { setRange(std::min(FMin, Value), Value); }
  void SetPosition(int Value);
  int Frequency = 1;
  int LineSize = 1;
  int PageSize = 2;
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);

  TNotifyEvent OnChange;

protected:
  virtual void Changed();
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  void setRange(int AMin, int AMax);
  int positionAt(int X, int Y) const;
  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  TTrackBarOrientation FOrientation = trHorizontal;
};

// ---- List views ---------------------------------------------------------------------

class TListView;
class TListItem;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TItemState { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };

class TListColumn {
public:
  AnsiString Caption;
  int Width = 50;
  TAlignment Alignment = taLeftJustify;
};

class TListColumns {
public:
  explicit TListColumns(TListView& Owner) : m_owner(Owner) {}
  TListColumn* Add();
  int Count() const { return static_cast<int>(m_columns.size()); }
  TListColumn* Items(int Index) const { return m_columns.at(std::size_t(Index)).get(); }
  TListColumn* operator[](int Index) const { return Items(Index); }
  void Delete(int Index);
  void Clear();

private:
  TListView& m_owner;
  std::vector<std::unique_ptr<TListColumn>> m_columns;
};

// A row of a list view: its caption (column 0), the texts of the further
// columns (SubItems), and a pointer for the program (Data, not owned).
class TListItem {
public:
  explicit TListItem(TListView& Owner);
  ~TListItem();

  AnsiString Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  TStrings* SubItems() { return FSubItems.get(); }
  const TStrings* SubItems() const { return FSubItems.get(); }
  void* Data = nullptr;
  bool Checked = false;
  int ImageIndex = -1;

  int Index() const;
  TListView* ListView() const { return &m_owner; }
  TListView* Owner() const { return &m_owner; }
  // Selecting raises the view's OnSelectItem at once.
  bool Selected() const;
  void SetSelected(bool Value);
  bool Focused() const;
  void SetFocused(bool Value);
  // Scrolls the view so the row shows (wholly unless PartialOK).
  void MakeVisible(bool PartialOK);
  // The row's rectangle in the view's client pixels.
  TRect DisplayRect() const;
  void Delete();

private:
  TListView& m_owner;
  AnsiString FCaption;
  std::unique_ptr<TStrings> FSubItems;
};

class TListItems {
public:
  explicit TListItems(TListView& Owner) : m_owner(Owner) {}
  ~TListItems();
  TListItem* Add();
  TListItem* Insert(int Index);
  // Raises the view's OnDeletion for the row before it goes.
  void Delete(int Index);
  void Clear();
  int Count() const { return static_cast<int>(m_items.size()); }
  TListItem* Item(int Index) const { return m_items.at(std::size_t(Index)).get(); }
  TListItem* operator[](int Index) const { return Item(Index); }
  int IndexOf(const TListItem* Item) const;
  void BeginUpdate() { ++m_updating; }
  void EndUpdate();

private:
  friend class TListView;
  TListView& m_owner;
  std::vector<std::unique_ptr<TListItem>> m_items;
  int m_updating = 0;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2,
                                           int Data, int& Compare)>;
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;

// A list view in report style: column headers and one row per item, one row
// selected or none. Selecting from code (ItemIndex, Selected, an item's
// SetSelected) raises OnSelectItem at once: first for the row that lost the
// selection (Selected false), then for the one that got it. A press on a row
// selects it the same way before OnMouseDown runs; OnClick follows on the
// release.
class TListView : public TWinControl {
public:
  explicit TListView(TComponent* AOwner);
  ~TListView() override;

  TListColumns* Columns() { return &FColumns; }
  TListItems* Items() { return &FItems; }
  TViewStyle ViewStyle = vsReport;
  bool RowSelect = false;
  bool ReadOnly = false;
  bool HideSelection = true;
  bool MultiSelect = false; // stored; one row is selected at a time
  bool ShowColumnHeaders = true;
  bool GridLines = false;
  TSortType SortType = stNone;

  TListItem* Selected() const { return FSelected; }
  void SetSelected(TListItem* Item);
  int ItemIndex() const;
  void SetItemIndex(int Value);
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* Item);
  // The first row shown, and how many whole rows the view shows at once.
  TListItem* TopItem() const;
  int VisibleRowCount() const;
  int topIndex() const { return FTopIndex; }
  // Scrolls by pixels (rows of the view's row height vertically).
  void Scroll(int DX, int DY);
  TListItem* GetItemAt(int X, int Y) const;
  // Sorts with OnCompare, or by caption ignoring case without one.
  bool AlphaSort();
  int rowHeight() const;
  int headerHeight() const;

  TLVSelectItemEvent OnSelectItem;
  TLVCompareEvent OnCompare;
  TLVDeletedEvent OnDeletion;

  // The item list and items call these.
  void itemsChanged();
  void itemGoing(TListItem* Item);

protected:
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  friend class TListItem;
  void makeVisible(int Index, bool Partial);
  TListColumns FColumns{*this};
  TListItems FItems{*this};
  TListItem* FSelected = nullptr;
  TListItem* FFocused = nullptr;
  int FTopIndex = 0;
  bool m_destroying = false;
};

// The Unicode list view of the main window's lists; the same rules.
class TTntListView : public TListView {
public:
  explicit TTntListView(TComponent* AOwner) : TListView(AOwner) {}
};

// The rich edit's text as the plain memo holds it; its own text model comes
// with the editors built on it.
class TRichEdit : public TMemo {
public:
  explicit TRichEdit(TComponent* AOwner) : TMemo(AOwner) {}
  bool PlainText = false;
};
