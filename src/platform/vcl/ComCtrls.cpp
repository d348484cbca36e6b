/*
 * Draws and drives a slider and a report-style list, turning presses and keys into state changes
 * that repaint and call handlers. The slider's clicks, keys and range changes all end in
 * SetPosition, so clamping and OnChange live in one place. In the list, TListItems owns the rows
 * while the view holds plain pointers to the selected and focused ones, so a row passes through
 * itemGoing before it is destroyed. Changes to the rows end in itemsChanged, which keeps the
 * scroll position within the list. Handlers may free the control that calls them, which is why a
 * lifeToken is taken before some calls and tested after.
 */
#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrlsDraw.h"
#include "platform/vcl/TntClasses.h"

#include <algorithm>

// =====================================================================================
// TTrackBar
// =====================================================================================

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 150, 45);
}

// SetMin and SetMax push the other limit along, so AMin never exceeds AMax, as std::clamp in
// SetPosition requires. Passing the old position through SetPosition pulls it into the new range:
// at position 8, SetMax(5) moves it to 5 and raises OnChange once, while a position still in range
// raises nothing.
void TTrackBar::setRange(int AMin, int AMax)
{
  FMin = AMin;
  FMax = AMax;
  Invalidate();
  SetPosition(FPosition);
}

void TTrackBar::SetPosition(int Value)
{
  Value = std::clamp(Value, FMin, FMax);
  // Compared after clamping, so pushing past an end that is already reached stays silent.
  if (Value == FPosition)
    return;
  FPosition = Value;
  Invalidate();
  Changed();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
  if (Value == FOrientation)
    return;
  FOrientation = Value;
  Invalidate();
}

void TTrackBar::Changed()
{
  if (const auto Handler = OnChange)
    Handler(this);
}

namespace {

// The thumb grows with the bar, so a big bar on a gaze screen has a big thumb;
// the track keeps half a thumb free at each end.
int thumbAcross(int Across)
{
  return std::max(20, Across * 3 / 5);
}
int thumbAlong(int Across)
{
  return std::max(11, Across / 3);
}
int trackMargin(int Across)
{
  // For a bar 45 pixels across the thumb is 15 long, so the margin is 15 / 2 + 5 = 12.
  return thumbAlong(Across) / 2 + 5;
}

} // namespace

// The inverse of the mapping in Paint, so both must use the same margin and length. Adding Len / 2
// rounds to the nearest position: at 150 by 45 with range 0 to 10, M is 12 and Len 126, so X = 19
// gives (7 * 10 + 63) / 126 = 1 and X = 18 gives 0. Points beyond the track count as its ends.
int TTrackBar::positionAt(int X, int Y) const
{
  const bool H = FOrientation == trHorizontal;
  const int Across = H ? Height() : Width();
  const int M = trackMargin(Across);
  const int Len = std::max(1, (H ? Width() : Height()) - 2 * M);
  const int At = std::clamp((H ? X : Y) - M, 0, Len);
  return FMin + (At * (FMax - FMin) + Len / 2) / Len;
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  // Taken before SetPosition, whose OnChange may free this control; the base call must then be
  // skipped.
  const auto Life = lifeToken();
  if (Button == mbLeft)
    SetPosition(positionAt(X, Y));
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TTrackBar::KeyDown(WORD& Key, TShiftState Shift)
{
  // The base runs first and gets Key by reference, so a key it sets to 0 falls to the default case
  // below and moves nothing.
  TWinControl::KeyDown(Key, Shift);
  switch (Key) {
  case VK_LEFT:
  case VK_UP:
    SetPosition(FPosition - LineSize);
    break;
  case VK_RIGHT:
  case VK_DOWN:
    SetPosition(FPosition + LineSize);
    break;
  case VK_PRIOR:
    SetPosition(FPosition - PageSize);
    break;
  case VK_NEXT:
    SetPosition(FPosition + PageSize);
    break;
  case VK_HOME:
    SetPosition(FMin);
    break;
  case VK_END:
    SetPosition(FMax);
    break;
  default:
    return;
  }
  // Marks the key as used, even when the position was already at its limit; other keys return
  // above with Key untouched.
  Key = 0;
}

void TTrackBar::Paint(TCanvas& Canvas)
{
  const TRect R = ClientRect();
  lumivox::paintFace(Canvas, R, Color());
  const bool H = FOrientation == trHorizontal;
  const int Across = H ? Height() : Width();
  const int M = trackMargin(Across);
  const int Len = std::max(1, (H ? Width() : Height()) - 2 * M);
  // At least 1, since an empty range (Min equal to Max) would otherwise divide by zero below.
  const int Range = std::max(1, FMax - FMin);
  const int At = M + (FPosition - FMin) * Len / Range;
  const int TA = thumbAcross(Across);
  const int TL = thumbAlong(Across);
  // Puts the thumb 4 pixels from the near edge, leaving the far side for the ticks. With 45
  // across, TA is 27 and Mid 17, so the thumb spans 4 to 31 and the ticks 33 to 37.
  const int Mid = std::min(Across / 2, 4 + TA / 2);
  // Lets the drawing below think in along and across; a vertical bar only swaps the coordinates.
  auto box = [H](int Along1, int Across1, int Along2, int Across2) {
    return H ? Rect(Along1, Across1, Along2, Across2) : Rect(Across1, Along1, Across2, Along2);
  };
  lumivox::drawBevel(Canvas, box(M - 2, Mid - 2, M + Len + 2, Mid + 2), false, 2);
  // A Frequency of 0 or less draws no ticks; without that test a step of 0 would never end the
  // loop.
  for (int v = FMin; Frequency > 0 && v <= FMax; v += Frequency) {
    const int T = M + (v - FMin) * Len / Range;
    lumivox::paintFace(Canvas, box(T, Mid + TA / 2 + 3, T + 1, Mid + TA / 2 + 7), clWindowText);
  }
  const TRect Thumb = box(At - TL / 2, Mid - TA / 2, At - TL / 2 + TL, Mid - TA / 2 + TA);
  lumivox::paintFace(Canvas, Thumb, clBtnFace);
  lumivox::drawBevel(Canvas, Thumb, true, 2);
}

// =====================================================================================
// List views
// =====================================================================================

TListColumn* TListColumns::Add()
{
  m_columns.push_back(std::make_unique<TListColumn>());
  m_owner.Invalidate();
  // The column is held by unique_ptr, so this pointer stays good when the vector grows, until the
  // column is deleted or cleared.
  return m_columns.back().get();
}

void TListColumns::Delete(int Index)
{
  // Index must lie between 0 and Count() - 1.
  m_columns.erase(m_columns.begin() + Index);
  m_owner.Invalidate();
}

void TListColumns::Clear()
{
  m_columns.clear();
  m_owner.Invalidate();
}

TListItem::TListItem(TListView& Owner) : m_owner(Owner)
{
  auto Sub = std::make_unique<lumivox::AnsiItemList>();
  // Capturing this works because the list keeps each row in its own heap object: inserting or
  // sorting moves the pointers, not the rows.
  Sub->changed = [this] { m_owner.Invalidate(); };
  FSubItems = std::move(Sub);
}

TListItem::~TListItem() = default;

void TListItem::SetCaption(const AnsiString& Value)
{
  if (Value == FCaption)
    return;
  FCaption = Value;
  m_owner.Invalidate();
}

// A linear search on each call, giving -1 for a row that is not in the list.
int TListItem::Index() const
{
  return m_owner.FItems.IndexOf(this);
}
bool TListItem::Selected() const
{
  return m_owner.FSelected == this;
}

void TListItem::SetSelected(bool Value)
{
  if (Value)
    m_owner.SetSelected(this);
  else if (Selected())
    m_owner.SetSelected(nullptr);
}

bool TListItem::Focused() const
{
  return m_owner.FFocused == this;
}

void TListItem::SetFocused(bool Value)
{
  if (Value)
    m_owner.SetItemFocused(this);
  else if (Focused())
    m_owner.SetItemFocused(nullptr);
}

void TListItem::MakeVisible(bool PartialOK)
{
  m_owner.makeVisible(Index(), PartialOK);
}

TRect TListItem::DisplayRect() const
{
  // Rows scrolled off above get a Y less than the header height. With a header of 20, rows of 17
  // and top index 3, row 5 starts at 20 + 2 * 17 = 54.
  const int Y = m_owner.headerHeight() + (Index() - m_owner.FTopIndex) * m_owner.rowHeight();
  return Rect(0, Y, m_owner.ClientWidth(), Y + m_owner.rowHeight());
}

// Destroys this object during the call, so the caller must not use the row afterwards.
void TListItem::Delete()
{
  const int I = Index();
  if (I >= 0)
    m_owner.FItems.Delete(I);
}

TListItems::~TListItems() = default;

TListItem* TListItems::Add()
{
  return Insert(Count());
}

TListItem* TListItems::Insert(int Index)
{
  Index = std::clamp(Index, 0, Count());
  auto It = m_items.insert(m_items.begin() + Index, std::make_unique<TListItem>(m_owner));
  m_owner.itemsChanged();
  return It->get();
}

void TListItems::Delete(int Index)
{
  TListItem* Going = Item(Index);
  // Runs while the row still exists, so OnDeletion can read its caption and Data.
  m_owner.itemGoing(Going);
  const int Now = IndexOf(Going); // the handler may have changed the list
  if (Now >= 0)
    m_items.erase(m_items.begin() + Now);
  m_owner.itemsChanged();
}

void TListItems::Clear()
{
  // Goes through Delete so that OnDeletion is raised for each row, and tests the list anew each
  // time because a handler may change it.
  while (!m_items.empty())
    Delete(Count() - 1);
}

int TListItems::IndexOf(const TListItem* Item) const
{
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].get() == Item)
      return static_cast<int>(i);
  return -1;
}

void TListItems::EndUpdate()
{
  // Only the outermost EndUpdate refreshes the view; one without a matching BeginUpdate does
  // nothing.
  if (m_updating > 0 && --m_updating == 0)
    m_owner.itemsChanged();
}

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  SetParentColor(false); // a field keeps its own face whatever its parent shows
}

TListView::~TListView()
{
  // Rows still raise OnDeletion; the selection goes quietly.
  m_destroying = true;
  FSelected = nullptr;
  // Cleared here rather than left to the member destructors, while the view's handlers and fields
  // are all still there for the rows to use.
  FItems.Clear();
}

int TListView::rowHeight() const
{
  return lumivox::fontLineHeight(Font()) + 4;
}

int TListView::headerHeight() const
{
  return ShowColumnHeaders && ViewStyle == vsReport ? lumivox::fontLineHeight(Font()) + 6 : 0;
}

int TListView::VisibleRowCount() const
{
  // At least 1 even in a very low view, so paging and makeVisible always have a row to work with.
  return std::max(1, (ClientHeight() - headerHeight()) / rowHeight());
}

TListItem* TListView::TopItem() const
{
  return FTopIndex < FItems.Count() ? FItems.Item(FTopIndex) : nullptr;
}

int TListView::ItemIndex() const
{
  return FSelected ? FItems.IndexOf(FSelected) : -1;
}

void TListView::SetItemIndex(int Value)
{
  SetSelected(Value >= 0 && Value < FItems.Count() ? FItems.Item(Value) : nullptr);
}

void TListView::SetSelected(TListItem* Item)
{
  if (Item == FSelected)
    return;
  TListItem* Old = FSelected;
  FSelected = Item;
  // Focus follows a new selection, but clearing the selection leaves it where it was.
  if (Item)
    FFocused = Item;
  Invalidate();
  if (m_destroying)
    return;
  const auto Life = lifeToken();
  if (const auto Handler = OnSelectItem; Old && Handler)
    Handler(this, Old, false);
  if (Life.expired())
    return;
  // The first handler may have selected another row or deleted this one, which clears FSelected;
  // either way the event for Item would be out of date.
  if (const auto Handler = OnSelectItem; Item && FSelected == Item && Handler)
    Handler(this, Item, true);
}

void TListView::SetItemFocused(TListItem* Item)
{
  FFocused = Item;
  Invalidate();
}

void TListView::makeVisible(int Index, bool Partial)
{
  if (Index < 0)
    return;
  const int Rows = VisibleRowCount();
  (void)Partial; // rows are whole: a partly shown row is scrolled in too
  // Scrolls no further than needed: with 7 rows shown from index 3, row 12 gives 12 - 7 + 1 = 6,
  // so it becomes the last whole row.
  if (Index < FTopIndex)
    FTopIndex = Index;
  else if (Index >= FTopIndex + Rows)
    FTopIndex = Index - Rows + 1;
  Invalidate();
}

void TListView::Scroll(int, int DY)
{
  // Whole rows only: a DY smaller than one row scrolls nothing, and the remainder is not kept.
  const int Rows = DY / rowHeight();
  FTopIndex = std::clamp(FTopIndex + Rows, 0, std::max(0, FItems.Count() - VisibleRowCount()));
  Invalidate();
}

TListItem* TListView::GetItemAt(int, int Y) const
{
  if (Y < headerHeight())
    return nullptr;
  const int I = FTopIndex + (Y - headerHeight()) / rowHeight();
  return I >= 0 && I < FItems.Count() ? FItems.Item(I) : nullptr;
}

bool TListView::AlphaSort()
{
  auto& V = FItems.m_items;
  // Rows that compare equal keep their order. The vector is being rearranged while OnCompare runs,
  // so the handler must not add or delete rows, and its answers must be consistent. Selection and
  // focus stay with their rows, being pointers rather than indexes.
  std::stable_sort(V.begin(), V.end(), [this](const auto& A, const auto& B) {
    int Compare = 0;
    if (const auto Handler = OnCompare)
      Handler(this, A.get(), B.get(), 0, Compare);
    else
      Compare = AnsiCompareText(A->Caption(), B->Caption());
    return Compare < 0;
  });
  Invalidate();
  return true;
}

void TListView::itemsChanged()
{
  // During an update the top index may lie past the end of a shortened list; TopItem and Paint
  // allow for that until EndUpdate clamps it.
  if (FItems.m_updating > 0)
    return;
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems.Count() - 1));
  Invalidate();
}

// Drops both pointers before the handler runs, so it cannot reach the row through them. Losing the
// selection this way raises no OnSelectItem.
void TListView::itemGoing(TListItem* Item)
{
  if (Item == FFocused)
    FFocused = nullptr;
  if (Item == FSelected)
    FSelected = nullptr;
  if (const auto Handler = OnDeletion)
    Handler(this, Item);
}

void TListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const auto Life = lifeToken();
  if (Button == mbLeft || Button == mbRight)
    if (TListItem* Item = GetItemAt(X, Y)) {
      SetSelected(Item); // the row is selected before OnMouseDown runs
      if (!Life.expired())
        makeVisible(Item->Index(), false);
    }
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TListView::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  const int N = FItems.Count();
  // A Key of 0 means the base call has already used it.
  if (Key == 0 || N == 0)
    return;
  const int Next = lumivox::listKeyTarget(Key, ItemIndex(), N, VisibleRowCount());
  if (Next < 0)
    return;
  Key = 0;
  const auto Life = lifeToken();
  SetItemIndex(Next);
  if (!Life.expired())
    makeVisible(Next, false);
}

void TListView::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  lumivox::paintFace(Canvas, Client, Color());
  Canvas.Font = Font();
  const int HH = headerHeight();
  const int RH = rowHeight();
  // Column edges; a view without columns shows its captions across.
  std::vector<int> Edges{0};
  // Each edge is the running sum of the widths: columns of 50 and 80 give 0, 50, 130, and column c
  // spans Edges[c] to Edges[c + 1].
  for (int c = 0; c < FColumns.Count(); ++c)
    Edges.push_back(Edges.back() + FColumns.Items(c)->Width);
  if (FColumns.Count() == 0)
    Edges.push_back(Client.Right);
  const int Cols = static_cast<int>(Edges.size()) - 1;
  if (HH > 0)
    for (int c = 0; c < Cols; ++c) {
      const TRect H = Rect(Edges[std::size_t(c)], 0, Edges[std::size_t(c + 1)], HH);
      lumivox::paintFace(Canvas, H, clBtnFace);
      lumivox::drawBevel(Canvas, H, true, 1);
      Canvas.Brush.Style = bsClear;
      Canvas.Font.Color = clBtnText;
      TRect T = Rect(H.Left + 4, H.Top, H.Right - 4, H.Bottom);
      if (c < FColumns.Count())
        Canvas.drawText(FColumns.Items(c)->Caption, T,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  // Without focus, HideSelection does not remove the mark: the selected row gets the button face
  // instead of the highlight colour.
  const bool ShowSel = Focused() || !HideSelection;
  for (int i = FTopIndex; i < FItems.Count(); ++i) {
    const int Y = HH + (i - FTopIndex) * RH;
    // Stops at the first row wholly below the view, so a partly visible last row is still painted.
    if (Y >= Client.Bottom)
      break;
    TListItem* Item = FItems.Item(i);
    const bool Sel = Item == FSelected;
    for (int c = 0; c < Cols; ++c) {
      const TRect Cell = Rect(Edges[std::size_t(c)], Y, Edges[std::size_t(c + 1)], Y + RH);
      const bool Lit = Sel && (RowSelect || c == 0);
      if (Lit)
        lumivox::paintFace(Canvas, Cell, ShowSel ? clHighlight : clBtnFace);
      Canvas.Font.Color = Lit && ShowSel ? clHighlightText : Font().Color;
      Canvas.Brush.Style = bsClear;
      // Column c takes subitem c - 1; a row with fewer subitems leaves the cell blank.
      const AnsiString Text = c == 0                              ? Item->Caption()
                              : c - 1 < Item->SubItems()->Count() ? Item->SubItems()->Get(c - 1)
                                                                  : AnsiString();
      TRect T = Rect(Cell.Left + 4, Cell.Top, Cell.Right - 4, Cell.Bottom);
      unsigned F = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
      if (c < FColumns.Count() && FColumns.Items(c)->Alignment == taRightJustify)
        F |= DT_RIGHT;
      Canvas.drawText(Text, T, F);
      // Drawn after the highlight, so the line shows on the selected row too.
      if (GridLines)
        lumivox::paintFace(Canvas, Rect(Cell.Left, Cell.Bottom - 1, Cell.Right, Cell.Bottom),
                           clBtnFace);
    }
  }
}
