/*
 * Keeps the caret, selection, scrolling, keyboard, mouse, messages and painting of an edit field
 * on top of an EditBuffer that holds the text. Positions are buffer offsets, snapped to character
 * boundaries, and the selection is whatever lies between m_anchor and m_caret. Edits change the
 * buffer first and then go through textChangedByCode, which settles the caret, scrolls,
 * invalidates and only then notifies. rows() turns the text into display rows and caches them, and
 * scrolling, hit testing and painting all read that cache. Paint ends by recording what it showed
 * in m_shown, and later changes are compared with that record so that only rows that differ are
 * repainted.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/backend/Clipboard.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrlsDraw.h"

#include <algorithm>
#include <utility>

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
  SetParentColor(false); // a field keeps its own face whatever its parent shows
}

// Defaulted here, where EditBuffer.h is included, because unique_ptr must see the whole type to
// delete the buffer.
TCustomEdit::~TCustomEdit() = default;

// The anchor may lie on either side of the caret, so the start is the smaller one: anchor 9 and
// caret 4 give start 4 and length 5.
int TCustomEdit::SelStart() const
{
  return std::min(m_anchor, m_caret);
}
int TCustomEdit::SelLength() const
{
  return std::abs(m_caret - m_anchor);
}

// Every move of the caret that leaves the text alone comes through here. Both ends are snapped
// before the comparison, so a request that lands on the present selection neither scrolls nor
// repaints.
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
  // Must follow the scrolling: the comparison with the last painted state includes m_topLine and
  // m_scrollX, which scrollCaret may just have changed.
  invalidateChangedRows();
}

// Collapses the selection to Value, so code that sets both has to set SelStart before SelLength.
// Neither setter scrolls.
void TCustomEdit::SetSelStart(int Value)
{
  setSelection(Value, Value, false);
}

// Keeps the start and puts the caret at the far end, even if the selection had been made
// backwards. A negative length counts as 0.
void TCustomEdit::SetSelLength(int Value)
{
  const int S = SelStart();
  setSelection(S, S + std::max(0, Value), false);
}

void TCustomEdit::SelectAll()
{
  setSelection(0, FBuffer->length(), false);
}

// Deletes by program: unlike eraseByUser it ignores FReadOnly and leaves Modified as it was.
void TCustomEdit::ClearSelection()
{
  if (SelLength() == 0)
    return;
  // Taken before the erase, since SelStart() reads m_anchor and m_caret, which stay at their old
  // places until textChangedByCode.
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

void TCustomEdit::Clear()
{
  SetText(AnsiString());
}

// A field with a PasswordChar puts nothing on the clipboard.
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
    // Turns each kind of break into CR LF, taking an existing CR LF as one: "a\rb\nc\r\nd" becomes
    // "a\r\nb\r\nc\r\nd". This comes before the length check, so the added characters count
    // towards FMaxLength.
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
  // The selection is about to go, so its length is taken off first. With a limit of 10, 8 units in
  // the field and 3 of them selected, up to 5 fit. A longer paste is refused whole, not cut short,
  // and the selection stays.
  if (FMaxLength > 0 && FBuffer->length() - L + FBuffer->utf8Length(Text) > FMaxLength)
    return;
  FBuffer->erase(S, L);
  const int N = FBuffer->insertUtf8(S, Text);
  // Set before textChangedByCode, so that an OnChange handler already sees the field as modified.
  Modified = true;
  textChangedByCode(S + N);
}

void TCustomEdit::Change()
{
  // The handler is taken into a local, so the test and the call use the same one.
  if (const auto Handler = OnChange)
    Handler(this);
}

// The common end of every text change, by the user as well as by code. The old anchor and caret
// may no longer fit the new text, so they are replaced before anything measures or paints. The
// notifications come last, when handlers find text, caret and scroll position in agreement.
void TCustomEdit::textChangedByCode(int Caret)
{
  m_anchor = m_caret = FBuffer->snap(Caret);
  scrollCaret();
  invalidateChangedRows();
  Perform(CM_TEXTCHANGED, 0, 0);
  Change();
}

// ---- Lines ------------------------------------------------------------------------

int TCustomEdit::lineCount() const
{
  // Counts by line breaks alone, whatever the wrapping, and an empty text is one line. At a break,
  // next() steps over the whole of it, so a CR LF counts once.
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

namespace {

// Where the row that starts at From ends in the line that ends at To: after
// the blanks behind its last whole word, or inside a word wider than W; To
// when the rest fits (blanks at its end may hang over). Each row measures
// only its own words, never the rest of the line. What it reads ends with the
// word that overflows, so a row is known again once the text before that
// word's end is.
int rowEnd(const lumivox::EditBuffer& B, TCanvas& M, int From, int To, int W)
{
  // No width means no wrapping, which is how rows() asks for whole lines.
  if (W <= 0)
    return To;
  // Cut is the last place the row may end, behind the blanks of the last word that fit. In "ab cd
  // ef", with room for "ab cd" only, Cut goes to 3, then 6; "ef" overflows and the row ends at 6,
  // blank included.
  int Cut = -1;
  int Q = From;
  bool Over = false;
  while (Q < To) {
    int WordEnd = Q;
    while (WordEnd < To && !B.isBlank(WordEnd))
      WordEnd = B.next(WordEnd);
    if (WordEnd > Q && B.textWidth(M, From, WordEnd) > W) {
      Over = true;
      break;
    }
    int After = WordEnd;
    while (After < To && B.isBlank(After))
      After = B.next(After);
    Cut = After;
    Q = After;
    if (WordEnd == Q && After == WordEnd)
      break;
  }
  if (!Over || Cut >= To)
    return To;
  // Not even the first word fits, so it is split between characters. The first character is taken
  // without measuring, which guarantees that each row moves forward; otherwise a very narrow field
  // would keep rows() looping for ever.
  if (Cut <= From) {
    Cut = B.next(From);
    while (Cut < To && B.textWidth(M, From, B.next(Cut)) <= W)
      Cut = B.next(Cut);
  }
  return Cut;
}

int lineEndFrom(const lumivox::EditBuffer& B, int P)
{
  const int N = B.length();
  while (P < N && !B.isLineBreak(P))
    ++P;
  return P;
}

} // namespace

// Returns the display rows, rebuilding them only when the text version, the wrap width or the font
// has changed. A rebuild keeps the old rows before the change, lays out rows from there, and takes
// over the remaining old rows as soon as a new row starts where an old one did. The reference is
// to m_rows itself, so its contents change with the next rebuild.
const std::vector<TCustomEdit::Row>& TCustomEdit::rows()
{
  const bool Wrap = multiLine() && wraps();
  const int W = Wrap ? textArea().Width() - 2 : 0;
  const std::uint64_t Version = FBuffer->version();
  if (m_rowsValid && Version == m_rowsVersion && W == m_rowsWidth && Font() == m_rowsFont)
    return m_rows;
  const lumivox::EditBuffer& B = *FBuffer;
  const int N = B.length();
  const lumivox::EditBuffer::Change Change = FBuffer->takeChange();
  // Old rows are of use only if they were laid out for the same width and font; otherwise
  // everything is laid out again from the start.
  const bool Known = m_rowsValid && W == m_rowsWidth && Font() == m_rowsFont && multiLine();
  const int OldLength = m_rowsLength;
  m_rowsValid = true;
  m_rowsVersion = Version;
  m_rowsWidth = W;
  m_rowsFont = Font();
  m_rowsLength = N;
  if (!multiLine()) {
    m_rows.assign(1, Row{0, N});
    return m_rows;
  }
  std::vector<Row> Old;
  Old.swap(m_rows);
  // The rows before the change stay as long as what they read is untouched:
  // back from the row holding the change's first unit over every row whose
  // last-read word (the one at the next row's start) reaches it.
  std::size_t First = 0;
  int Head = 0;
  // Head and tail are used as the counts of untouched units at the front and the back. Each is
  // limited to both the old and the new length, because it has to be valid in either text.
  const int Tail = Known ? std::min({Change.tail, N, OldLength}) : 0;
  if (Known && !Old.empty()) {
    Head = std::min({Change.head, N, OldLength});
    Head = B.prev(B.snap(Head)); // a two-byte character or a CR LF may straddle it
    // Finds the old row that holds Head. With rows starting at 0, 6 and 12 and Head at 8, the
    // first start beyond 8 is the third, so First becomes 1.
    First =
        static_cast<std::size_t>(std::upper_bound(Old.begin(), Old.end(), Head,
                                                  [](int P, const Row& X) { return P < X.start; }) -
                                 Old.begin());
    First = First > 0 ? First - 1 : 0;
    while (First > 0) {
      const int S = Old[First].start;
      if (S == 0 || B.isLineBreak(S - 1))
        break; // a line's first row: the one before ends another line
      // The row before had to read the word at S to know that it did not fit. If that word ends
      // before Head, that row's end still holds; if it reaches Head, the edit may have shortened
      // the word enough to fit, so that row is laid out again too.
      int E = S;
      while (E < Head && !B.isBlank(E))
        E = B.next(E);
      if (E < Head)
        break;
      --First;
    }
  }
  m_rows.assign(Old.begin(), Old.begin() + static_cast<std::ptrdiff_t>(First));
  const int Delta = N - OldLength;
  // From a row start in the untouched end on, the old rows hold again,
  // moved by what the change added or took away.
  auto rejoin = [&](int P) {
    if (!Known || P < N - Tail)
      return false;
    const auto It = std::lower_bound(Old.begin() + static_cast<std::ptrdiff_t>(First), Old.end(),
                                     P - Delta, [](const Row& X, int V) { return X.start < V; });
    if (It == Old.end() || It->start != P - Delta)
      return false;
    for (auto R = It; R != Old.end(); ++R)
      m_rows.push_back(Row{R->start + Delta, R->end + Delta});
    return true;
  };
  TCanvas M;
  M.Font = Font();
  int P = First < Old.size() ? Old[First].start : 0;
  int To = lineEndFrom(B, P);
  while (true) {
    // Cut short of To means the line goes on in another row; Cut equal to To means the line is
    // done and the next starts behind its break.
    const int Cut = rowEnd(B, M, P, To, W);
    m_rows.push_back(Row{P, Cut});
    if (Cut < To) {
      P = Cut;
    } else {
      if (To >= N)
        break;
      P = B.next(To);
      if (P >= N) {
        m_rows.push_back(Row{N, N}); // the empty line after a final break
        break;
      }
      To = lineEndFrom(B, P);
    }
    if (rejoin(P))
      break;
  }
  return m_rows;
}

// The last row that starts at or before Pos. Where a line wraps at 6, position 5 is on the first
// row and position 6 on the second, so a caret at the wrap belongs to the later row.
int TCustomEdit::rowOfPos(int Pos)
{
  const std::vector<Row>& R = rows();
  const auto It =
      std::upper_bound(R.begin(), R.end(), Pos, [](int P, const Row& X) { return P < X.start; });
  return std::max(0, static_cast<int>(It - R.begin()) - 1);
}

// ---- Geometry ---------------------------------------------------------------------

TRect TCustomEdit::textArea() const
{
  const int B = BorderStyle == bsNone ? 1 : 3;
  const int Bar = verticalBar() ? lumivox::kScrollBarWidth : 0;
  return Rect(B, B - 1, std::max(B, Width() - B - Bar), std::max(B, Height() - B + 1));
}

int TCustomEdit::lineHeight()
{
  return lumivox::fontLineHeight(Font());
}

// Counts whole rows only and at least 1, so that paging moves even in a field lower than one row.
int TCustomEdit::visibleLines()
{
  return std::max(1, textArea().Height() / lineHeight());
}

// Clamps to the existing rows. The scroll messages rely on this and may ask for more than there
// is.
void TCustomEdit::SetTopLine(int Line)
{
  Line = std::clamp(Line, 0, std::max(0, static_cast<int>(rows().size()) - 1));
  if (Line == m_topLine)
    return;
  m_topLine = Line;
  Invalidate();
}

// Moves the view just far enough to show the caret: with 5 rows visible from row 2, a caret on row
// 9 makes row 5 the top one. It repaints nothing itself; callers have to invalidate afterwards.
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
  // Two units narrower than the area, so the caret still has room when it stands behind the last
  // character at the right edge.
  const int W = std::max(1, textArea().Width() - 2);
  if (X < m_scrollX)
    m_scrollX = X;
  else if (X - m_scrollX > W)
    m_scrollX = X - W;
}

// Gives the character boundary nearest to a point in the client area. Points above, left or beyond
// the text fall to the nearest row or row end, and a single-line field ignores Y.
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
    // The middle of a character decides the side: for one spanning 10 to 18, a target of 13 lands
    // before it and 14 behind it.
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
  // As with pasting, text that would pass the limit is dropped whole and the selection is kept.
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

// Handles the editing keys and sets Key to 0 for those it uses. Each early return leaves Key as it
// is, so that others, such as the form, can still act on it.
void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
  // Runs first so that whatever it calls can take the key away by setting it to 0.
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0)
    return;
  const bool Extend = Shift.Contains(ssShift);
  const bool Word = Shift.Contains(ssCtrl);
  // With Shift the anchor stays and only the caret moves; otherwise both go to Pos, which drops
  // the selection.
  auto moveTo = [&](int Pos) { setSelection(Extend ? m_anchor : Pos, Pos); };
  auto wordLeft = [&](int P) {
    while (P > 0 && FBuffer->isBlank(FBuffer->prev(P)))
      P = FBuffer->prev(P);
    while (P > 0 && !FBuffer->isBlank(FBuffer->prev(P)) && !FBuffer->isLineBreak(FBuffer->prev(P)))
      P = FBuffer->prev(P);
    return P;
  };
  // Skips the rest of the word and then the blanks and breaks behind it, to land on the start of
  // the next word: from 0 in "one two" to 4.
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
    // A plain arrow with a selection only collapses it to the edge on that side. The caret does
    // not step a character further.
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
  case VK_HOME:
    moveTo(Word ? 0 : rows()[std::size_t(rowOfPos(m_caret))].start);
    break;
  case VK_END:
    moveTo(Word ? FBuffer->length() : rows()[std::size_t(rowOfPos(m_caret))].end);
    break;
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
      // The character before the caret may take more than one unit, so the count comes from prev()
      // and not from a fixed 1.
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
      return; // left to the form: its default button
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
  default:
    return;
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
    // A tab is text only in a memo with WantTabs.
    if (Key == '\t' && multiLine())
      if (auto* Memo = dynamic_cast<TCustomMemo*>(this); Memo && Memo->WantTabs)
        typeText("\t");
    return; // line breaks and back-spaces come as keys
  }
  // The first half of a two-byte character is held until the second arrives, so that both go into
  // the buffer together: in code page 932, 0x82 waits for 0xA0. Only an empty m_leadByte starts a
  // pair, since a second byte can itself lie in the lead-byte range.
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
  // A click on the drawn scroll bar becomes a WM_VSCROLL to the control itself, so it runs through
  // the same code as a message from outside. Between the arrows, the upper half pages up and the
  // lower half down: for an area from 2 to 102 with arrows of 16, the halves meet at 52.
  if (Button == mbLeft && verticalBar() && X >= A.Right) {
    const int Arrow = lumivox::scrollBarArrow(
        Rect(A.Right, A.Top, A.Right + lumivox::kScrollBarWidth, A.Bottom), false);
    const int Top = A.Top + Arrow;
    const int Bottom = A.Bottom - Arrow;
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
    // Shift extends from the existing anchor; a plain click sets a new one, from which MouseMove
    // then drags.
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
  // The caret, and the selection when HideSelection is set, are drawn only with the focus, so
  // gaining it changes the picture.
  Invalidate();
  TWinControl::DoEnter();
}

// ---- Messages ---------------------------------------------------------------------

void TCustomEdit::Dispatch(TMessage& Message)
{
  // Returns how far the view really moved after SetTopLine's clamping, which the scroll messages
  // report back.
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
    // A start of -1 drops the selection at the caret, and an end of -1 stands for the end of the
    // text, so 0 and -1 select everything. The view stays put; EM_SCROLLCARET is the separate step
    // for that.
    if (A == -1)
      setSelection(m_caret, m_caret, false);
    else if (B == -1)
      setSelection(A, FBuffer->length(), false);
    else
      setSelection(A, B, false);
    return;
  }
  case EM_SCROLLCARET:
    scrollCaret();
    Invalidate();
    return;
  case EM_GETLINECOUNT:
    Message.Result = static_cast<LRESULT>(rows().size());
    return;
  case EM_LINEINDEX: {
    const int L = static_cast<int>(static_cast<std::intptr_t>(Message.WParam));
    const int Row = L < 0 ? rowOfPos(m_caret) : L;
    Message.Result = Row < static_cast<int>(rows().size()) ? rows()[std::size_t(Row)].start : -1;
    return;
  }
  // WParam is a character position here, not a row number; a negative one means the caret's row.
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
  case EM_GETFIRSTVISIBLELINE:
    Message.Result = m_topLine;
    return;
  case EM_LINESCROLL:
    scrollBy(static_cast<int>(Message.LParam));
    Message.Result = 1;
    return;
  case EM_SCROLL:
  case WM_VSCROLL: {
    int Moved = 0;
    // Only the low word is the scroll code; in WM_VSCROLL the high word can carry a thumb
    // position.
    switch (Message.WParam & 0xFFFF) {
    case SB_LINEUP:
      Moved = scrollBy(-1);
      break;
    case SB_LINEDOWN:
      Moved = scrollBy(1);
      break;
    case SB_PAGEUP:
      Moved = scrollBy(-visibleLines());
      break;
    case SB_PAGEDOWN:
      Moved = scrollBy(visibleLines());
      break;
    case SB_TOP:
      Moved = scrollBy(-m_topLine);
      break;
    case SB_BOTTOM:
      Moved = scrollBy(static_cast<int>(rows().size()));
      break;
    default:
      break;
    }
    // The low word is the signed number of rows moved and the high word is 1: one row up gives
    // 0x1FFFF.
    Message.Result = static_cast<LRESULT>((1 << 16) | (Moved & 0xFFFF));
    return;
  }
  case EM_SETREADONLY:
    SetReadOnly(Message.WParam != 0);
    Message.Result = 1;
    return;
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
  default:
    TWinControl::Dispatch(Message);
  }
}

// ---- Painting ---------------------------------------------------------------------

TCustomEdit::Shown TCustomEdit::shownNow()
{
  Shown S;
  S.valid = true;
  S.area = textArea();
  S.lineHeight = lineHeight();
  const std::vector<Row>& Rows = rows();
  S.rows = static_cast<int>(Rows.size());
  S.topLine = m_topLine;
  S.scrollX = m_scrollX;
  const bool ShowSel = Focused() || !HideSelection;
  const int SelA = SelStart();
  const int SelB = SelStart() + SelLength();
  const int CaretRow = Focused() ? rowOfPos(m_caret) : -1;
  for (int Row = 0; S.area.Top + Row * S.lineHeight < S.area.Bottom; ++Row) {
    ShownRow R;
    const int Line = m_topLine + Row;
    if (Line < S.rows) {
      // What the row shows, wherever its text now stands in the whole.
      const int Start = Rows[std::size_t(Line)].start;
      const int End = Rows[std::size_t(Line)].end;
      R.present = true;
      R.text = std::hash<std::string>{}(FBuffer->utf8(Start, End));
      const int From = std::max(SelA, Start);
      const int To = std::min(SelB, End);
      if (ShowSel && From < To) {
        R.selFrom = From - Start;
        R.selTo = To - Start;
      }
      if (Line == CaretRow)
        R.caret = m_caret - Start;
    }
    S.visible.push_back(R);
  }
  return S;
}

// Compares with the last paint, not with the last change, so m_shown is left alone here and
// several changes before one paint each mark what they touch. Indexing m_shown.visible relies on
// sameFrame accepting only snapshots with the same number of row slots.
void TCustomEdit::invalidateChangedRows()
{
  Shown Now = shownNow();
  if (!Now.sameFrame(m_shown)) {
    Invalidate();
    return;
  }
  for (std::size_t Row = 0; Row < Now.visible.size(); ++Row)
    if (!(Now.visible[Row] == m_shown.visible[Row]))
      invalidatePart(Rect(Now.area.Left, Now.area.Top + int(Row) * Now.lineHeight, Now.area.Right,
                          std::min(Now.area.Bottom, Now.area.Top + int(Row + 1) * Now.lineHeight)));
}

void TCustomEdit::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  lumivox::paintFace(Canvas, Client, Enabled() ? Color() : clBtnFace);
  if (BorderStyle != bsNone)
    lumivox::drawBevel(Canvas, Client, false, 2);
  const TRect A = textArea();
  const TRect Clip = IntersectRect(A, Client);
  const TPoint O = Canvas.origin();
  // The clip is set with the canvas origin added, while the drawing below uses client coordinates.
  // It keeps text scrolled sideways off the border and the scroll bar.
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
  // Only the rows that lie in what is being repainted.
  const TRect Painted = Canvas.ClipRect();
  for (int Line = m_topLine, Row = 0; Line < Lines && A.Top + Row * LH < A.Bottom; ++Line, ++Row) {
    const int Start = Rows[std::size_t(Line)].start;
    const int End = Rows[std::size_t(Line)].end;
    const int Y = A.Top + Row * LH;
    if (Y + LH <= Painted.Top || Y >= Painted.Bottom)
      continue;
    const int X = A.Left - m_scrollX;
    if (PasswordChar && !multiLine()) {
      int Chars = 0;
      // Steps by character, so a two-byte character shows as one mark.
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
      // The selected part is drawn over the row already painted: a highlight across the measured
      // width, then the same text again in the highlight colour. The font colour has to be put
      // back afterwards, or the following rows would keep it.
      const int X1 = X + FBuffer->textWidth(Canvas, Start, From);
      const int X2 = X + FBuffer->textWidth(Canvas, Start, To);
      lumivox::paintFace(Canvas, Rect(X1, Y, X2, Y + LH), clHighlight);
      Canvas.Font.Color = clHighlightText;
      Canvas.Brush.Style = bsClear;
      FBuffer->textOut(Canvas, X1, Y, From, To);
      Canvas.Font.Color = Enabled() ? Font().Color : clGrayText;
    }
    if (Focused() && CaretRow == Line) {
      const int CX = X + FBuffer->textWidth(Canvas, Start, m_caret);
      lumivox::paintFace(Canvas, Rect(CX, Y, CX + 1, Y + LH), clWindowText);
    }
  }
  Canvas.clearClip();
  if (verticalBar()) {
    const int Page = visibleLines();
    // The range is the number of rows beyond one page, 30 for 40 rows at 10 a page, and 0 or less
    // when everything fits.
    lumivox::paintScrollBar(Canvas,
                            Rect(A.Right, A.Top, A.Right + lumivox::kScrollBarWidth, A.Bottom),
                            false, m_topLine, std::max(1, Lines) - Page, Page, 1);
  }
  // Has to come last, as this is what invalidateChangedRows measures later changes against.
  m_shown = shownNow();
}

// ---- TEdit --------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner, std::make_unique<lumivox::AnsiEditBuffer>())
{
}

AnsiString TEdit::GetText() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text();
}

void TEdit::SetText(const AnsiString& Value)
{
  // Setting the same text again changes nothing at all: the caret, the selection and Modified stay
  // as they are.
  if (Value == ansiText(*FBuffer).text())
    return; // OnChange means "the text shown changed"; callers count on it
  ansiText(*FBuffer).assign(Value);
  // Text set by the program counts as unmodified. Cleared before textChangedByCode, so that
  // OnChange handlers see it that way.
  Modified = false;
  textChangedByCode(0);
}

AnsiString TEdit::SelText() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text().substr(
      std::size_t(SelStart()), std::size_t(SelLength()));
}

// Replaces the selection, or inserts at the caret when there is none, and leaves the caret behind
// the new text. Being a change by program, it consults neither FReadOnly nor FMaxLength and does
// not set Modified.
void TEdit::SetSelText(const AnsiString& Value)
{
  const int S = SelStart();
  if (SelLength() == 0 && Value.empty())
    return;
  ansiText(*FBuffer).replace(S, SelLength(), Value);
  textChangedByCode(S + static_cast<int>(Value.size()));
}
