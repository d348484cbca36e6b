#include "platform/vcl/StdCtrls.h"

#include "platform/backend/Clipboard.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/PopupForm.h"

#include <algorithm>
#include <utility>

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
    const TColor Light = Raised ? (i == 0 ? clBtnHighlight : cl3DLight) : (i == 0 ? clBtnShadow : cl3DDkShadow);
    const TColor Dark = Raised ? (i == 0 ? cl3DDkShadow : clBtnShadow) : (i == 0 ? clBtnHighlight : cl3DLight);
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
  Pressed = false;
  const auto Life = Control.lifeToken();
  if (Click && Choice)
    Choice();
  if (!Life.expired() && Up)
    Up(TShiftState::fromBits(static_cast<std::uint32_t>(Message.WParam)), X, Y);
  return true;
}

}  // namespace lumivox

namespace {

int fontLineHeight(const TFont& Font)
{
  TCanvas M;
  M.Font = Font;
  return std::max(1, M.TextHeight(AnsiString("Wg")));
}

void paintFace(TCanvas& Canvas, const TRect& R, TColor Color)
{
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Color;
  Canvas.FillRect(R);
}

}  // namespace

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

void TCustomLabel::DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags)
{
  AnsiString Text = Caption();
  // An empty caption still measures one line, so an empty label keeps its height.
  if ((Flags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == "&")))
    Text += ' ';
  Canvas.drawText(Text, Rect, Flags);
}

TRect TCustomLabel::textRect()
{
  TCanvas M;
  M.Font = Font();
  const TRect Client = ClientRect();
  TRect R = Client;
  DoDrawText(M, R, textFlags() | DT_CALCRECT);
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
    paintFace(Canvas, R, Color());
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

void TCustomLabel::Paint(TCanvas& Canvas) { paintLabel(Canvas); }

void TCustomLabel::AdjustSize()
{
  if (!AutoSize())
    return;
  TCanvas M;
  M.Font = Font();
  TRect R = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  DoDrawText(M, R, textFlags() | DT_CALCRECT);
  int X = Left();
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

void TButton::Click()
{
  if (TForm* Form = GetParentForm(this))
    Form->ModalResult = ModalResult;
  TWinControl::Click();
}

void TButton::paintButton(TCanvas& Canvas, const TBitmap* Glyph)
{
  const TRect R = ClientRect();
  paintFace(Canvas, R, Color());
  lumivox::drawBevel(Canvas, R, !m_down, 2);
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  Canvas.Brush.Style = bsClear;
  TRect T = Rect(4, 4, R.Right - 4, R.Bottom - 4);
  if (m_down)
    T = OffsetRect(T, 1, 1);
  if (Glyph && !Glyph->Empty()) {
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

void TButton::Paint(TCanvas& Canvas) { paintButton(Canvas, nullptr); }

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

void TButton::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_RETURN || Key == VK_SPACE) {
    Key = 0;
    Click();
  }
}

void TButton::Dispatch(TMessage& Message)
{
  if (Message.Msg == CM_DIALOGKEY) {
    const bool Mine = (Message.WParam == VK_RETURN && Default) || (Message.WParam == VK_ESCAPE && Cancel);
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

}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
  if (Value == FState)
    return;  // OnClick means "the tick changed"
  FState = Value;
  Invalidate();
  Click();
}

void TCustomCheckBox::userToggle()
{
  switch (FState) {
  case cbUnchecked: SetState(cbChecked); break;
  case cbChecked: SetState(AllowGrayed ? cbGrayed : cbUnchecked); break;
  case cbGrayed: SetState(cbUnchecked); break;
  }
}

void TCustomCheckBox::Dispatch(TMessage& Message)
{
  // The user's click toggles; the toggle raises OnClick through SetState.
  if (!lumivox::takeLeftRelease(
          *this, Message, m_pressed, [this] { userToggle(); },
          [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); }))
    TWinControl::Dispatch(Message);
}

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
  paintFace(Canvas, Box, FState == cbGrayed || !Enabled() ? clBtnFace : clWindow);
  lumivox::drawBevel(Canvas, Box, false, 2);
  if (FState == cbUnchecked)
    return;
  Canvas.Pen.Color = FState == cbGrayed || !Enabled() ? clGrayText : clWindowText;
  Canvas.Pen.Width = 1;
  Canvas.Pen.Style = psSolid;
  // A tick three pixels thick.
  for (int d = 0; d < 3; ++d) {
    Canvas.MoveTo(Box.Left + 3, Box.Top + 5 + d);
    Canvas.LineTo(Box.Left + 5, Box.Top + 7 + d);
    Canvas.LineTo(Box.Left + 10, Box.Top + 2 + d);
  }
}

void TCustomCheckBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  paintFace(Canvas, Client, Color());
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
    Canvas.FrameRect(Rect(Text.Left - 2, 0, Text.Right, Client.Bottom));
  }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 113, 17);
}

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
  paintFace(Canvas, Client, Color());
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
    Canvas.Ellipse(Rect(Box.Left + 4, Box.Top + 4, Box.Right - 4, Box.Bottom - 4));
  }
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  Canvas.Brush.Style = bsClear;
  Canvas.drawText(Caption(), Text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// =====================================================================================
// Edits
// =====================================================================================

TCustomEdit::TCustomEdit(TComponent* AOwner, std::unique_ptr<lumivox::EditBuffer> Buffer)
    : TWinControl(AOwner), FBuffer(std::move(Buffer))
{
  TabStop = true;
  Cursor = crIBeam;
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetParentColor(false);  // a field keeps its own face whatever its parent shows
}

TCustomEdit::~TCustomEdit() = default;

int TCustomEdit::SelStart() const { return std::min(m_anchor, m_caret); }
int TCustomEdit::SelLength() const { return std::abs(m_caret - m_anchor); }

void TCustomEdit::setSelection(int Anchor, int Caret, bool Scroll)
{
  Anchor = FBuffer->snap(Anchor);
  Caret = FBuffer->snap(Caret);
  if (Anchor == m_anchor && Caret == m_caret)
    return;
  m_anchor = Anchor;
  m_caret = Caret;
  if (Scroll)
    scrollCaret();
  Invalidate();
}

void TCustomEdit::SetSelStart(int Value) { setSelection(Value, Value, false); }

void TCustomEdit::SetSelLength(int Value)
{
  const int S = SelStart();
  setSelection(S, S + std::max(0, Value), false);
}

void TCustomEdit::SelectAll() { setSelection(0, FBuffer->length(), false); }

void TCustomEdit::ClearSelection()
{
  if (SelLength() == 0)
    return;
  const int S = SelStart();
  FBuffer->erase(S, SelLength());
  textChangedByCode(S);
}

void TCustomEdit::SetReadOnly(bool Value)
{
  if (Value == FReadOnly)
    return;
  FReadOnly = Value;
  Invalidate();
}

void TCustomEdit::Clear() { SetText(AnsiString()); }

void TCustomEdit::CopyToClipboard()
{
  if (SelLength() > 0 && !PasswordChar)
    lumivox::backend::setClipboardText(FBuffer->utf8(SelStart(), SelStart() + SelLength()));
}

void TCustomEdit::CutToClipboard()
{
  if (FReadOnly || SelLength() == 0)
    return;
  CopyToClipboard();
  eraseByUser(SelStart(), SelLength());
}

void TCustomEdit::PasteFromClipboard()
{
  if (FReadOnly)
    return;
  std::string Text = lumivox::backend::clipboardText();
  if (!multiLine()) {
    const auto Break = Text.find_first_of("\r\n");
    if (Break != std::string::npos)
      Text.erase(Break);
  } else {
    std::string Lines;
    for (std::size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] == '\r' || Text[i] == '\n') {
        Lines += "\r\n";
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
          ++i;
      } else {
        Lines += Text[i];
      }
    }
    Text = std::move(Lines);
  }
  const int S = SelStart();
  const int L = SelLength();
  if (Text.empty() && L == 0)
    return;
  if (FMaxLength > 0 && FBuffer->length() - L + FBuffer->utf8Length(Text) > FMaxLength)
    return;
  FBuffer->erase(S, L);
  const int N = FBuffer->insertUtf8(S, Text);
  Modified = true;
  textChangedByCode(S + N);
}

void TCustomEdit::Change()
{
  if (const auto Handler = OnChange)
    Handler(this);
}

void TCustomEdit::textChangedByCode(int Caret)
{
  m_anchor = m_caret = FBuffer->snap(Caret);
  scrollCaret();
  Invalidate();
  Perform(CM_TEXTCHANGED, 0, 0);
  Change();
}

// ---- Lines ------------------------------------------------------------------------

int TCustomEdit::lineCount() const
{
  int N = 1;
  for (int P = 0; P < FBuffer->length();) {
    if (FBuffer->isLineBreak(P)) {
      ++N;
      P = FBuffer->next(P);
    } else {
      ++P;
    }
  }
  return N;
}

int TCustomEdit::lineStart(int Line) const
{
  if (Line <= 0)
    return 0;
  int L = 0;
  for (int P = 0; P < FBuffer->length();) {
    if (FBuffer->isLineBreak(P)) {
      P = FBuffer->next(P);
      if (++L == Line)
        return P;
    } else {
      ++P;
    }
  }
  return -1;
}

int TCustomEdit::lineEnd(int Line) const
{
  int P = lineStart(Line);
  if (P < 0)
    return -1;
  while (P < FBuffer->length() && !FBuffer->isLineBreak(P))
    ++P;
  return P;
}

int TCustomEdit::lineOfPos(int Pos) const
{
  int L = 0;
  for (int P = 0; P < FBuffer->length() && P < Pos;) {
    if (FBuffer->isLineBreak(P)) {
      const int N = FBuffer->next(P);
      if (N > Pos)
        break;
      ++L;
      P = N;
    } else {
      ++P;
    }
  }
  return L;
}

// ---- Rows ---------------------------------------------------------------------------

const std::vector<TCustomEdit::Row>& TCustomEdit::rows()
{
  const bool Wrap = multiLine() && wraps();
  const int W = Wrap ? textArea().Width() - 2 : 0;
  const std::uint64_t Text = FBuffer->fingerprint();
  if (m_rowsValid && Text == m_rowsText && W == m_rowsWidth && Font() == m_rowsFont)
    return m_rows;
  if (W != m_rowsWidth || !(Font() == m_rowsFont))
    m_lineCuts.clear();
  m_rowsValid = true;
  m_rowsText = Text;
  m_rowsWidth = W;
  m_rowsFont = Font();
  m_rows.clear();
  TCanvas M;
  M.Font = Font();
  const lumivox::EditBuffer& B = *FBuffer;
  const int N = B.length();
  // Cuts [From, To) into rows no wider than W, breaking after the blanks that
  // end a word; a word wider than the box is cut between characters.
  std::unordered_map<std::uint64_t, std::vector<int>> Cuts;
  auto wrap = [&](int From, int To) {
    // A line seen before wraps as it did (cuts are kept relative to its start).
    const std::uint64_t Key = B.fingerprint(From, To);
    auto Known = Cuts.find(Key);
    if (Known == Cuts.end())
      if (const auto Before = m_lineCuts.find(Key); Before != m_lineCuts.end())
        Known = Cuts.emplace(Key, Before->second).first;
    if (Known != Cuts.end()) {
      int Start = From;
      for (int Cut : Known->second) {
        m_rows.push_back(Row{Start, From + Cut});
        Start = From + Cut;
      }
      m_rows.push_back(Row{Start, To});
      return;
    }
    std::vector<int>& Made = Cuts[Key];
    const int LineStart = From;
    while (W > 0 && From < To && B.textWidth(M, From, To) > W) {
      int Cut = -1;
      int Q = From;
      while (Q < To) {
        int WordEnd = Q;
        while (WordEnd < To && !B.isBlank(WordEnd))
          WordEnd = B.next(WordEnd);
        if (WordEnd > Q && B.textWidth(M, From, WordEnd) > W)
          break;
        int After = WordEnd;
        while (After < To && B.isBlank(After))
          After = B.next(After);
        Cut = After;
        Q = After;
        if (WordEnd == Q && After == WordEnd)
          break;
      }
      if (Cut <= From || Cut >= To) {
        if (Cut >= To)
          break;  // only blanks run over: they hang at the row's end
        Cut = B.next(From);
        while (Cut < To && B.textWidth(M, From, B.next(Cut)) <= W)
          Cut = B.next(Cut);
      }
      m_rows.push_back(Row{From, Cut});
      Made.push_back(Cut - LineStart);
      From = Cut;
    }
    m_rows.push_back(Row{From, To});
  };
  int P = 0;
  while (true) {
    int End = P;
    while (End < N && !B.isLineBreak(End))
      ++End;
    if (multiLine())
      wrap(P, End);
    else
      m_rows.push_back(Row{0, N});
    if (End >= N || !multiLine())
      break;
    P = B.next(End);
    if (P >= N) {
      m_rows.push_back(Row{N, N});  // the empty line after a final break
      break;
    }
  }
  m_lineCuts = std::move(Cuts);
  return m_rows;
}

int TCustomEdit::rowOfPos(int Pos)
{
  const std::vector<Row>& R = rows();
  const auto It = std::upper_bound(R.begin(), R.end(), Pos, [](int P, const Row& X) { return P < X.start; });
  return std::max(0, static_cast<int>(It - R.begin()) - 1);
}

// ---- Geometry ---------------------------------------------------------------------

TRect TCustomEdit::textArea() const
{
  const int B = BorderStyle == bsNone ? 1 : 3;
  const int Bar = verticalBar() ? 16 : 0;
  return Rect(B, B - 1, std::max(B, Width() - B - Bar), std::max(B, Height() - B + 1));
}

int TCustomEdit::lineHeight() { return fontLineHeight(Font()); }

int TCustomEdit::visibleLines() { return std::max(1, textArea().Height() / lineHeight()); }

void TCustomEdit::SetTopLine(int Line)
{
  Line = std::clamp(Line, 0, std::max(0, static_cast<int>(rows().size()) - 1));
  if (Line == m_topLine)
    return;
  m_topLine = Line;
  Invalidate();
}

void TCustomEdit::scrollCaret()
{
  const int Line = rowOfPos(m_caret);
  if (multiLine()) {
    const int Visible = visibleLines();
    if (Line < m_topLine)
      m_topLine = Line;
    else if (Line >= m_topLine + Visible)
      m_topLine = Line - Visible + 1;
  } else {
    m_topLine = 0;
  }
  TCanvas M;
  M.Font = Font();
  const int Start = rows()[std::size_t(Line)].start;
  const int X = FBuffer->textWidth(M, Start, m_caret);
  const int W = std::max(1, textArea().Width() - 2);
  if (X < m_scrollX)
    m_scrollX = X;
  else if (X - m_scrollX > W)
    m_scrollX = X - W;
}

int TCustomEdit::posAt(int X, int Y)
{
  const TRect A = textArea();
  int Line = m_topLine + (multiLine() ? std::max(0, Y - A.Top) / lineHeight() : 0);
  Line = std::clamp(Line, 0, static_cast<int>(rows().size()) - 1);
  const int Start = rows()[std::size_t(Line)].start;
  const int End = rows()[std::size_t(Line)].end;
  TCanvas M;
  M.Font = Font();
  const int Target = X - A.Left + m_scrollX;
  int P = Start;
  while (P < End) {
    const int N = FBuffer->next(P);
    const int Left = FBuffer->textWidth(M, Start, P);
    const int Right = FBuffer->textWidth(M, Start, N);
    if (Target < (Left + Right) / 2)
      break;
    P = N;
  }
  return P;
}

// ---- The user's editing -----------------------------------------------------------

void TCustomEdit::typeText(const AnsiString& Bytes)
{
  if (FReadOnly)
    return;
  const int S = SelStart();
  const int L = SelLength();
  if (FMaxLength > 0 && FBuffer->length() - L + FBuffer->typedLength(Bytes) > FMaxLength)
    return;
  FBuffer->erase(S, L);
  const int N = FBuffer->insertTyped(S, Bytes);
  Modified = true;
  textChangedByCode(S + N);
}

void TCustomEdit::eraseByUser(int Start, int Count)
{
  if (FReadOnly || Count <= 0)
    return;
  FBuffer->erase(Start, Count);
  Modified = true;
  textChangedByCode(Start);
}

void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0)
    return;
  const bool Extend = Shift.Contains(ssShift);
  const bool Word = Shift.Contains(ssCtrl);
  auto moveTo = [&](int Pos) { setSelection(Extend ? m_anchor : Pos, Pos); };
  auto wordLeft = [&](int P) {
    while (P > 0 && FBuffer->isBlank(FBuffer->prev(P)))
      P = FBuffer->prev(P);
    while (P > 0 && !FBuffer->isBlank(FBuffer->prev(P)) && !FBuffer->isLineBreak(FBuffer->prev(P)))
      P = FBuffer->prev(P);
    return P;
  };
  auto wordRight = [&](int P) {
    const int N = FBuffer->length();
    while (P < N && !FBuffer->isBlank(P) && !FBuffer->isLineBreak(P))
      P = FBuffer->next(P);
    while (P < N && (FBuffer->isBlank(P) || FBuffer->isLineBreak(P)))
      P = FBuffer->next(P);
    return P;
  };
  auto lineMove = [&](int Lines) {
    // To the row above or below, at the caret's own distance from the left.
    const int Row = rowOfPos(m_caret);
    const int Target = std::clamp(Row + Lines, 0, static_cast<int>(rows().size()) - 1);
    TCanvas M;
    M.Font = Font();
    const int X = FBuffer->textWidth(M, rows()[std::size_t(Row)].start, m_caret);
    const TRect A = textArea();
    const int Top = A.Top + (Target - m_topLine) * lineHeight();
    moveTo(posAt(A.Left - m_scrollX + X, Top));
  };
  switch (Key) {
  case VK_LEFT:
    if (!Extend && SelLength() > 0 && !Word)
      moveTo(SelStart());
    else
      moveTo(Word ? wordLeft(m_caret) : FBuffer->prev(m_caret));
    break;
  case VK_RIGHT:
    if (!Extend && SelLength() > 0 && !Word)
      moveTo(SelStart() + SelLength());
    else
      moveTo(Word ? wordRight(m_caret) : FBuffer->next(m_caret));
    break;
  case VK_HOME: moveTo(Word ? 0 : rows()[std::size_t(rowOfPos(m_caret))].start); break;
  case VK_END: moveTo(Word ? FBuffer->length() : rows()[std::size_t(rowOfPos(m_caret))].end); break;
  case VK_UP:
    if (!multiLine())
      return;
    lineMove(-1);
    break;
  case VK_DOWN:
    if (!multiLine())
      return;
    lineMove(1);
    break;
  case VK_PRIOR:
    if (!multiLine())
      return;
    lineMove(-visibleLines());
    break;
  case VK_NEXT:
    if (!multiLine())
      return;
    lineMove(visibleLines());
    break;
  case VK_BACK:
    if (SelLength() > 0)
      eraseByUser(SelStart(), SelLength());
    else if (m_caret > 0) {
      const int P = FBuffer->prev(m_caret);
      eraseByUser(P, m_caret - P);
    }
    break;
  case VK_DELETE:
    if (SelLength() > 0)
      eraseByUser(SelStart(), SelLength());
    else if (m_caret < FBuffer->length())
      eraseByUser(m_caret, FBuffer->next(m_caret) - m_caret);
    break;
  case VK_RETURN:
    if (auto* Memo = dynamic_cast<TCustomMemo*>(this); !multiLine() || (Memo && !Memo->WantReturns))
      return;  // left to the form: its default button
    typeText("\r\n");
    break;
  case 'A':
    if (!Word)
      return;
    SelectAll();
    break;
  case 'C':
    if (!Word)
      return;
    CopyToClipboard();
    break;
  case 'X':
    if (!Word)
      return;
    CutToClipboard();
    break;
  case 'V':
    if (!Word)
      return;
    PasteFromClipboard();
    break;
  default: return;
  }
  Key = 0;
}

void TCustomEdit::KeyPress(char& Key)
{
  TWinControl::KeyPress(Key);
  if (Key == 0)
    return;
  const auto Byte = static_cast<unsigned char>(Key);
  if (Byte < 0x20) {
    if (Key == '\t' && multiLine())
      if (auto* Memo = dynamic_cast<TCustomMemo*>(this); Memo && Memo->WantTabs)
        typeText("\t");
    return;  // line breaks and back-spaces come as keys
  }
  if (m_leadByte.empty() && lumivox::isLeadByte(Byte, lumivox::ansiCodePage())) {
    m_leadByte = AnsiString(1, Key);
    return;
  }
  const AnsiString Bytes = m_leadByte + Key;
  m_leadByte.clear();
  typeText(Bytes);
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const TRect A = textArea();
  if (Button == mbLeft && verticalBar() && X >= A.Right) {
    const int Top = A.Top + 16;
    const int Bottom = A.Bottom - 16;
    WPARAM Code = SB_PAGEDOWN;
    if (Y < Top)
      Code = SB_LINEUP;
    else if (Y >= Bottom)
      Code = SB_LINEDOWN;
    else if (Y < (Top + Bottom) / 2)
      Code = SB_PAGEUP;
    Perform(WM_VSCROLL, Code, 0);
    TWinControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Button == mbLeft) {
    const int P = posAt(X, Y);
    setSelection(Shift.Contains(ssShift) ? m_anchor : P, P);
    m_selecting = true;
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y)
{
  if (m_selecting)
    setSelection(m_anchor, posAt(X, Y));
  TWinControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft)
    m_selecting = false;
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomEdit::DoEnter()
{
  Invalidate();
  TWinControl::DoEnter();
}

// ---- Messages ---------------------------------------------------------------------

void TCustomEdit::Dispatch(TMessage& Message)
{
  auto scrollBy = [&](int Lines) {
    const int Before = m_topLine;
    SetTopLine(m_topLine + Lines);
    return m_topLine - Before;
  };
  switch (Message.Msg) {
  case EM_GETSEL:
    Message.Result = static_cast<LRESULT>(SelStart() | ((SelStart() + SelLength()) << 16));
    return;
  case EM_SETSEL: {
    const int A = static_cast<int>(static_cast<std::intptr_t>(Message.WParam));
    const int B = static_cast<int>(Message.LParam);
    if (A == -1)
      setSelection(m_caret, m_caret, false);
    else if (B == -1)
      setSelection(A, FBuffer->length(), false);
    else
      setSelection(A, B, false);
    return;
  }
  case EM_SCROLLCARET: scrollCaret(); Invalidate(); return;
  case EM_GETLINECOUNT: Message.Result = static_cast<LRESULT>(rows().size()); return;
  case EM_LINEINDEX: {
    const int L = static_cast<int>(static_cast<std::intptr_t>(Message.WParam));
    const int Row = L < 0 ? rowOfPos(m_caret) : L;
    Message.Result = Row < static_cast<int>(rows().size()) ? rows()[std::size_t(Row)].start : -1;
    return;
  }
  case EM_LINELENGTH: {
    const int P = static_cast<int>(static_cast<std::intptr_t>(Message.WParam));
    const Row& R = rows()[std::size_t(rowOfPos(P < 0 ? m_caret : P))];
    Message.Result = R.end - R.start;
    return;
  }
  case EM_LINEFROMCHAR: {
    const int P = static_cast<int>(static_cast<std::intptr_t>(Message.WParam));
    Message.Result = rowOfPos(P < 0 ? m_caret : P);
    return;
  }
  case EM_GETFIRSTVISIBLELINE: Message.Result = m_topLine; return;
  case EM_LINESCROLL: scrollBy(static_cast<int>(Message.LParam)); Message.Result = 1; return;
  case EM_SCROLL:
  case WM_VSCROLL: {
    int Moved = 0;
    switch (Message.WParam & 0xFFFF) {
    case SB_LINEUP: Moved = scrollBy(-1); break;
    case SB_LINEDOWN: Moved = scrollBy(1); break;
    case SB_PAGEUP: Moved = scrollBy(-visibleLines()); break;
    case SB_PAGEDOWN: Moved = scrollBy(visibleLines()); break;
    case SB_TOP: Moved = scrollBy(-m_topLine); break;
    case SB_BOTTOM: Moved = scrollBy(static_cast<int>(rows().size())); break;
    default: break;
    }
    Message.Result = static_cast<LRESULT>((1 << 16) | (Moved & 0xFFFF));
    return;
  }
  case EM_SETREADONLY: SetReadOnly(Message.WParam != 0); Message.Result = 1; return;
  case EM_POSFROMCHAR: {
    const int P = FBuffer->snap(static_cast<int>(static_cast<std::intptr_t>(Message.WParam)));
    const int L = rowOfPos(P);
    TCanvas M;
    M.Font = Font();
    const TRect A = textArea();
    const int X = A.Left - m_scrollX + FBuffer->textWidth(M, rows()[std::size_t(L)].start, P);
    const int Y = A.Top + (L - m_topLine) * lineHeight();
    Message.Result = MAKELPARAM(X, Y);
    return;
  }
  default: TWinControl::Dispatch(Message);
  }
}

// ---- Painting ---------------------------------------------------------------------

void TCustomEdit::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  paintFace(Canvas, Client, Enabled() ? Color() : clBtnFace);
  if (BorderStyle != bsNone)
    lumivox::drawBevel(Canvas, Client, false, 2);
  const TRect A = textArea();
  const TRect Clip = IntersectRect(A, Client);
  const TPoint O = Canvas.origin();
  Canvas.setClip(OffsetRect(Clip, O.X, O.Y));
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  const int LH = lineHeight();
  const bool ShowSel = Focused() || !HideSelection;
  const int SelA = SelStart();
  const int SelB = SelStart() + SelLength();
  const std::vector<Row> Rows = rows();
  const int Lines = static_cast<int>(Rows.size());
  const int CaretRow = rowOfPos(m_caret);
  for (int Line = m_topLine, Row = 0; Line < Lines && A.Top + Row * LH < A.Bottom; ++Line, ++Row) {
    const int Start = Rows[std::size_t(Line)].start;
    const int End = Rows[std::size_t(Line)].end;
    const int Y = A.Top + Row * LH;
    const int X = A.Left - m_scrollX;
    if (PasswordChar && !multiLine()) {
      int Chars = 0;
      for (int P = Start; P < End; P = FBuffer->next(P))
        ++Chars;
      Canvas.Brush.Style = bsClear;
      Canvas.TextOut(X, Y, AnsiString(std::size_t(Chars), PasswordChar));
      continue;
    }
    Canvas.Brush.Style = bsClear;
    FBuffer->textOut(Canvas, X, Y, Start, End);
    const int From = std::max(SelA, Start);
    const int To = std::min(SelB, End);
    if (ShowSel && From < To) {
      const int X1 = X + FBuffer->textWidth(Canvas, Start, From);
      const int X2 = X + FBuffer->textWidth(Canvas, Start, To);
      paintFace(Canvas, Rect(X1, Y, X2, Y + LH), clHighlight);
      Canvas.Font.Color = clHighlightText;
      Canvas.Brush.Style = bsClear;
      FBuffer->textOut(Canvas, X1, Y, From, To);
      Canvas.Font.Color = Enabled() ? Font().Color : clGrayText;
    }
    if (Focused() && CaretRow == Line) {
      const int CX = X + FBuffer->textWidth(Canvas, Start, m_caret);
      paintFace(Canvas, Rect(CX, Y, CX + 1, Y + LH), clWindowText);
    }
  }
  Canvas.clearClip();
  if (verticalBar()) {
    const TRect S = Rect(A.Right, A.Top, A.Right + 16, A.Bottom);
    paintFace(Canvas, S, clScrollBar);
    const int Arrow = std::min(16, S.Height() / 2);
    for (const TRect& R : {Rect(S.Left, S.Top, S.Right, S.Top + Arrow), Rect(S.Left, S.Bottom - Arrow, S.Right, S.Bottom)}) {
      paintFace(Canvas, R, clBtnFace);
      lumivox::drawBevel(Canvas, R, true, 1);
    }
    const int Track = S.Height() - 2 * Arrow;
    const int All = std::max(1, Lines);
    const int Page = visibleLines();
    if (Track > 8 && All > Page) {
      const int ThumbH = std::max(8, Track * Page / All);
      const int ThumbY = S.Top + Arrow + (Track - ThumbH) * m_topLine / std::max(1, All - Page);
      const TRect T = Rect(S.Left, ThumbY, S.Right, ThumbY + ThumbH);
      paintFace(Canvas, T, clBtnFace);
      lumivox::drawBevel(Canvas, T, true, 1);
    }
  }
}

// ---- TEdit --------------------------------------------------------------------------

namespace {
lumivox::AnsiEditBuffer& ansiText(lumivox::EditBuffer& B) { return static_cast<lumivox::AnsiEditBuffer&>(B); }
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner, std::make_unique<lumivox::AnsiEditBuffer>()) {}

AnsiString TEdit::GetText() const { return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text; }

void TEdit::SetText(const AnsiString& Value)
{
  if (Value == ansiText(*FBuffer).text)
    return;  // OnChange means "the text shown changed"; callers count on it
  ansiText(*FBuffer).text = Value;
  Modified = false;
  textChangedByCode(0);
}

AnsiString TEdit::SelText() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text.substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TEdit::SetSelText(const AnsiString& Value)
{
  const int S = SelStart();
  if (SelLength() == 0 && Value.empty())
    return;
  auto& T = ansiText(*FBuffer).text;
  T.replace(std::size_t(S), std::size_t(SelLength()), Value);
  textChangedByCode(S + static_cast<int>(Value.size()));
}

// =====================================================================================
// Memos
// =====================================================================================

TCustomMemo::TCustomMemo(TComponent* AOwner, std::unique_ptr<lumivox::EditBuffer> Buffer)
    : TCustomEdit(AOwner, std::move(Buffer))
{
  SetBounds(0, 0, 185, 89);
}

TPoint TCustomMemo::CaretPos()
{
  const int L = rowOfPos(caret());
  return TPoint{caret() - rows()[std::size_t(L)].start, L};
}

void TCustomMemo::SetCaretPos(TPoint Value)
{
  const int L = std::clamp(Value.Y, 0, static_cast<int>(rows().size()) - 1);
  const Row& R = rows()[std::size_t(L)];
  const int P = std::min(R.start + std::max(0, Value.X), R.end);
  setSelection(P, P, false);
}

void TCustomMemo::Dispatch(TMessage& Message)
{
  if (Message.Msg == WM_GETDLGCODE) {
    // Tab types a tab only where the memo wants tabs; otherwise it moves on.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (WantTabs ? DLGC_WANTTAB : 0);
    return;
  }
  TCustomEdit::Dispatch(Message);
}

namespace lumivox {

// The line list of a memo over its text (the class library's memo lines, line
// for line, including where a line added at the end puts its break).
template <class Base, class S> class MemoLines final : public Base {
public:
  MemoLines(TCustomEdit& Memo, S& Text) : m_memo(Memo), m_text(Text) {}

  int Count() const override
  {
    if (m_text.empty())
      return 0;
    int N = m_memo.lineCount();
    if (m_memo.lineEnd(N - 1) == m_memo.lineStart(N - 1))
      --N;  // a line break at the end makes no empty last line
    return N;
  }
  S Get(int Index) const override
  {
    this->checkIndex(Index, Count());
    const int A = m_memo.lineStart(Index);
    return m_text.substr(std::size_t(A), std::size_t(m_memo.lineEnd(Index) - A));
  }
  void Put(int Index, const S& Value) override
  {
    this->checkIndex(Index, Count());
    const int A = m_memo.lineStart(Index);
    m_text.replace(std::size_t(A), std::size_t(m_memo.lineEnd(Index) - A), Value);
    m_memo.textChangedByCode(A + static_cast<int>(Value.size()));
  }
  void Insert(int Index, const S& Value) override
  {
    this->checkIndex(Index, Count() + 1);
    S Break;
    Break += '\r';
    Break += '\n';
    int At = Index < m_memo.lineCount() ? m_memo.lineStart(Index) : -1;
    S Line;
    if (At >= 0) {
      Line = Value + Break;
    } else {
      At = m_memo.lineEnd(Index - 1);
      Line = Break + Value;
    }
    m_text.insert(std::size_t(At), Line);
    m_memo.textChangedByCode(At + static_cast<int>(Line.size()));
  }
  void Delete(int Index) override
  {
    this->checkIndex(Index, Count());
    const int A = m_memo.lineStart(Index);
    int B = Index + 1 < m_memo.lineCount() ? m_memo.lineStart(Index + 1) : -1;
    if (B < 0)
      B = m_memo.lineEnd(Index);
    m_text.erase(std::size_t(A), std::size_t(B - A));
    m_memo.textChangedByCode(A);
  }
  void Clear() override
  {
    if (m_text.empty())
      return;
    m_text.clear();
    m_memo.textChangedByCode(0);
  }

private:
  TCustomEdit& m_memo;
  S& m_text;
};

template class MemoLines<TStrings, AnsiString>;
template class MemoLines<TTntStrings, WideString>;

std::unique_ptr<TStrings> makeMemoLines(TCustomEdit& Memo, AnsiString& Text)
{
  return std::make_unique<MemoLines<TStrings, AnsiString>>(Memo, Text);
}

std::unique_ptr<TTntStrings> makeMemoLines(TCustomEdit& Memo, WideString& Text)
{
  return std::make_unique<MemoLines<TTntStrings, WideString>>(Memo, Text);
}

}  // namespace lumivox

TMemo::TMemo(TComponent* AOwner) : TCustomMemo(AOwner, std::make_unique<lumivox::AnsiEditBuffer>())
{
  FLines = lumivox::makeMemoLines(*this, ansiText(*FBuffer).text);
}

TMemo::~TMemo() = default;

AnsiString TMemo::GetText() const { return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text; }

void TMemo::SetText(const AnsiString& Value)
{
  if (Value == ansiText(*FBuffer).text)
    return;
  ansiText(*FBuffer).text = Value;
  Modified = false;
  SetTopLine(0);
  textChangedByCode(0);
}

AnsiString TMemo::SelText() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text.substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TMemo::SetSelText(const AnsiString& Value)
{
  const int S = SelStart();
  if (SelLength() == 0 && Value.empty())
    return;
  ansiText(*FBuffer).text.replace(std::size_t(S), std::size_t(SelLength()), Value);
  textChangedByCode(S + static_cast<int>(Value.size()));
}

// =====================================================================================
// List boxes
// =====================================================================================

namespace {
constexpr int kScrollBarWidth = 16;
}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetParentColor(false);  // a field keeps its own face whatever its parent shows
}

int TCustomListBox::ItemHeight() const { return FItemHeight > 0 ? FItemHeight : fontLineHeight(Font()); }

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
  TRect R = Rect(B, B, std::max(B, Width() - B), std::max(B, Height() - B));
  if (hasScrollBar())
    R.Right = std::max(R.Left, R.Right - kScrollBarWidth);
  return R;
}

int TCustomListBox::visibleItems() const
{
  const int B = BorderStyle == bsNone ? 0 : 2;
  return std::max(1, (Height() - 2 * B) / ItemHeight());
}

bool TCustomListBox::hasScrollBar() const { return itemCount() > visibleItems(); }

void TCustomListBox::SetItemIndex(int Value)
{
  if (Value < 0 || Value >= itemCount())
    Value = -1;
  if (Value == FItemIndex)
    return;
  FItemIndex = Value;  // from code: no OnClick
  makeVisible(Value);
  Invalidate();
}

void TCustomListBox::SetTopIndex(int Value)
{
  Value = std::clamp(Value, 0, std::max(0, itemCount() - 1));
  if (Value == FTopIndex)
    return;
  FTopIndex = Value;
  Invalidate();
}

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
  const int Index = FTopIndex + std::max(0, Pos.Y - A.Top) / ItemHeight();
  if (Index < itemCount())
    return Index;
  return Existing ? -1 : itemCount() - 1;
}

void TCustomListBox::userSelect(int Index)
{
  if (Index < 0 || Index >= itemCount())
    return;
  FItemIndex = Index;
  makeVisible(Index);
  Invalidate();
  Click();  // the user's choice raises OnClick
}

void TCustomListBox::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_LBUTTONUP: {
    // A list box clicks when its selection is chosen (on the press), not on
    // the release.
    bool Pressed = false;
    lumivox::takeLeftRelease(*this, Message, Pressed, nullptr,
                             [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); });
    return;
  }
  case LB_GETTOPINDEX: Message.Result = FTopIndex; return;
  case LB_SETTOPINDEX: SetTopIndex(static_cast<int>(Message.WParam)); return;
  case WM_VSCROLL: {
    const int Page = visibleItems();
    switch (Message.WParam & 0xFFFF) {
    case SB_LINEUP: SetTopIndex(FTopIndex - 1); break;
    case SB_LINEDOWN: SetTopIndex(std::min(FTopIndex + 1, std::max(0, itemCount() - Page))); break;
    case SB_PAGEUP: SetTopIndex(FTopIndex - Page); break;
    case SB_PAGEDOWN: SetTopIndex(std::min(FTopIndex + Page, std::max(0, itemCount() - Page))); break;
    case SB_TOP: SetTopIndex(0); break;
    case SB_BOTTOM: SetTopIndex(std::max(0, itemCount() - Page)); break;
    default: break;
    }
    return;
  }
  default: TWinControl::Dispatch(Message);
  }
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const auto Life = lifeToken();
  if (Button == mbLeft) {
    const TRect A = itemArea();
    if (hasScrollBar() && X >= A.Right) {
      // The drawn scroll bar: arrows step a line, the track a page.
      const int Page = visibleItems();
      if (Y < A.Top + kScrollBarWidth)
        Perform(WM_VSCROLL, SB_LINEUP, 0);
      else if (Y >= A.Bottom - kScrollBarWidth)
        Perform(WM_VSCROLL, SB_LINEDOWN, 0);
      else
        Perform(WM_VSCROLL, Y < (A.Top + A.Bottom) / 2 ? SB_PAGEUP : SB_PAGEDOWN, 0);
      (void)Page;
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
  TWinControl::KeyDown(Key, Shift);
  const int N = itemCount();
  if (Key == 0 || N == 0)
    return;
  const int I = FItemIndex;
  int Next = I;
  switch (Key) {
  case VK_UP: Next = std::max(0, I - 1); break;
  case VK_DOWN: Next = std::min(N - 1, I + 1); break;
  case VK_HOME: Next = 0; break;
  case VK_END: Next = N - 1; break;
  case VK_PRIOR: Next = std::max(0, I - visibleItems() + 1); break;
  case VK_NEXT: Next = std::min(N - 1, std::max(0, I) + visibleItems() - 1); break;
  default: return;
  }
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
  if (FItemIndex >= 0 && Index <= FItemIndex)
    ++FItemIndex;
}

void TCustomListBox::itemDeleted(int Index)
{
  if (Index == FItemIndex)
    FItemIndex = -1;
  else if (Index < FItemIndex)
    --FItemIndex;
}

void TCustomListBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  paintFace(Canvas, Client, Color());
  if (BorderStyle != bsNone)
    lumivox::drawBevel(Canvas, Client, false, 2);
  const TRect A = itemArea();
  const TPoint O = Canvas.origin();
  Canvas.setClip(OffsetRect(A, O.X, O.Y));
  for (int i = FTopIndex; i < itemCount(); ++i) {
    const TRect R = ItemRect(i);
    if (R.Top >= A.Bottom)
      break;
    Canvas.Font = Font();
    if (!Enabled())
      Canvas.Font.Color = clGrayText;
    if (i == FItemIndex) {
      paintFace(Canvas, R, clHighlight);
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
  if (hasScrollBar()) {
    const TRect S = Rect(A.Right, A.Top, A.Right + kScrollBarWidth, A.Bottom);
    paintFace(Canvas, S, clScrollBar);
    lumivox::drawBevel(Canvas, Rect(S.Left, S.Top, S.Right, S.Top + kScrollBarWidth), true, 1);
    lumivox::drawBevel(Canvas, Rect(S.Left, S.Bottom - kScrollBarWidth, S.Right, S.Bottom), true, 1);
    const int Track = S.Height() - 2 * kScrollBarWidth;
    const int N = std::max(1, itemCount());
    const int ThumbH = std::max(8, Track * visibleItems() / N);
    const int ThumbY = S.Top + kScrollBarWidth + (Track - ThumbH) * FTopIndex / std::max(1, N - visibleItems());
    paintFace(Canvas, Rect(S.Left, ThumbY, S.Right, ThumbY + ThumbH), clBtnFace);
    lumivox::drawBevel(Canvas, Rect(S.Left, ThumbY, S.Right, ThumbY + ThumbH), true, 1);
  }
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
  Canvas.drawText(FItems.Get(Index), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// =====================================================================================
// Combo boxes
// =====================================================================================

// The open list of a combo box: a list box in a popup below the field.
class TCustomComboBox::DropList : public lumivox::PopupForm {
public:
  // Owned by the combo box: a drop-down of a modal dialog takes input with it.
  DropList(TCustomComboBox& Combo) : PopupForm(&Combo), m_combo(Combo)
  {
    m_list = new List(this, Combo);
    m_list->SetParent(this);
    m_list->SetAlign(alClient);
    m_list->OnClick = [this](TObject*) {
      const int I = m_list->ItemIndex();
      TCustomComboBox& C = m_combo;
      closePopup(false);
      C.chooseItem(I);
    };
  }
  void open()
  {
    const int N = std::max(1, std::min(m_combo.itemCount(), m_combo.DropDownCount));
    m_list->SetFont(m_combo.Font());
    SetBounds(0, 0, m_combo.Width(), N * m_list->ItemHeight() + 4);
    m_list->Invalidate();
    m_list->SetItemIndex(m_combo.ItemIndex());
    popupAt(m_combo.ClientToScreen(TPoint{0, m_combo.Height()}));
    m_list->SetFocus();
  }
  TCustomListBox& list() { return *m_list; }

private:
  class List : public TCustomListBox {
  public:
    List(TComponent* AOwner, TCustomComboBox& Combo) : TCustomListBox(AOwner), m_combo(Combo) {}
    int itemCount() const override { return m_combo.itemCount(); }

  protected:
    void drawItemText(TCanvas& Canvas, int Index, const TRect& R) override
    {
      m_combo.drawItemText(Canvas, Index, R);
    }
    void KeyDown(WORD& Key, TShiftState Shift) override
    {
      if (Key == VK_RETURN) {
        Key = 0;
        Click();
        return;
      }
      TCustomListBox::KeyDown(Key, Shift);
    }

  private:
    TCustomComboBox& m_combo;
  };
  TCustomComboBox& m_combo;
  List* m_list;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner)
{
  TabStop = true;
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetParentColor(false);  // a field keeps its own face whatever its parent shows
}

TCustomComboBox::~TCustomComboBox()
{
  if (m_drop)
    m_drop->Free();
}

void TCustomComboBox::SetItemIndex(int Value)
{
  if (Value < 0 || Value >= itemCount())
    Value = -1;
  if (Value == FItemIndex)
    return;
  FItemIndex = Value;  // from code: no OnChange
  Invalidate();
}

void TCustomComboBox::chooseItem(int Index)
{
  if (Index < 0 || Index >= itemCount() || Index == FItemIndex)
    return;
  FItemIndex = Index;
  Invalidate();
  const auto Life = lifeToken();
  Click();
  if (!Life.expired())
    Select();
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
  // A combo box clicks when an item is chosen, not on the release.
  if (Message.Msg == WM_LBUTTONUP) {
    bool Pressed = false;
    lumivox::takeLeftRelease(*this, Message, Pressed, nullptr,
                             [this](TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); });
    return;
  }
  TWinControl::Dispatch(Message);
}

void TCustomComboBox::Change()
{
  if (const auto Handler = OnChange)
    Handler(this);
}

void TCustomComboBox::Select()
{
  if (const auto Handler = OnSelect)
    Handler(this);
  else
    Change();
}

bool TCustomComboBox::DroppedDown() const { return m_drop && m_drop->Visible(); }

void TCustomComboBox::SetDroppedDown(bool Value)
{
  if (Value == DroppedDown())
    return;
  if (!Value) {
    m_drop->closePopup(false);
    return;
  }
  if (const auto Handler = OnDropDown)
    Handler(this);
  if (!m_drop) {
    m_drop = new DropList(*this);
    m_drop->onClosed = [this] {
      // A press on the field itself closes the list; it must not open it again.
      if (Application && Application->shiftState().Contains(ssLeft) &&
          ClientRect().Contains(ScreenToClient(Application->cursorPos())))
        m_closedByPress = true;
      if (const auto Handler = OnCloseUp)
        Handler(this);
    };
  }
  static_cast<DropList*>(m_drop)->open();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  const auto Life = lifeToken();
  if (Button == mbLeft && !std::exchange(m_closedByPress, false))
    SetDroppedDown(!DroppedDown());
  if (!Life.expired())
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  const int N = itemCount();
  switch (Key) {
  case VK_UP:
    if (N > 0)
      chooseItem(std::max(0, FItemIndex - 1));
    break;
  case VK_DOWN:
    if (Shift.Contains(ssAlt))
      SetDroppedDown(true);
    else if (N > 0)
      chooseItem(std::min(N - 1, FItemIndex + 1));
    break;
  case VK_HOME:
    if (N > 0)
      chooseItem(0);
    break;
  case VK_END:
    if (N > 0)
      chooseItem(N - 1);
    break;
  case VK_F4: SetDroppedDown(!DroppedDown()); break;
  default: return;
  }
  Key = 0;
}

void TCustomComboBox::itemsChanged()
{
  if (FItemIndex >= itemCount())
    FItemIndex = -1;
  Invalidate();
  if (m_drop)
    static_cast<DropList*>(m_drop)->list().Invalidate();
}

void TCustomComboBox::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  paintFace(Canvas, Client, Enabled() ? Color() : clBtnFace);
  lumivox::drawBevel(Canvas, Client, false, 2);
  const int BW = std::min(kScrollBarWidth, Client.Width() / 2);
  const TRect Btn = Rect(Client.Right - 2 - BW, 2, Client.Right - 2, Client.Bottom - 2);
  paintFace(Canvas, Btn, clBtnFace);
  lumivox::drawBevel(Canvas, Btn, !DroppedDown(), 2);
  // The arrow: a small triangle pointing down.
  const int CX = (Btn.Left + Btn.Right) / 2;
  const int CY = (Btn.Top + Btn.Bottom) / 2 - 1;
  for (int i = 0; i < 4; ++i)
    paintFace(Canvas, Rect(CX - 3 + i, CY + i, CX + 4 - i, CY + i + 1), Enabled() ? clBtnText : clGrayText);
  const TRect T = Rect(4, 2, Btn.Left - 1, Client.Bottom - 2);
  Canvas.Font = Font();
  if (!Enabled())
    Canvas.Font.Color = clGrayText;
  if (Focused() && !DroppedDown()) {
    paintFace(Canvas, Rect(T.Left - 1, T.Top + 1, T.Right, T.Bottom - 1), clHighlight);
    Canvas.Font.Color = clHighlightText;
  }
  Canvas.Brush.Style = bsClear;
  if (FItemIndex >= 0)
    drawItemText(Canvas, FItemIndex, T);
  else if (!Caption().empty()) {
    TRect R = T;
    Canvas.drawText(Caption(), R, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

TComboBox::TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner)
{
  FItems.changed = [this] { itemsChanged(); };
}

AnsiString TComboBox::GetText() const
{
  if (ItemIndex() >= 0)
    return FItems.Get(ItemIndex());
  return Style == csDropDownList ? AnsiString() : FEditText;
}

void TComboBox::SetText(const AnsiString& Value)
{
  int Found = -1;
  for (int i = 0; i < FItems.Count(); ++i)
    if (SameText(FItems.Get(i), Value)) {
      Found = i;
      break;
    }
  FEditText = Style == csDropDownList ? AnsiString() : Value;
  SetItemIndex(Found);
  Invalidate();
}

void TComboBox::drawItemText(TCanvas& Canvas, int Index, const TRect& R)
{
  TRect T = R;
  Canvas.drawText(FItems.Get(Index), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// =====================================================================================
// Scroll bars and group boxes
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
  Invalidate();
  if (APosition == FPosition)
    return;
  FPosition = APosition;
  Change();
}

void TScrollBar::Change()
{
  if (const auto Handler = OnChange)
    Handler(this);
}

void TScrollBar::userScroll(TScrollCode Code, int Pos)
{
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
    const int Arrow = std::min(H ? Height() : Width(), Len / 2);
    const int At = H ? X : Y;
    const int Track = std::max(1, Len - 2 * Arrow);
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
  const TRect Client = ClientRect();
  paintFace(Canvas, Client, clScrollBar);
  const bool H = FKind == sbHorizontal;
  const int Len = H ? Width() : Height();
  const int Arrow = std::min(H ? Height() : Width(), Len / 2);
  const TRect A1 = H ? Rect(0, 0, Arrow, Height()) : Rect(0, 0, Width(), Arrow);
  const TRect A2 = H ? Rect(Len - Arrow, 0, Len, Height()) : Rect(0, Len - Arrow, Width(), Len);
  for (const TRect& A : {A1, A2}) {
    paintFace(Canvas, A, clBtnFace);
    lumivox::drawBevel(Canvas, A, true, 2);
  }
  const int Track = std::max(1, Len - 2 * Arrow);
  const int Range = std::max(1, FMax - FMin);
  const int ThumbLen = std::max(8, PageSize > 0 ? Track * PageSize / (Range + PageSize) : Arrow);
  const int ThumbAt = Arrow + (FPosition - FMin) * std::max(0, Track - ThumbLen) / Range;
  const TRect T = H ? Rect(ThumbAt, 0, ThumbAt + ThumbLen, Height()) : Rect(0, ThumbAt, Width(), ThumbAt + ThumbLen);
  paintFace(Canvas, T, clBtnFace);
  lumivox::drawBevel(Canvas, T, true, 2);
}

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
    paintFace(Canvas, Client, Color());
  Canvas.Font = Font();
  const int TH = Canvas.TextHeight(AnsiString("Wg"));
  const TRect Frame = Rect(0, TH / 2, Client.Right, Client.Bottom);
  Canvas.Brush.Color = clBtnShadow;
  Canvas.FrameRect(Frame);
  Canvas.Brush.Color = clBtnHighlight;
  Canvas.FrameRect(Rect(Frame.Left + 1, Frame.Top + 1, Frame.Right + 1, Frame.Bottom + 1));
  const int W = captionWidth(Canvas);
  if (W > 0) {
    paintFace(Canvas, Rect(6, 0, 8 + W + 2, TH), Color());
    Canvas.Brush.Style = bsClear;
    if (!Enabled())
      Canvas.Font.Color = clGrayText;
    drawCaption(Canvas, 8, 0);
  }
}
