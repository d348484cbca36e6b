/*
 * Gives an edit control a caret addressed by column and row, and a list view of its lines.
 * MemoLines stores no text: it asks the control where a line starts and ends, changes the shared
 * buffer, then calls textChangedByCode with the position just after the edit. TMemo's SetText and
 * SetSelText keep the same order, buffer first and notice second, so the control never hears of a
 * change before the text has it.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/EditBuffer.h"

#include <algorithm>
#include <utility>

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
  // Needs at least one row, as the upper bound would otherwise be -1, below the lower one.
  const int L = std::clamp(Value.Y, 0, static_cast<int>(rows().size()) - 1);
  const Row& R = rows()[std::size_t(L)];
  // The column stops at the row's end: in a row from 10 to 15, column 9 puts the caret at 15.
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
  // Only references are kept, so the control and its buffer must outlive the list.
  MemoLines(TCustomEdit& Memo, BasicEditBuffer<S>& Text) : m_memo(Memo), m_text(Text) {}

  int Count() const override
  {
    if (m_text.text().empty())
      return 0;
    int N = m_memo.lineCount();
    if (m_memo.lineEnd(N - 1) == m_memo.lineStart(N - 1))
      --N; // a line break at the end makes no empty last line
    return N;
  }
  S Get(int Index) const override
  {
    this->checkIndex(Index, Count());
    const int A = m_memo.lineStart(Index);
    return m_text.text().substr(std::size_t(A), std::size_t(m_memo.lineEnd(Index) - A));
  }
  void Put(int Index, const S& Value) override
  {
    this->checkIndex(Index, Count());
    const int A = m_memo.lineStart(Index);
    m_text.replace(A, m_memo.lineEnd(Index) - A, Value);
    m_memo.textChangedByCode(A + static_cast<int>(Value.size()));
  }
  void Insert(int Index, const S& Value) override
  {
    // One more than Count() is allowed, so that Index == Count() adds a line at the end.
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
    m_text.insert(At, Line);
    m_memo.textChangedByCode(At + static_cast<int>(Line.size()));
  }
  void Delete(int Index) override
  {
    this->checkIndex(Index, Count());
    const int A = m_memo.lineStart(Index);
    int B = Index + 1 < m_memo.lineCount() ? m_memo.lineStart(Index + 1) : -1;
    if (B < 0)
      B = m_memo.lineEnd(Index);
    m_text.erase(A, B - A);
    m_memo.textChangedByCode(A);
  }
  void Clear() override
  {
    if (m_text.text().empty())
      return;
    m_text.assign(S());
    m_memo.textChangedByCode(0);
  }

private:
  TCustomEdit& m_memo;
  BasicEditBuffer<S>& m_text;
};

template class MemoLines<TStrings, AnsiString>;
template class MemoLines<TTntStrings, WideString>;

std::unique_ptr<TStrings> makeMemoLines(TCustomEdit& Memo, AnsiEditBuffer& Text)
{
  return std::make_unique<MemoLines<TStrings, AnsiString>>(Memo, Text);
}

std::unique_ptr<TTntStrings> makeMemoLines(TCustomEdit& Memo, WideEditBuffer& Text)
{
  return std::make_unique<MemoLines<TTntStrings, WideString>>(Memo, Text);
}

} // namespace lumivox

TMemo::TMemo(TComponent* AOwner) : TCustomMemo(AOwner, std::make_unique<lumivox::AnsiEditBuffer>())
{
  // Made in the body because it needs the buffer that the base constructor took over. That buffer
  // is the AnsiEditBuffer created just above, which is what makes the casts in GetText and SelText
  // valid.
  FLines = lumivox::makeMemoLines(*this, ansiText(*FBuffer));
}

TMemo::~TMemo() = default;

AnsiString TMemo::GetText() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text();
}

void TMemo::SetText(const AnsiString& Value)
{
  // Setting the same text changes nothing at all: Modified and the scroll position stay as they
  // are.
  if (Value == ansiText(*FBuffer).text())
    return;
  ansiText(*FBuffer).assign(Value);
  Modified = false;
  SetTopLine(0);
  textChangedByCode(0);
}

AnsiString TMemo::SelText() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(*FBuffer).text().substr(
      std::size_t(SelStart()), std::size_t(SelLength()));
}

void TMemo::SetSelText(const AnsiString& Value)
{
  const int S = SelStart();
  if (SelLength() == 0 && Value.empty())
    return;
  // Replacing 3 characters at 2 in "abcdef" with "XY" gives "abXYf" and reports position 4. With
  // no selection this is a plain insertion.
  ansiText(*FBuffer).replace(S, SelLength(), Value);
  textChangedByCode(S + static_cast<int>(Value.size()));
}
