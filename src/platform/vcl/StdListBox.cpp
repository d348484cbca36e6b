/*
 * Keeps a selection and a scroll position over a list of items and paints the rows in view.
 * Presses on items and handled keys end in userSelect, which raises Click, while SetItemIndex
 * moves the selection without it. Presses on the drawn scroll bar become WM_VSCROLL messages, and
 * Dispatch turns those into SetTopIndex calls. TListBox draws the text of its own string list and
 * hooks that list's callbacks, so that FItemIndex follows its item and both indexes stay in range.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrlsDraw.h"

#include <algorithm>
#include <utility>

// =====================================================================================
// List boxes
// =====================================================================================

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetParentColor(false); // a field keeps its own face whatever its parent shows
}

int TCustomListBox::ItemHeight() const
{
  // A stored height of 0 means that rows follow the font's line height; SetItemHeight turns
  // negative values into 0.
  return FItemHeight > 0 ? FItemHeight : lumivox::fontLineHeight(Font());
}

void TCustomListBox::SetItemHeight(int Value)
{
  if (Value == FItemHeight)
    return;
  FItemHeight = std::max(0, Value);
  Invalidate();
}

TRect TCustomListBox::itemArea() const
{
  const int B = BorderStyle == bsNone ? 0 : 2;
  // The max calls keep the rectangle from turning inside out when the control is smaller than its
  // two borders.
  TRect R = Rect(B, B, std::max(B, Width() - B), std::max(B, Height() - B));
  if (hasScrollBar())
    R.Right = std::max(R.Left, R.Right - lumivox::kScrollBarWidth);
  return R;
}

int TCustomListBox::visibleItems() const
{
  const int B = BorderStyle == bsNone ? 0 : 2;
  // Counts whole rows only, and at least one: a height of 97 with borders of 2 and rows of 13
  // gives 93 / 13 = 7. It works from Height() and not from itemArea(), which asks hasScrollBar(),
  // which asks here again and would never end.
  return std::max(1, (Height() - 2 * B) / ItemHeight());
}

bool TCustomListBox::hasScrollBar() const
{
  return itemCount() > visibleItems();
}

void TCustomListBox::SetItemIndex(int Value)
{
  // An index out of range clears the selection instead of failing; -1 stands for no selection.
  if (Value < 0 || Value >= itemCount())
    Value = -1;
  if (Value == FItemIndex)
    return;
  FItemIndex = Value; // from code: no OnClick
  makeVisible(Value);
  Invalidate();
}

void TCustomListBox::SetTopIndex(int Value)
{
  // The limit is the last item, not the last full page, so code may scroll until one item stands
  // alone at the top. The WM_VSCROLL cases set the tighter limit themselves.
  Value = std::clamp(Value, 0, std::max(0, itemCount() - 1));
  if (Value == FTopIndex)
    return;
  FTopIndex = Value;
  Invalidate();
}

// Scrolls no further than needed: with 7 rows showing from item 0, asking for item 9 sets the top
// to 3, which makes 9 the last whole row.
void TCustomListBox::makeVisible(int Index)
{
  if (Index < 0)
    return;
  if (Index < FTopIndex)
    SetTopIndex(Index);
  else if (Index >= FTopIndex + visibleItems())
    SetTopIndex(Index - visibleItems() + 1);
}

TRect TCustomListBox::ItemRect(int Index) const
{
  const TRect A = itemArea();
  const int Y = A.Top + (Index - FTopIndex) * ItemHeight();
  return Rect(A.Left, Y, A.Right, Y + ItemHeight());
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const
{
  const TRect A = itemArea();
  if (Pos.X < A.Left || Pos.X >= A.Right || Pos.Y < A.Top) {
    if (Existing)
      return -1;
  }
  // With the area's top at 2, rows of 13 and item 3 on top, y = 30 gives 3 + 28 / 13 = 5. A point
  // above the area, let through when Existing is false, counts as the top row.
  const int Index = FTopIndex + std::max(0, Pos.Y - A.Top) / ItemHeight();
  if (Index < itemCount())
    return Index;
  // Below the last item, a caller that accepts no item gets -1 and others get the last item, which
  // is also -1 for an empty list.
  return Existing ? -1 : itemCount() - 1;
}

void TCustomListBox::userSelect(int Index)
{
  if (Index < 0 || Index >= itemCount())
    return;
  FItemIndex = Index;
  makeVisible(Index);
  Invalidate();
  // Click comes last: its handler sees the new index, and nothing here touches the control after a
  // handler that may have destroyed it.
  Click(); // the user's choice raises OnClick
}

void TCustomListBox::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_LBUTTONUP: {
    // A list box clicks when its selection is chosen (on the press), not on
    // the release.
    bool Pressed = false;
    lumivox::takeLeftRelease(
        *this, Message, Pressed, nullptr,
        [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); });
    return;
  }
  case LB_GETTOPINDEX:
    Message.Result = FTopIndex;
    return;
  case LB_SETTOPINDEX:
    SetTopIndex(static_cast<int>(Message.WParam));
    return;
  case WM_VSCROLL: {
    const int Page = visibleItems();
    switch (Message.WParam & 0xFFFF) {
    case SB_LINEUP:
      SetTopIndex(FTopIndex - 1);
      break;
    case SB_LINEDOWN:
      // Stops once the last page is full: 20 items with 7 visible go no further than top 13.
      // Scrolling up needs no such limit here, as SetTopIndex stops at 0.
      SetTopIndex(std::min(FTopIndex + 1, std::max(0, itemCount() - Page)));
      break;
    case SB_PAGEUP:
      SetTopIndex(FTopIndex - Page);
      break;
    case SB_PAGEDOWN:
      SetTopIndex(std::min(FTopIndex + Page, std::max(0, itemCount() - Page)));
      break;
    case SB_TOP:
      SetTopIndex(0);
      break;
    case SB_BOTTOM:
      SetTopIndex(std::max(0, itemCount() - Page));
      break;
    default:
      break;
    }
    return;
  }
  default:
    TWinControl::Dispatch(Message);
  }
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  // Choosing an item or scrolling can run handlers that destroy the control, so the token is
  // checked before the inherited call.
  const auto Life = lifeToken();
  if (Button == mbLeft) {
    const TRect A = itemArea();
    if (hasScrollBar() && X >= A.Right) {
      // The drawn scroll bar: arrows step a line, the track a page.
      const int Arrow = lumivox::scrollBarArrow(
          Rect(A.Right, A.Top, A.Right + lumivox::kScrollBarWidth, A.Bottom), false);
      if (Y < A.Top + Arrow)
        Perform(WM_VSCROLL, SB_LINEUP, 0);
      else if (Y >= A.Bottom - Arrow)
        Perform(WM_VSCROLL, SB_LINEDOWN, 0);
      else
        Perform(WM_VSCROLL, Y < (A.Top + A.Bottom) / 2 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
      // The selection moves (and OnClick runs) before OnMouseDown, as the
      // window's own press handling comes first. The second press of a double
      // click on the same item chooses nothing new.
      const int I = ItemAtPos(TPoint{X, Y}, true);
      if (!(Shift.Contains(ssDouble) && I == FItemIndex))
        userSelect(I);
    }
  }
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
  // The inherited handling comes first and may set Key to 0, which keeps the list from acting on
  // it.
  TWinControl::KeyDown(Key, Shift);
  const int N = itemCount();
  if (Key == 0 || N == 0)
    return;
  const int I = FItemIndex;
  // The page step is one row less than the page, so a row of the old page stays in view. A
  // negative target means the key is not one for the list.
  const int Next = lumivox::listKeyTarget(Key, I, N, visibleItems() - 1);
  if (Next < 0)
    return;
  // The key is used up even when the selection is already at the target, such as at the end of the
  // list.
  Key = 0;
  if (Next != I)
    userSelect(Next);
}

void TCustomListBox::itemsChanged()
{
  if (FItemIndex >= itemCount())
    FItemIndex = -1;
  if (itemCount() == 0)
    FItemIndex = -1;
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, itemCount() - 1));
  Invalidate();
}

void TCustomListBox::itemInserted(int Index)
{
  // An insertion at or before the selected item pushes it down: with item 3 selected, inserting at
  // 3 makes it 4.
  if (FItemIndex >= 0 && Index <= FItemIndex)
    ++FItemIndex;
}

void TCustomListBox::itemDeleted(int Index)
{
  // Deleting the selected item leaves nothing selected; deleting an earlier one moves the index
  // down with its item.
  if (Index == FItemIndex)
    FItemIndex = -1;
  else if (Index < FItemIndex)
    --FItemIndex;
}

void TCustomListBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  lumivox::paintFace(Canvas, Client, Color());
  if (BorderStyle != bsNone)
    lumivox::drawBevel(Canvas, Client, false, 2);
  const TRect A = itemArea();
  const TPoint O = Canvas.origin();
  // The last row may be cut off by the bottom edge, and the clip keeps it off the border. It must
  // be cleared again before the scroll bar is drawn, which lies outside this area.
  Canvas.setClip(OffsetRect(A, O.X, O.Y));
  for (int i = FTopIndex; i < itemCount(); ++i) {
    const TRect R = ItemRect(i);
    if (R.Top >= A.Bottom)
      break;
    // Set afresh for each row, since the row before may have left the highlight colour in the
    // font.
    Canvas.Font = Font();
    if (!Enabled())
      Canvas.Font.Color = clGrayText;
    if (i == FItemIndex) {
      lumivox::paintFace(Canvas, R, clHighlight);
      Canvas.Font.Color = clHighlightText;
    }
    Canvas.Brush.Style = bsClear;
    drawItemText(Canvas, i, Rect(R.Left + 2, R.Top, R.Right, R.Bottom));
    if (i == FItemIndex && Focused()) {
      Canvas.Brush.Color = clBlack;
      Canvas.FrameRect(R);
    }
  }
  Canvas.clearClip();
  if (hasScrollBar())
    lumivox::paintScrollBar(Canvas,
                            Rect(A.Right, A.Top, A.Right + lumivox::kScrollBarWidth, A.Bottom),
                            false, FTopIndex, itemCount() - visibleItems(), visibleItems(), 1);
}

TListBox::TListBox(TComponent* AOwner) : TCustomListBox(AOwner)
{
  FItems.changed = [this] { itemsChanged(); };
  FItems.inserted = [this](int I) { itemInserted(I); };
  FItems.deleted = [this](int I) { itemDeleted(I); };
}

void TListBox::drawItemText(TCanvas& Canvas, int Index, const TRect& R)
{
  TRect T = R;
  // DT_NOPREFIX draws an ampersand in an item as it is, not as an underline mark.
  Canvas.drawText(FItems.Get(Index), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
