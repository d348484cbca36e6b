/*
 * Draws a captioned frame. Paint fills the face unless Transparent, strokes a shadow and a
 * highlight line, then clears a gap in the top edge for the caption, which drawCaption writes
 * there.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/StdCtrlsDraw.h"

// =====================================================================================
// Group boxes
// =====================================================================================

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::drawCaption(TCanvas& Canvas, int X, int Y)
{
  TRect R = Rect(X, Y, X + captionWidth(Canvas), Y + Canvas.TextHeight(AnsiString("Wg")));
  Canvas.drawText(Caption(), R, DT_LEFT | DT_SINGLELINE);
}

int TCustomGroupBox::captionWidth(TCanvas& Canvas)
{
  return Caption().empty() ? 0 : Canvas.TextWidth(lumivox::stripAccel(Caption()));
}

void TCustomGroupBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  if (!Transparent)
    lumivox::paintFace(Canvas, Client, Color());
  Canvas.Font = Font();
  const int TH = Canvas.TextHeight(AnsiString("Wg"));
  // The top edge runs through the middle of the caption's line: a text height of 13 puts it at y =
  // 6.
  const TRect Frame = Rect(0, TH / 2, Client.Right, Client.Bottom);
  Canvas.Brush.Color = clBtnShadow;
  Canvas.FrameRect(Frame);
  Canvas.Brush.Color = clBtnHighlight;
  Canvas.FrameRect(Rect(Frame.Left + 1, Frame.Top + 1, Frame.Right + 1, Frame.Bottom + 1));
  const int W = captionWidth(Canvas);
  if (W > 0) {
    // Filled after both strokes, or the lines would run through the text. A caption 40 wide clears
    // x from 6 to 50, two pixels on either side of the text.
    lumivox::paintFace(Canvas, Rect(6, 0, 8 + W + 2, TH), Color());
    Canvas.Brush.Style = bsClear;
    if (!Enabled())
      Canvas.Font.Color = clGrayText;
    drawCaption(Canvas, 8, 0);
  }
}
