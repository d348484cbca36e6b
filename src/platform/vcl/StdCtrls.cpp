/*
 * Holds the helpers the standard controls share for drawing frames and faces, measuring a line,
 * and interpreting mouse releases and list keys. They keep no state of their own: the press flag
 * belongs to the calling control and is passed by reference.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrlsDraw.h"

#include <algorithm>

namespace lumivox {

void drawBevel(TCanvas& Canvas, const TRect& R, bool Raised, int Depth)
{
  const TBrush Saved = Canvas.Brush;
  auto strip = [&](int L, int T, int Rr, int B, TColor C) {
    Canvas.Brush.Color = C;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(Rect(L, T, Rr, B));
  };
  TRect E = R;
  for (int i = 0; i < Depth; ++i) {
    const TColor Light =
        Raised ? (i == 0 ? clBtnHighlight : cl3DLight) : (i == 0 ? clBtnShadow : cl3DDkShadow);
    const TColor Dark =
        Raised ? (i == 0 ? cl3DDkShadow : clBtnShadow) : (i == 0 ? clBtnHighlight : cl3DLight);
    // The dark strips come after the light ones and so own the top right and bottom left corners.
    strip(E.Left, E.Top, E.Right, E.Top + 1, Light);
    strip(E.Left, E.Top, E.Left + 1, E.Bottom, Light);
    strip(E.Left, E.Bottom - 1, E.Right, E.Bottom, Dark);
    strip(E.Right - 1, E.Top, E.Right, E.Bottom, Dark);
    E = Rect(E.Left + 1, E.Top + 1, E.Right - 1, E.Bottom - 1);
  }
  Canvas.Brush = Saved;
}

AnsiString stripAccel(const AnsiString& Caption)
{
  AnsiString Out;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    // Skips the mark and keeps what follows: "A&&B" gives "A&B". A lone "&" at the very end stays.
    if (Caption[i] == '&' && i + 1 < Caption.size())
      ++i;
    Out += Caption[i];
  }
  return Out;
}

bool takeLeftRelease(TControl& Control, TMessage& Message, bool& Pressed,
                     const std::function<void()>& Choice,
                     const std::function<void(TShiftState, int, int)>& Up)
{
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
    Pressed = true;
    return false;
  }
  if (Message.Msg != WM_LBUTTONUP)
    return false;
  const int X = GET_X_LPARAM(Message.LParam);
  const int Y = GET_Y_LPARAM(Message.LParam);
  const bool Click = Pressed && Control.ClientRect().Contains(TPoint{X, Y});
  // Pressed is cleared before Choice runs, because it may be a member of a control that Choice
  // frees.
  Pressed = false;
  const auto Life = Control.lifeToken();
  if (Click && Choice)
    Choice();
  if (!Life.expired() && Up)
    Up(TShiftState::fromBits(static_cast<std::uint32_t>(Message.WParam)), X, Y);
  return true;
}

// Returns -1 for a key it does not handle, and also for Down or End on an empty list. Page Down
// counts from item 0 when nothing is selected: index -1 with a page of 10 gives 10, if the list is
// that long.
int listKeyTarget(WORD Key, int Index, int Count, int Page)
{
  switch (Key) {
  case VK_UP:
    return std::max(0, Index - 1);
  case VK_DOWN:
    return std::min(Count - 1, Index + 1);
  case VK_HOME:
    return 0;
  case VK_END:
    return Count - 1;
  case VK_PRIOR:
    return std::max(0, Index - Page);
  case VK_NEXT:
    return std::min(Count - 1, std::max(0, Index) + Page);
  default:
    return -1;
  }
}

int fontLineHeight(const TFont& Font)
{
  TCanvas M;
  M.Font = Font;
  return std::max(1, M.TextHeight(AnsiString("Wg")));
}

// Leaves the brush solid and in this colour; callers that draw text next have to clear it.
void paintFace(TCanvas& Canvas, const TRect& R, TColor Color)
{
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Color;
  Canvas.FillRect(R);
}

} // namespace lumivox
