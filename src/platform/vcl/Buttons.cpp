/*
 * Gives two kinds of button their behaviour on top of the base button and the graphic control.
 * Choosing a kind sets a bitmap button's caption, modal result and key roles together, and a click
 * then either takes the ordinary button path or closes the form. The tool button keeps one down
 * state per group among the children of its parent, and draws itself from that state and a
 * separate flag held between mouse down and mouse up.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/Canvas.h"

void TBitBtn::SetKind(TBitBtnKind Value)
{
  if (Value == FKind)
    return;
  FKind = Value;
  struct Look {
    const char* caption;
    TModalResult result;
  };
  // Indexed by the enum value, so the rows must keep the order of TBitBtnKind: bkCancel is 2 and
  // picks "Cancel" with mrCancel.
  static const Look Looks[] = {{"", mrNone},          {"OK", mrOk},       {"Cancel", mrCancel},
                               {"&Help", mrNone},     {"&Yes", mrYes},    {"&No", mrNo},
                               {"&Close", mrNone},    {"Abort", mrAbort}, {"&Retry", mrRetry},
                               {"&Ignore", mrIgnore}, {"&All", mrAll}};
  if (Value != bkCustom) {
    SetCaption(Looks[Value].caption);
    ModalResult = Looks[Value].result;
    Default = Value == bkOK || Value == bkYes;
    Cancel = Value == bkCancel || Value == bkNo;
  }
  Invalidate();
}

void TBitBtn::Click()
{
  // The close kind bypasses TButton::Click; without a parent form it falls through to the ordinary
  // click.
  if (FKind == bkClose)
    if (TForm* Form = GetParentForm(this)) {
      TWinControl::Click();
      Form->Close();
      return;
    }
  TButton::Click();
}

void TBitBtn::Paint(TCanvas& Canvas)
{
  paintButton(Canvas, &FGlyph);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool Value)
{
  if (GroupIndex == 0)
    Value = false;
  if (Value == FDown)
    return;
  if (FDown && !Value && !AllowAllUp)
    return; // one button of the group stays down
  FDown = Value;
  Invalidate();
  if (Value && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* B = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
          B && B != this && B->GroupIndex == GroupIndex && B->FDown) {
        // Set directly, because SetDown(false) would refuse to raise a sibling whose AllowAllUp is
        // false.
        B->FDown = false;
        B->Invalidate();
      }
}

void TSpeedButton::Click()
{
  // The state changes before the inherited click, so whatever that runs already sees the new Down.
  if (GroupIndex != 0) {
    if (!FDown)
      SetDown(true);
    else if (AllowAllUp)
      SetDown(false);
  }
  TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft) {
    m_pressed = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft && m_pressed) {
    m_pressed = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::Paint(TCanvas& Canvas)
{
  const TRect R = ClientRect();
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = FDown ? cl3DLight : clBtnFace;
  Canvas.FillRect(R);
  const bool Sunken = FDown || m_pressed;
  if (!Flat || Sunken)
    lumivox::drawBevel(Canvas, R, !Sunken, Flat ? 1 : 2);
  const int Shift = Sunken ? 1 : 0;
  TRect T = OffsetRect(Rect(2, 2, R.Right - 2, R.Bottom - 2), Shift, Shift);
  if (!FGlyph.Empty()) {
    // The 4 is the gap between glyph and caption. With T 60 wide, a 16 pixel glyph and a 20 pixel
    // caption, TextW is 24, the glyph starts 10 in and the caption 30 in.
    const int TextW = Caption().empty() ? 0 : Canvas.TextWidth(lumivox::stripAccel(Caption())) + 4;
    const int GX = T.Left + (T.Width() - FGlyph.Width() - TextW) / 2;
    Canvas.Draw(GX, T.Top + (T.Height() - FGlyph.Height()) / 2, FGlyph);
    T.Left = GX + FGlyph.Width() + 4;
  }
  if (Caption().empty())
    return;
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  Canvas.Brush.Style = bsClear;
  Canvas.drawText(Caption(), T,
                  (FGlyph.Empty() ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
}
