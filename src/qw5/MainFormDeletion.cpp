// Deletion at the caret, the undo of deletions, and the caret moves.
#include "qw5/QwUnit.h"

#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/IMEControl.h"
#include "qw5/OperationStack.h"
#include "qw5/TextEntryValues.h"

#include <algorithm>

using lumivox::qw5::UndoControl;

namespace {

bool editorKind()
{
  return isEditorKind(CurrentWindowType);
}
bool inputKind()
{
  return isInputKind(CurrentWindowType);
}

// Records what a deletion took: Before less one stretch is After. The
// stretch is looked for at Hint (where the caret ended up) first. Nothing
// taken, nothing recorded, so an undo never puts back what was not removed.
void recordRemoved(const AnsiString& Before, const AnsiString& After, int Hint, int Caret,
                   UndoControl Control)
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
  UndoStack.Push(static_cast<int>(Start + n), Caret, "DELETE", Before.substr(Start, n), Control);
}

} // namespace

void TMainForm::SendKeyToEdit(TWinControl* Control, WORD Key)
{
  Control->Perform(WM_KEYDOWN, Key, 1);
  Control->Perform(WM_KEYUP, Key, 1);
}

void TMainForm::DoBackspace()
{
  // The input method takes it (out of its reading, or on to the control);
  // no undo record, as nothing is known to be removed from the text.
  if (ImeInputActive) {
    IME->SendBackspace();
    return;
  }
  ++Statistics.Sentence.Backspaces;
  if (editorKind()) {
    const AnsiString Before = Editor->GetText();
    const int Caret = Editor->SelStart();
    const bool WasReadOnly = Editor->ReadOnly();
    Editor->SetReadOnly(false);
    SendKeyToEdit(Editor, VK_BACK);
    Editor->SetReadOnly(WasReadOnly);
    EditorCaretPos = Editor->SelStart();
    recordRemoved(Before, Editor->GetText(), Editor->SelStart(), Caret, UndoControl::Editor);
  } else if (CurrentWindowType == wsCONFIG) {
    const bool WasReadOnly = ConfigWindow->ReadOnly();
    ConfigWindow->SetReadOnly(false);
    SendKeyToEdit(ConfigWindow, VK_BACK);
    ConfigWindow->SetReadOnly(WasReadOnly);
    EditorCaretPos = ConfigWindow->SelStart();
  } else if (inputKind()) {
    const AnsiString Before = Input->GetText();
    const int Caret = Input->SelStart();
    // A text the six-key input line was given, and not yet edited, goes
    // as a whole.
    if (CurrentWindowType == wsPROBINPUT && !Input->Modified)
      Input->SetText(AnsiString());
    else
      Input->Backspace();
    Input->Modified = true;
    recordRemoved(Before, Input->GetText(), Input->SelStart(), Caret, UndoControl::Input);
  }
}

void TMainForm::deleteCurrent(void (TKqRichEdit::*Back)(), void (TKqRichEdit::*Forward)())
{
  const int Caret = Editor->SelStart();
  // Japanese text has no word, sentence or paragraph steps: as its caret
  // moves are, these deletions are skipped.
  if (Caret == 0 || Editor->LanguageCode == LC_JAP)
    return;
  (Editor->*Back)();
  const int s = Editor->SelStart();
  (Editor->*Forward)();
  const int e = Editor->SelStart();
  if (e <= s) {
    Editor->SetSelStart(Caret);
    return;
  }
  const AnsiString d =
      Editor->GetText().substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
  UndoStack.Push(s + static_cast<int>(d.size()), Caret, "DELETE", d, UndoControl::Editor);
  // Cut as a selection, so the Editor's modified flag stays as it was.
  Editor->SetSelStart(s);
  Editor->SetSelLength(e - s);
  Editor->SetSelText(AnsiString());
}

void TMainForm::DeleteCurrentWord()
{
  deleteCurrent(&TKqRichEdit::BackWord, &TKqRichEdit::ForwardWord);
}

void TMainForm::DeleteCurrentSentence()
{
  deleteCurrent(&TKqRichEdit::BackSentence, &TKqRichEdit::ForwardSentence);
}

void TMainForm::DeleteCurrentParagraph()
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

void TMainForm::OperationUndo()
{
  // Where neither text control is at work there is nothing to put it into;
  // the record waits for the next undo there.
  if (!editorKind() && !inputKind())
    return;
  const Operation r = UndoStack.Pop();
  if (r.Kind != "DELETE")
    return;
  if (r.Control == UndoControl::Input)
    putBack(Input, r);
  else
    putBack(Editor, r);
}

void TMainForm::moveCaret(Tevent Event)
{
  const bool Japanese = Editor->LanguageCode == LC_JAP;
  switch (Event) {
  case eCHARFORWARD:
  case eCHARBACK: {
    const WORD Key = Event == eCHARFORWARD ? VK_RIGHT : VK_LEFT;
    if (Editor->Visible())
      SendKeyToEdit(Editor, Key);
    else if (Input->Visible())
      SendKeyToEdit(Input, Key);
    break;
  }
  case eWORDFORWARD:
    if (!Japanese)
      Editor->ForwardWord();
    break;
  case eWORDBACK:
    if (!Japanese)
      Editor->BackWord();
    break;
  case eSENTENCEFORWARD:
    if (!Japanese)
      Editor->ForwardSentence();
    break;
  case eSENTENCEBACK:
    if (!Japanese)
      Editor->BackSentence();
    break;
  case ePARAFORWARD:
    if (!Japanese)
      Editor->ForwardParagraph();
    break;
  case ePARABACK:
    if (!Japanese)
      Editor->BackParagraph();
    break;
  case eSTARTOFTEXT:
    if (Editor->Visible())
      Editor->SetSelStart(0);
    break;
  case eENDOFTEXT:
    if (Editor->Visible())
      Editor->SetSelStart(static_cast<int>(Editor->GetText().size()));
    break;
  case eLINEUP:
  case eLINEDOWN:
    if (Editor->Visible())
      SendKeyToEdit(Editor, Event == eLINEUP ? VK_UP : VK_DOWN);
    break;
  default:
    break;
  }
}
