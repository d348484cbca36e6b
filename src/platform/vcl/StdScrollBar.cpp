/*
 * Draws scroll bars and handles presses on them. scrollBarArrow and paintScrollBar work on a bare
 * rectangle, so a control can draw a bar inside itself, while TScrollBar is a control of its own.
 * There, MouseDown turns a press into a wanted position, and userScroll limits it, tells OnScroll
 * and then passes it to SetPosition.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/StdCtrlsDraw.h"

#include <algorithm>

namespace lumivox {

int scrollBarArrow(const TRect& Bar, bool Horizontal)
{
  const int Len = Horizontal ? Bar.Width() : Bar.Height();
  // Arrows are as long as the bar is thick, but at most half its length, so the two never overlap:
  // a bar 16 thick and 20 long gets arrows of 10.
  return std::min(Horizontal ? Bar.Height() : Bar.Width(), Len / 2);
}

void paintScrollBar(TCanvas& Canvas, const TRect& Bar, bool Horizontal, int Position, int Range,
                    int Page, int Depth)
{
  paintFace(Canvas, Bar, clScrollBar);
  const int Len = Horizontal ? Bar.Width() : Bar.Height();
  const int Arrow = scrollBarArrow(Bar, Horizontal);
  // The stretch [From, To) along the bar, across all of it.
  auto along = [&](int From, int To) {
    return Horizontal ? Rect(Bar.Left + From, Bar.Top, Bar.Left + To, Bar.Bottom)
                      : Rect(Bar.Left, Bar.Top + From, Bar.Right, Bar.Top + To);
  };
  auto raised = [&](const TRect& R) {
    paintFace(Canvas, R, clBtnFace);
    drawBevel(Canvas, R, true, Depth);
  };
  raised(along(0, Arrow));
  raised(along(Len - Arrow, Len));
  const int Track = Len - 2 * Arrow;
  // The thumb's share of the track is the page's share of the whole: a track of 89, a page of 7
  // and a range of 13 give 89 * 7 / 20 = 31. It is never under 8, and without a page it is as long
  // as an arrow.
  const int ThumbLen = std::max(8, Page > 0 ? Track * Page / (Range + Page) : Arrow);
  // No thumb is drawn when there is nothing to scroll or no room for it; this also keeps a zero
  // range out of the division below.
  if (Range <= 0 || ThumbLen >= Track)
    return;
  const int ThumbAt = Arrow + (Track - ThumbLen) * std::clamp(Position, 0, Range) / Range;
  raised(along(ThumbAt, ThumbAt + ThumbLen));
}

} // namespace lumivox

// =====================================================================================
// Scroll bars
// =====================================================================================

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner)
{
  SetBounds(0, 0, 121, 16);
  SetColor(clBtnFace);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
  if (Value == FKind)
    return;
  FKind = Value;
  // Turning the bar swaps its width and height and keeps its top left corner.
  SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
  if (AMax < AMin)
    AMax = AMin;
  APosition = std::clamp(APosition, AMin, AMax);
  FMin = AMin;
  FMax = AMax;
  // A new range moves the thumb even at the same position, so the repaint comes before the early
  // return. Change runs only when the position differs, after all three fields agree.
  Invalidate();
  if (APosition == FPosition)
    return;
  FPosition = APosition;
  Change();
}

void TScrollBar::Change()
{
  // The handler is called through a copy, which stays valid if OnChange is reassigned during the
  // call.
  if (const auto Handler = OnChange)
    Handler(this);
}

void TScrollBar::userScroll(TScrollCode Code, int Pos)
{
  // Callers may overshoot: a page of 10 from 95 with a maximum of 100 ends at 100.
  int ScrollPos = std::clamp(Pos, FMin, FMax);
  const auto Life = lifeToken();
  if (const auto Handler = OnScroll)
    Handler(this, Code, ScrollPos);
  if (!Life.expired())
    SetPosition(ScrollPos);
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const auto Life = lifeToken();
  if (Button == mbLeft) {
    const bool H = FKind == sbHorizontal;
    const int Len = H ? Width() : Height();
    const int Arrow = lumivox::scrollBarArrow(ClientRect(), H);
    const int At = H ? X : Y;
    const int Track = std::max(1, Len - 2 * Arrow);
    // At least 1, so that equal limits do not divide by zero.
    const int Range = std::max(1, FMax - FMin);
    const int Thumb = Arrow + (FPosition - FMin) * Track / Range;
    if (At < Arrow)
      userScroll(scLineUp, FPosition - SmallChange);
    else if (At >= Len - Arrow)
      userScroll(scLineDown, FPosition + SmallChange);
    else if (At < Thumb)
      userScroll(scPageUp, FPosition - LargeChange);
    else
      userScroll(scPageDown, FPosition + LargeChange);
  }
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBar::Paint(TCanvas& Canvas)
{
  // The painter counts from zero: limits 10 to 50 and position 20 become 10 in a range of 40.
  lumivox::paintScrollBar(Canvas, ClientRect(), FKind == sbHorizontal, FPosition - FMin,
                          FMax - FMin, PageSize, 2);
}
