// Text entry: letters, words, texts and spaces into the text control that the
// window kind on screen names, with the shift state, the dead-key accents and
// the code-page conversions the buttons need.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/IMEControl.h"
#include "qw5/OperationStack.h"
#include "qw5/TextEntryValues.h"

namespace {

bool editorKind()
{
  return isEditorKind(CurrentWindowType);
}
bool inputKind()
{
  return isInputKind(CurrentWindowType);
}

// What a press replaces goes on the undo history first: a selection left by
// some earlier step is easy to overwrite with one letter, and the user must
// be able to take that back.
void recordSelection(TKqEdit* Editor)
{
  const int Length = Editor->SelLength();
  if (Length <= 0)
    return;
  const int Start = Editor->SelStart();
  const AnsiString Text = Editor->GetText();
  if (static_cast<std::size_t>(Start) >= Text.size())
    return;
  const AnsiString Removed =
      Text.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length));
  UndoStack.Push(Start + static_cast<int>(Removed.size()), Start + static_cast<int>(Removed.size()),
                 "DELETE", Removed, lumivox::qw5::UndoControl::Editor);
}

// The Editor takes no keyboard input; code that removes its selection lifts
// that for the one step and puts back what it found.
void removeSelection(TKqEdit* Editor)
{
  if (Editor->SelLength() == 0)
    return;
  recordSelection(Editor);
  const bool WasReadOnly = Editor->ReadOnly();
  Editor->SetReadOnly(false);
  Editor->SetSelText(AnsiString());
  Editor->SetReadOnly(WasReadOnly);
}

} // namespace

// ---- Insertion --------------------------------------------------------------------------

void TMainForm::InsertLetter(unsigned char c)
{
  if (ImeInputActive) {
    IME->SetCompositionString(AnsiString(1, static_cast<char>(c)));
    return;
  }
  if (editorKind()) {
    removeSelection(Editor);
    // The caller chose the case; the editor must not shift it again.
    Editor->SetShiftState(OFF);
    Editor->AddChar(c);
    if (ReadEachLetter->Default)
      speakLetter(c);
    if ((c == '\n' || c == '\r') && ReadWhen->Default == 2)
      SpeakCurrentParagraph();
    EditorCaretPos = Editor->SelStart();
    Editor->Modified = true;
  } else if (inputKind()) {
    Input->SetShiftState(OFF);
    Input->AddChar(c);
    Input->Modified = true;
  } else {
    return; // a letter button in a state without a text field enters nothing
  }
  TextChanged = true;
}

void TMainForm::InsertSpace()
{
  if (editorKind()) {
    Editor->AddChar(' ');
    EditorCaretPos = Editor->SelStart();
  } else if (inputKind()) {
    Input->AddChar(' ');
    Input->Modified = true;
  }
}

void TMainForm::InsertWord(const AnsiString& Word)
{
  if (Word.empty())
    return;
  const AnsiString t = Trim(Word); // blanks and control characters off both ends
  if (ImeInputActive) {
    IME->SetCompositionString(t);
    return;
  }
  // A lone mark or digit from the suggestions goes in as a letter, so the
  // editor's punctuation rules apply, unless the same one stands just
  // before the Editor's caret.
  if (t.size() == 1 && !Lang->charset.isletter(t[0])) {
    const AnsiString T = Editor->GetText();
    const int p = Editor->SelStart();
    if (T.empty() || p == 0 ||
        Lang->charset.toupper(T[static_cast<std::size_t>(p - 1)]) != Lang->charset.toupper(t[0])) {
      InsertLetter(static_cast<unsigned char>(t[0]));
      return;
    }
  }
  if (editorKind()) {
    if (Editor->SelLength() > 0) {
      // A word chosen over a selection takes its place, as a letter does;
      // the words around the selection stay.
      recordSelection(Editor);
      const bool WasReadOnly = Editor->ReadOnly();
      Editor->SetReadOnly(false);
      Editor->SetSelText(Word + " ");
      Editor->SetReadOnly(WasReadOnly);
    } else {
      Editor->ReplaceWordAtCursor(Word + " ");
    }
    EditorCaretPos = Editor->SelStart();
    Editor->Modified = true;
  } else if (inputKind()) {
    Input->ReplaceWordAtCursor(Word + " ");
    Input->Modified = true;
  } else {
    return;
  }
  TextChanged = true;
}

void TMainForm::InsertText(const AnsiString& Text, bool AddSpace)
{
  if (ImeInputActive) {
    IME->SetCompositionString(Text);
    return;
  }
  const AnsiString All = AddSpace ? Text + " " : Text;
  if (inputKind()) {
    Input->SetSelText(All);
    EditorCaretPos = Editor->SelStart();
    Input->Modified = true;
    // The Editor's text is as it was: its word and sentence handling must
    // not run over it again (it would learn and speak the last word twice).
    TextChanged = true;
    return;
  }
  if (All.empty() && Editor->SelLength() == 0)
    return; // nothing changes, so nothing is finished
  recordSelection(Editor);
  Editor->SetSelText(All);
  TextChanged = true;
  Editor->AfterChar();
}

void TMainForm::InsertWideText(const WideString& Text, bool AddSpace)
{
  if (ImeInputActive) {
    IME->SetWideCompositionString(Text);
    return;
  }
  InsertText(lumivox::wideToAnsi(AddSpace ? Text + u" " : Text), false);
}

// ---- Case, accents and code pages ---------------------------------------------------------

AnsiString TMainForm::ApplyShiftToFirstLetter(const AnsiString& Text) const
{
  if (Text.empty())
    return Text;
  AnsiString Result = Text;
  Result[0] = IsShiftOn() ? Lang->charset.toupper(Result[0]) : Lang->charset.tolower(Result[0]);
  return Result;
}

unsigned char TMainForm::ApplyAccent(unsigned char c, const WideString& Accent)
{
  struct Mark {
    const char16_t* name;
    const char* base;
    const char* accented; // code page 1252, one byte per base letter
  };
  static const Mark Marks[] = {
      {u"GRAVE", "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
      {u"ACUTE", "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
      {u"CIRCUMFLEX", "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
      {u"TILDE", "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
      {u"UMLAUT", "AEIOUYaeiouy", "\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},
  };
  for (const Mark& M : Marks) {
    if (Accent != M.name)
      continue;
    const AnsiString Base = M.base;
    const std::size_t At = Base.find(static_cast<char>(c));
    return At == AnsiString::npos ? c : static_cast<unsigned char>(M.accented[At]);
  }
  return c;
}

AnsiString TMainForm::WideToShiftJis(const WideString& Text)
{
  return Text.empty() ? AnsiString() : lumivox::fromWide(Text, lumivox::CP_SHIFTJIS);
}

AnsiString TMainForm::WideToGb2312(const WideString& Text)
{
  return Text.empty() ? AnsiString() : lumivox::fromWide(Text, lumivox::CP_GBK);
}
