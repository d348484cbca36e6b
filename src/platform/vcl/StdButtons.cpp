/*
 * Measures and paints labels, and turns mouse and key input into clicks for push buttons, check
 * boxes and radio buttons. The setters return early on an unchanged value; otherwise they store it
 * and ask for a repaint, and a label measures itself again where the change can alter its size.
 * Check boxes and radio buttons store their new state before they call Click, so a handler reads
 * the state it is told about. Painting lays down the face first, except under a transparent label,
 * and then draws the caption over it with a clear brush.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrlsDraw.h"

#include <algorithm>
#include <utility>

// =====================================================================================
// Labels
// =====================================================================================

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

void TCustomLabel::Loaded()
{
  TGraphicControl::Loaded();
  if (AutoSize())
    AdjustSize();
}

// Alignment moves the text inside the box without changing its measured size, so a repaint is
// enough here, unlike in SetWordWrap and SetShowAccelChar.
void TCustomLabel::SetAlignment(TAlignment Value)
{
  if (Value == FAlignment)
    return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
  if (Value == FLayout)
    return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
  if (Value == FWordWrap)
    return;
  FWordWrap = Value;
  Invalidate();
  if (AutoSize())
    AdjustSize();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
  if (Value == FShowAccelChar)
    return;
  FShowAccelChar = Value;
  Invalidate();
  if (AutoSize())
    AdjustSize();
}

void TCustomLabel::SetTransparent(bool Value)
{
  if (Value == Transparent)
    return;
  Transparent = Value;
  Invalidate();
}

// Left alignment is the absence of a flag. The vertical flags are left to paintLabel, because
// measuring, which shares these flags, needs only the height of the text.
unsigned TCustomLabel::textFlags() const
{
  unsigned F = 0;
  if (FAlignment == taCenter)
    F |= DT_CENTER;
  else if (FAlignment == taRightJustify)
    F |= DT_RIGHT;
  if (FWordWrap)
    F |= DT_WORDBREAK;
  if (!FShowAccelChar)
    F |= DT_NOPREFIX;
  return F;
}

// Rect works both ways: with DT_CALCRECT it comes back holding the measured size, which textRect
// and AdjustSize then read. The caption is copied first, so the blank added for measuring never
// reaches the control.
void TCustomLabel::DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags)
{
  AnsiString Text = Caption();
  // An empty caption still measures one line, so an empty label keeps its height.
  if ((Flags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == "&")))
    Text += ' ';
  Canvas.drawText(Text, Rect, Flags);
}

// Measures the caption and then places the block by hand. In a client area 100 wide, a text 40
// wide starts at 30 when centred and at 60 when right-aligned.
TRect TCustomLabel::textRect()
{
  TCanvas M;
  M.Font = Font();
  const TRect Client = ClientRect();
  TRect R = Client;
  DoDrawText(M, R, textFlags() | DT_CALCRECT);
  // The width is capped at the client's, so X cannot go negative. The height is not: 34 pixels of
  // text in a box 17 high with tlBottom gives Y = -17.
  const int W = std::min(R.Width(), Client.Width());
  const int H = R.Height();
  int X = 0;
  if (FAlignment == taCenter)
    X = (Client.Width() - W) / 2;
  else if (FAlignment == taRightJustify)
    X = Client.Width() - W;
  int Y = 0;
  if (FLayout == tlCenter)
    Y = (Client.Height() - H) / 2;
  else if (FLayout == tlBottom)
    Y = Client.Height() - H;
  return Bounds(X, Y, W, H);
}

void TCustomLabel::paintLabel(TCanvas& Canvas)
{
  Canvas.Font = Font();
  TRect R = ClientRect();
  if (!Transparent)
    lumivox::paintFace(Canvas, R, Color());
  // This must follow paintFace, which leaves the brush solid; a solid brush would fill behind the
  // text.
  Canvas.Brush.Style = bsClear;
  unsigned F = textFlags();
  if (FLayout == tlCenter)
    F |= DT_VCENTER;
  else if (FLayout == tlBottom)
    F |= DT_BOTTOM;
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  DoDrawText(Canvas, R, F);
}

void TCustomLabel::Paint(TCanvas& Canvas)
{
  paintLabel(Canvas);
}

void TCustomLabel::AdjustSize()
{
  if (!AutoSize())
    return;
  TCanvas M;
  M.Font = Font();
  // Only a wrapped label passes its width as a limit. The others start from zero width and let the
  // measurement set the right edge.
  TRect R = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  DoDrawText(M, R, textFlags() | DT_CALCRECT);
  int X = Left();
  // Keeps the right edge in place: a label at 100, 65 wide, that shrinks to 40 moves to 125, and
  // both end at 165.
  if (FAlignment == taRightJustify)
    X += Width() - R.Right;
  SetBounds(X, Top(), R.Right, R.Bottom);
}

// =====================================================================================
// Buttons
// =====================================================================================

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 75, 25);
  SetColor(clBtnFace);
}

// The form's result is set before the handlers run, so an OnClick handler can still replace it,
// for instance to keep a dialog open. A button outside any form skips this step.
void TButton::Click()
{
  if (TForm* Form = GetParentForm(this))
    Form->ModalResult = ModalResult;
  TWinControl::Click();
}

void TButton::paintButton(TCanvas& Canvas, const TBitmap* Glyph)
{
  const TRect R = ClientRect();
  lumivox::paintFace(Canvas, R, Color());
  lumivox::drawBevel(Canvas, R, !m_down, 2);
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  Canvas.Brush.Style = bsClear;
  TRect T = Rect(4, 4, R.Right - 4, R.Bottom - 4);
  // The caption and glyph shift one pixel right and down with the sunken frame.
  if (m_down)
    T = OffsetRect(T, 1, 1);
  if (Glyph && !Glyph->Empty()) {
    // Glyph, gap and caption are centred as one block. On a button 75 wide T spans 4 to 71, so a
    // 16-pixel glyph with 30 pixels of text totals 50, starts at 12 and puts the text at 32. The
    // width is taken without the accelerator marks, since they are not drawn.
    const int TextW = Canvas.TextWidth(lumivox::stripAccel(Caption()));
    const int Gap = Caption().empty() ? 0 : 4;
    const int Total = Glyph->Width() + Gap + TextW;
    const int GX = T.Left + (T.Width() - Total) / 2;
    Canvas.Draw(GX, T.Top + (T.Height() - Glyph->Height()) / 2, *Glyph);
    T.Left = GX + Glyph->Width() + Gap;
    Canvas.drawText(Caption(), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else {
    Canvas.drawText(Caption(), T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (Focused()) {
    Canvas.Brush.Color = clBlack;
    Canvas.FrameRect(Rect(3, 3, R.Right - 3, R.Bottom - 3));
  }
}

void TButton::Paint(TCanvas& Canvas)
{
  paintButton(Canvas, nullptr);
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft) {
    m_down = true;
    Invalidate();
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft && m_down) {
    m_down = false;
    Invalidate();
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

// The inherited handling comes first, so a handler that clears Key keeps the button from clicking.
// Key is cleared before Click, which leaves nothing to do once the click's handlers have run.
void TButton::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_RETURN || Key == VK_SPACE) {
    Key = 0;
    Click();
  }
}

// Dialog keys end here whether or not they are taken; Result stays as it was unless this button
// takes the key. It is set before Click, so no member is touched after the handlers.
void TButton::Dispatch(TMessage& Message)
{
  if (Message.Msg == CM_DIALOGKEY) {
    const bool Mine =
        (Message.WParam == VK_RETURN && Default) || (Message.WParam == VK_ESCAPE && Cancel);
    if (Mine && Showing() && Enabled()) {
      Message.Result = 1;
      Click();
    }
    return;
  }
  TWinControl::Dispatch(Message);
}

// =====================================================================================
// Check boxes and radio buttons
// =====================================================================================

namespace {

// The mark box of a check box or radio button and where its caption goes.
void markLayout(const TRect& Client, TAlignment Alignment, TRect& Box, TRect& Text)
{
  // The box is centred in the height: a client area 97 by 17 gives Y = 2. With the caption on the
  // right the box spans 1 to 14 and the text starts at 18; with it on the left the box starts at
  // 83 and the text ends at 79.
  const int S = 13;
  const int Y = (Client.Height() - S) / 2;
  if (Alignment == taLeftJustify) {
    Box = Bounds(Client.Right - S - 1, Y, S, S);
    Text = Rect(0, 0, Box.Left - 4, Client.Bottom);
  } else {
    Box = Bounds(1, Y, S, S);
    Text = Rect(Box.Right + 4, 0, Client.Right, Client.Bottom);
  }
}

} // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
  if (Value == FState)
    return; // OnClick means "the tick changed"
  FState = Value;
  Invalidate();
  Click();
}

// Each branch moves to a different state, so SetState calls Click once per toggle. The grayed
// state goes to unchecked even without AllowGrayed, so a box grayed from code can still be left by
// a click.
void TCustomCheckBox::userToggle()
{
  switch (FState) {
  case cbUnchecked:
    SetState(cbChecked);
    break;
  case cbChecked:
    SetState(AllowGrayed ? cbGrayed : cbUnchecked);
    break;
  case cbGrayed:
    SetState(cbUnchecked);
    break;
  }
}

// m_pressed carries the press over to the release, which arrives as a separate message. The press
// itself still reaches the base class, because the helper returns false for it.
void TCustomCheckBox::Dispatch(TMessage& Message)
{
  // The user's click toggles; the toggle raises OnClick through SetState.
  if (!lumivox::takeLeftRelease(
          *this, Message, m_pressed, [this] { userToggle(); },
          [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); }))
    TWinControl::Dispatch(Message);
}

// A handler run by the inherited call can change Key and so prevent the toggle.
void TCustomCheckBox::KeyPress(char& Key)
{
  TWinControl::KeyPress(Key);
  if (Key == ' ') {
    Key = 0;
    userToggle();
  }
}

void TCustomCheckBox::paintMark(TCanvas& Canvas, const TRect& Box)
{
  lumivox::paintFace(Canvas, Box, FState == cbGrayed || !Enabled() ? clBtnFace : clWindow);
  lumivox::drawBevel(Canvas, Box, false, 2);
  if (FState == cbUnchecked)
    return;
  Canvas.Pen.Color = FState == cbGrayed || !Enabled() ? clGrayText : clWindowText;
  Canvas.Pen.Width = 1;
  Canvas.Pen.Style = psSolid;
  // A tick three pixels thick.
  for (int d = 0; d < 3; ++d) {
    // For a box at (1, 2) the first stroke runs from (4, 7) through (6, 9) to (11, 4); the next
    // two repeat it one pixel lower each.
    Canvas.MoveTo(Box.Left + 3, Box.Top + 5 + d);
    Canvas.LineTo(Box.Left + 5, Box.Top + 7 + d);
    Canvas.LineTo(Box.Left + 10, Box.Top + 2 + d);
  }
}

void TCustomCheckBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  lumivox::paintFace(Canvas, Client, Color());
  TRect Box, Text;
  markLayout(Client, Alignment, Box, Text);
  paintMark(Canvas, Box);
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  Canvas.Brush.Style = bsClear;
  Canvas.drawText(Caption(), Text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (Focused()) {
    Canvas.Brush.Color = clBlack;
    // The focus frame surrounds the caption only, starting two pixels before the text.
    Canvas.FrameRect(Rect(Text.Left - 2, 0, Text.Right, Client.Bottom));
  }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 113, 17);
}

// The new state is stored before the siblings are cleared, and clearing one returns before the
// loop, so the calls go one level deep. Click comes last, when the group is already settled.
// Grouping is by direct parent: two independent groups need two parents.
void TRadioButton::SetChecked(bool Value)
{
  if (Value == FChecked)
    return;
  FChecked = Value;
  Invalidate();
  if (!Value)
    return;
  if (TWinControl* P = Parent())
    for (int i = 0; i < P->ControlCount(); ++i)
      if (auto* R = dynamic_cast<TRadioButton*>(P->Controls(i)); R && R != this)
        R->SetChecked(false);
  Click();
}

void TRadioButton::Dispatch(TMessage& Message)
{
  // A click checks the button, which raises OnClick when it was not checked yet.
  if (!lumivox::takeLeftRelease(
          *this, Message, m_pressed, [this] { SetChecked(true); },
          [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); }))
    TWinControl::Dispatch(Message);
}

void TRadioButton::KeyPress(char& Key)
{
  TWinControl::KeyPress(Key);
  if (Key == ' ') {
    Key = 0;
    SetChecked(true);
  }
}

void TRadioButton::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  lumivox::paintFace(Canvas, Client, Color());
  TRect Box, Text;
  markLayout(Client, Alignment, Box, Text);
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Enabled() ? clWindow : clBtnFace;
  Canvas.Pen.Color = clBtnShadow;
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Width = 1;
  Canvas.Ellipse(Box);
  if (FChecked) {
    Canvas.Brush.Color = Enabled() ? clWindowText : clGrayText;
    Canvas.Pen.Style = psClear;
    // Inset by 4 on each side, the dot takes 5 of the circle's 13 pixels; the clear pen keeps an
    // outline from enlarging it.
    Canvas.Ellipse(Rect(Box.Left + 4, Box.Top + 4, Box.Right - 4, Box.Bottom - 4));
  }
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  Canvas.Brush.Style = bsClear;
  Canvas.drawText(Caption(), Text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
