/*
 * Paints shapes, panels, pictures and radio groups, and turns mouse and key input into radio
 * choices. Property setters ignore an unchanged value, otherwise store it and call Invalidate, so
 * drawing happens later in Paint from the stored fields. The radio group has a single source of
 * layout, itemRect, which both Paint and itemAt use, so what is drawn and what is clicked agree.
 * Clicks, arrow keys and calling code all go through SetItemIndex, which raises the click, while a
 * changed item list goes through itemsChanged, which does not.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"

#include <algorithm>

namespace {

// Sets the style as well as the colour, since earlier drawing may have left the brush at bsClear.
void fill(TCanvas& Canvas, const TRect& R, TColor Color)
{
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Color;
  Canvas.FillRect(R);
}

} // namespace

// ---- TShape ---------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner)
{
  SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType Value)
{
  if (Value == FShape)
    return;
  FShape = Value;
  Invalidate();
}

// TShape's changeBrush edits a copy and hands it here, so a callback that changes nothing causes
// no repaint.
void TShape::SetBrush(const TBrush& Value)
{
  if (Value == FBrush)
    return;
  FBrush = Value;
  Invalidate();
}

void TShape::SetPen(const TPen& Value)
{
  if (Value == FPen)
    return;
  FPen = Value;
  Invalidate();
}

void TShape::Paint(TCanvas& Canvas)
{
  Canvas.Pen = FPen;
  Canvas.Brush = FBrush;
  // The outline lies inside the box, as the class library places it.
  const int PW = FPen.Style == psClear ? 0 : FPen.Width;
  // A wide pen straddles the line it follows, so the box moves in by half its width. In a 65 pixel
  // box a pen of 1 gives X = 0 and W = 65, a pen of 3 gives X = 1 and W = 63.
  int X = PW / 2;
  int Y = X;
  int W = Width() - PW + 1;
  int H = Height() - PW + 1;
  // Without an outline the extra pixel added above is taken back, so a 65 pixel box gives W = 65
  // and not 66.
  if (PW == 0) {
    --W;
    --H;
  }
  // The equal-sided shapes use the shorter side and are centred along the longer one: W = 65 and H
  // = 41 give S = 41 and move X by 12.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    const int S = std::min(W, H);
    X += (W - S) / 2;
    Y += (H - S) / 2;
    W = H = S;
  }
  switch (FShape) {
  case stRectangle:
  case stSquare:
    Canvas.Rectangle(X, Y, X + W, Y + H);
    break;
  case stRoundRect:
  case stRoundSquare: {
    const int S = std::min(W, H) / 4;
    Canvas.RoundRect(X, Y, X + W, Y + H, S, S);
    break;
  }
  case stEllipse:
  case stCircle:
    Canvas.Ellipse(X, Y, X + W, Y + H);
    break;
  }
}

// ---- TCustomPanel -------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner)
{
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value)
{
  if (Value == FBevelOuter)
    return;
  FBevelOuter = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value)
{
  if (Value == FBevelInner)
    return;
  FBevelInner = Value;
  Invalidate();
}

// A width below 1 is ignored, not raised to 1, so the previous width stays.
void TCustomPanel::SetBevelWidth(int Value)
{
  if (Value == FBevelWidth || Value < 1)
    return;
  FBevelWidth = Value;
  Invalidate();
}

// R is what Paint left inside the border and bevels, and the caption is placed on one line within
// it.
void TCustomPanel::drawCaption(TCanvas& Canvas, TRect& R)
{
  unsigned F = DT_VCENTER | DT_SINGLELINE;
  F |= Alignment == taCenter ? DT_CENTER : Alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
  Canvas.drawText(Caption(), R, F);
}

void TCustomPanel::Paint(TCanvas& Canvas)
{
  TRect R = ClientRect();
  if (!Transparent)
    fill(Canvas, R, Color());
  if (BorderStyle == bsSingle) {
    Canvas.Brush.Color = clWindowFrame;
    Canvas.FrameRect(R);
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  }
  // Draws one bevel and then shrinks R by its width, so the next part lands inside it. bvSpace
  // draws nothing but still takes the room, bvNone takes none.
  auto bevel = [&](TPanelBevel B) {
    if (B == bvNone)
      return;
    if (B != bvSpace)
      lumivox::drawBevel(Canvas, R, B == bvRaised, 1);
    // Wider bevels are nested one-pixel rings, the first drawn above and the others each one pixel
    // further in.
    if (FBevelWidth > 1 && B != bvSpace)
      for (int i = 1; i < FBevelWidth; ++i)
        lumivox::drawBevel(Canvas, Rect(R.Left + i, R.Top + i, R.Right - i, R.Bottom - i),
                           B == bvRaised, 1);
    R = Rect(R.Left + FBevelWidth, R.Top + FBevelWidth, R.Right - FBevelWidth,
             R.Bottom - FBevelWidth);
  };
  bevel(FBevelOuter);
  // With BevelWidth 2, BorderWidth 3 and a raised outer bevel, a borderless 185 by 41 panel is
  // down to (5, 5, 180, 36) here.
  R = Rect(R.Left + BorderWidth, R.Top + BorderWidth, R.Right - BorderWidth,
           R.Bottom - BorderWidth);
  bevel(FBevelInner);
  if (Caption().empty())
    return;
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  // A clear brush keeps the face visible behind the letters.
  Canvas.Brush.Style = bsClear;
  drawCaption(Canvas, R);
}

// ---- TImage -------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner)
{
  SetBounds(0, 0, 105, 105);
}

void TImage::Paint(TCanvas& Canvas)
{
  const TBitmap& B = FPicture.bitmap();
  if (B.Empty())
    return;
  if (Stretch) {
    TRect R = ClientRect();
    // One scale for both sides keeps the proportions, and the smaller ratio makes the picture fit,
    // enlarging small ones too. A 210 by 100 bitmap in a 105 by 105 image gets S = 0.5, so 105 by
    // 50, and Center puts its top at 27.
    if (Proportional && B.Width() > 0 && B.Height() > 0) {
      const double S = std::min(double(Width()) / B.Width(), double(Height()) / B.Height());
      const int W = int(B.Width() * S);
      const int H = int(B.Height() * S);
      R = Center ? Bounds((Width() - W) / 2, (Height() - H) / 2, W, H) : Bounds(0, 0, W, H);
    }
    Canvas.StretchDraw(R, B);
    return;
  }
  // For a bitmap larger than the control the centred offset is negative, which leaves its middle
  // in view.
  const int X = Center ? (Width() - B.Width()) / 2 : 0;
  const int Y = Center ? (Height() - B.Height()) / 2 : 0;
  Canvas.Draw(X, Y, B);
}

// ---- TCustomRadioGroup --------------------------------------------------------------

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner)
{
  TabStop = true;
}

// Clamps the index to -1 up to the last item, so an empty group ends at -1. The index is stored
// before Click, so a handler reads the new one.
void TCustomRadioGroup::SetItemIndex(int Value)
{
  if (Value < -1)
    Value = -1;
  if (Value >= itemCount())
    Value = itemCount() - 1;
  if (Value == FItemIndex)
    return;
  FItemIndex = Value;
  Invalidate();
  if (Value >= 0)
    Click(); // checking a button clicks it, from code too
}

void TCustomRadioGroup::SetColumns(int Value)
{
  // At least one column, because itemRect divides by this value.
  Value = std::clamp(Value, 1, 16);
  if (Value == FColumns)
    return;
  FColumns = Value;
  Invalidate();
}

// Gives the whole cell of an item, button and text, filling columns downwards. PerColumn rounds
// up: 5 items in 2 columns give 3 rows, so index 3 is column 1, row 0. The max calls keep divisors
// and cell sizes at 1 or more, even with no items or a tiny control.
TRect TCustomRadioGroup::itemRect(int Index)
{
  const int N = std::max(1, itemCount());
  const int PerColumn = (N + FColumns - 1) / FColumns;
  TCanvas M;
  M.Font = Font();
  const int Top = M.TextHeight(AnsiString("Wg")) + 2;
  const int RowH = std::max(1, (Height() - Top - 4) / PerColumn);
  const int ColW = std::max(1, (Width() - 16) / FColumns);
  const int Col = Index / PerColumn;
  const int Row = Index % PerColumn;
  return Bounds(8 + Col * ColW, Top + Row * RowH, ColW, RowH);
}

int TCustomRadioGroup::itemAt(TPoint P)
{
  for (int i = 0; i < itemCount(); ++i)
    if (itemRect(i).Contains(P))
      return i;
  return -1;
}

void TCustomRadioGroup::Dispatch(TMessage& Message)
{
  // A click on an unchecked item checks it, which raises OnClick once.
  const TPoint At{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  // The position is captured by value for the click callback; a message not taken here goes on to
  // the group box.
  if (!lumivox::takeLeftRelease(
          *this, Message, m_pressed,
          [this, At] {
            const int I = itemAt(At);
            if (I >= 0 && I != FItemIndex)
              SetItemIndex(I);
          },
          [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); }))
    TCustomGroupBox::Dispatch(Message);
}

void TCustomRadioGroup::KeyDown(WORD& Key, TShiftState Shift)
{
  TCustomGroupBox::KeyDown(Key, Shift);
  if (itemCount() == 0)
    return;
  // The key is zeroed to mark it as used. With nothing checked either direction picks item 0, and
  // at the ends the index stays put, so SetItemIndex raises no click.
  if (Key == VK_UP || Key == VK_LEFT) {
    Key = 0;
    SetItemIndex(std::max(0, FItemIndex - 1));
  } else if (Key == VK_DOWN || Key == VK_RIGHT) {
    Key = 0;
    SetItemIndex(std::min(itemCount() - 1, FItemIndex + 1));
  }
}

void TCustomRadioGroup::itemsChanged()
{
  // The field is set directly so that losing the checked item raises no click. An index still in
  // range is kept, even if another item now stands there.
  if (FItemIndex >= itemCount())
    FItemIndex = -1;
  Invalidate();
}

void TCustomRadioGroup::Paint(TCanvas& Canvas)
{
  TCustomGroupBox::Paint(Canvas);
  for (int i = 0; i < itemCount(); ++i) {
    const TRect R = itemRect(i);
    const int S = 12;
    const TRect Box = Bounds(R.Left, R.Top + (R.Height() - S) / 2, S, S);
    // The pen is set again for each item because the checked item's dot leaves it at psClear.
    Canvas.Pen.Color = clBtnShadow;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = Enabled() ? clWindow : clBtnFace;
    Canvas.Ellipse(Box);
    if (i == FItemIndex) {
      Canvas.Brush.Color = Enabled() ? clWindowText : clGrayText;
      Canvas.Pen.Style = psClear;
      Canvas.Ellipse(Rect(Box.Left + 3, Box.Top + 3, Box.Right - 3, Box.Bottom - 3));
    }
    Canvas.Font = Font();
    if (!Enabled())
      Canvas.Font.Color = clGrayText;
    Canvas.Brush.Style = bsClear;
    TRect T = Rect(Box.Right + 4, R.Top, R.Right, R.Bottom);
    drawItemText(Canvas, i, T);
  }
}

TRadioGroup::TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner)
{
  // Any change the list reports passes through itemsChanged, which drops an index past the end and
  // repaints.
  FItems.changed = [this] { itemsChanged(); };
}

void TRadioGroup::drawItemText(TCanvas& Canvas, int Index, TRect& R)
{
  Canvas.drawText(FItems.Get(Index), R, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
