// Deletion at the caret, the undo of deletions, and the caret moves.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/textentry/IMEControl.h"

#include <algorithm>

namespace lumivox::qw5 {

// Records what a deletion took: Before less one stretch is After. The
// stretch is looked for at Hint (where the caret ended up) first. Nothing
// taken, nothing recorded, so an undo never puts back what was not removed.
void TextEntryArea::recordRemoved(const AnsiString& Before, const AnsiString& After, int Hint,
                                  int Caret, UndoControl Control)
{
  if (After.size() >= Before.size())
    return;
  const std::size_t n = Before.size() - After.size();
  std::size_t Start = 0;
  const auto h = static_cast<std::size_t>(std::max(0, Hint));
  if (h <= After.size() && Before.compare(0, h, After, 0, h) == 0 &&
      Before.compare(h + n, AnsiString::npos, After, h, AnsiString::npos) == 0) {
    Start = h;
  } else {
    while (Start < After.size() && Before[Start] == After[Start])
      ++Start;
  }
  m_state.UndoStack.Push(static_cast<int>(Start + n), Caret, "DELETE", Before.substr(Start, n),
                         Control);
}

void TextEntryArea::sendKeyToEdit(TWinControl* Control, WORD Key)
{
  Control->Perform(WM_KEYDOWN, Key, 1);
  Control->Perform(WM_KEYUP, Key, 1);
}

void TextEntryArea::doBackspace()
{
  // The input method takes it (out of its reading, or on to the control);
  // no undo record, as nothing is known to be removed from the text.
  if (m_state.ImeInputActive) {
    m_context.IME->SendBackspace();
    return;
  }
  m_context.CountBackspace();
  if (editorKind()) {
    const AnsiString Before = m_context.Editor->GetText();
    const int Caret = m_context.Editor->SelStart();
    const bool WasReadOnly = m_context.Editor->ReadOnly();
    m_context.Editor->SetReadOnly(false);
    sendKeyToEdit(m_context.Editor, VK_BACK);
    m_context.Editor->SetReadOnly(WasReadOnly);
    m_state.EditorCaretPos = m_context.Editor->SelStart();
    recordRemoved(Before, m_context.Editor->GetText(), m_context.Editor->SelStart(), Caret,
                  UndoControl::Editor);
  } else if (m_context.CurrentWindowType == wsCONFIG) {
    const bool WasReadOnly = m_context.ConfigWindow->ReadOnly();
    m_context.ConfigWindow->SetReadOnly(false);
    sendKeyToEdit(m_context.ConfigWindow, VK_BACK);
    m_context.ConfigWindow->SetReadOnly(WasReadOnly);
    m_state.EditorCaretPos = m_context.ConfigWindow->SelStart();
  } else if (inputKind()) {
    const AnsiString Before = m_context.Input->GetText();
    const int Caret = m_context.Input->SelStart();
    // A text the six-key input line was given, and not yet edited, goes
    // as a whole.
    if (m_context.CurrentWindowType == wsPROBINPUT && !m_context.Input->Modified)
      m_context.Input->SetText(AnsiString());
    else
      m_context.Input->Backspace();
    m_context.Input->Modified = true;
    recordRemoved(Before, m_context.Input->GetText(), m_context.Input->SelStart(), Caret,
                  UndoControl::Input);
  }
}

void TextEntryArea::deleteCurrent(void (TKqRichEdit::*Back)(), void (TKqRichEdit::*Forward)())
{
  const int Caret = m_context.Editor->SelStart();
  // Japanese text has no word, sentence or paragraph steps: as its caret
  // moves are, these deletions are skipped.
  if (Caret == 0 || m_context.Editor->LanguageCode == LC_JAP)
    return;
  (m_context.Editor->*Back)();
  const int s = m_context.Editor->SelStart();
  (m_context.Editor->*Forward)();
  const int e = m_context.Editor->SelStart();
  if (e <= s) {
    m_context.Editor->SetSelStart(Caret);
    return;
  }
  const AnsiString d = m_context.Editor->GetText().substr(static_cast<std::size_t>(s),
                                                          static_cast<std::size_t>(e - s));
  m_state.UndoStack.Push(s + static_cast<int>(d.size()), Caret, "DELETE", d, UndoControl::Editor);
  // Cut as a selection, so the Editor's modified flag stays as it was.
  m_context.Editor->SetSelStart(s);
  m_context.Editor->SetSelLength(e - s);
  m_context.Editor->SetSelText(AnsiString());
  m_state.TextChanged = true; // the suggestions follow the text
}

void TextEntryArea::deleteCurrentWord()
{
  deleteCurrent(&TKqRichEdit::BackWord, &TKqRichEdit::ForwardWord);
}

void TextEntryArea::deleteCurrentSentence()
{
  deleteCurrent(&TKqRichEdit::BackSentence, &TKqRichEdit::ForwardSentence);
}

void TextEntryArea::deleteCurrentParagraph()
{
  deleteCurrent(&TKqRichEdit::BackParagraph, &TKqRichEdit::ForwardParagraph);
}

namespace {

template <class Control> void putBack(Control* C, const Operation& r)
{
  const int Length = static_cast<int>(C->GetText().size());
  const int At = std::clamp(r.End - static_cast<int>(r.Text.size()), 0, Length);
  C->SetSelStart(At);
  C->SetSelLength(0);
  C->SetSelText(r.Text);
  C->SetSelStart(std::clamp(r.Caret, 0, static_cast<int>(C->GetText().size())));
}

} // namespace

void TextEntryArea::operationUndo()
{
  // Where neither text control is at work there is nothing to put it into;
  // the record waits for the next undo there.
  if (!editorKind() && !inputKind())
    return;
  const Operation r = m_state.UndoStack.Pop();
  if (r.Kind != "DELETE")
    return;
  if (r.Control == UndoControl::Input)
    putBack(m_context.Input, r);
  else
    putBack(m_context.Editor, r);
  m_state.TextChanged = true; // the suggestions follow the text
}

void TextEntryArea::moveCaret(Tevent Event)
{
  const bool Japanese = m_context.Editor->LanguageCode == LC_JAP;
  switch (Event) {
  case eCHARFORWARD:
  case eCHARBACK: {
    const WORD Key = Event == eCHARFORWARD ? VK_RIGHT : VK_LEFT;
    if (m_context.Editor->Visible())
      sendKeyToEdit(m_context.Editor, Key);
    else if (m_context.Input->Visible())
      sendKeyToEdit(m_context.Input, Key);
    break;
  }
  case eWORDFORWARD:
    if (!Japanese)
      m_context.Editor->ForwardWord();
    break;
  case eWORDBACK:
    if (!Japanese)
      m_context.Editor->BackWord();
    break;
  case eSENTENCEFORWARD:
    if (!Japanese)
      m_context.Editor->ForwardSentence();
    break;
  case eSENTENCEBACK:
    if (!Japanese)
      m_context.Editor->BackSentence();
    break;
  case ePARAFORWARD:
    if (!Japanese)
      m_context.Editor->ForwardParagraph();
    break;
  case ePARABACK:
    if (!Japanese)
      m_context.Editor->BackParagraph();
    break;
  case eSTARTOFTEXT:
    if (m_context.Editor->Visible())
      m_context.Editor->SetSelStart(0);
    break;
  case eENDOFTEXT:
    if (m_context.Editor->Visible())
      m_context.Editor->SetSelStart(static_cast<int>(m_context.Editor->GetText().size()));
    break;
  case eLINEUP:
  case eLINEDOWN:
    if (m_context.Editor->Visible())
      sendKeyToEdit(m_context.Editor, Event == eLINEUP ? VK_UP : VK_DOWN);
    break;
  default:
    break;
  }
}

} // namespace lumivox::qw5
