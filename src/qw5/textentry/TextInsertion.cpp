// Text entry: letters, words, texts and spaces into the text control that the
// window kind on screen names, with the shift state, the dead-key accents and
// the code-page conversions the buttons need.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/textentry/IMEControl.h"

namespace lumivox::qw5 {

bool TextEntryArea::editorKind() const
{
  return isEditorKind(m_context.CurrentWindowType);
}
bool TextEntryArea::inputKind() const
{
  return isInputKind(m_context.CurrentWindowType);
}

// What a press replaces goes on the undo history first: a selection left by
// some earlier step is easy to overwrite with one letter, and the user must
// be able to take that back.
void TextEntryArea::recordSelection()
{
  TKqEdit* Editor = m_context.Editor;
  const int Length = Editor->SelLength();
  if (Length <= 0)
    return;
  const int Start = Editor->SelStart();
  const AnsiString Text = Editor->GetText();
  if (static_cast<std::size_t>(Start) >= Text.size())
    return;
  const AnsiString Removed =
      Text.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length));
  m_state.UndoStack.Push(Start + static_cast<int>(Removed.size()),
                         Start + static_cast<int>(Removed.size()), "DELETE", Removed,
                         UndoControl::Editor);
}

// The Editor takes no keyboard input; code that removes its selection lifts
// that for the one step and puts back what it found.
void TextEntryArea::removeSelection()
{
  TKqEdit* Editor = m_context.Editor;
  if (Editor->SelLength() == 0)
    return;
  recordSelection();
  const bool WasReadOnly = Editor->ReadOnly();
  Editor->SetReadOnly(false);
  Editor->SetSelText(AnsiString());
  Editor->SetReadOnly(WasReadOnly);
}

// ---- Insertion --------------------------------------------------------------------------

void TextEntryArea::insertLetter(unsigned char c)
{
  if (m_state.ImeInputActive) {
    m_context.IME->SetCompositionString(AnsiString(1, static_cast<char>(c)));
    return;
  }
  if (editorKind()) {
    removeSelection();
    // The caller chose the case; the editor must not shift it again.
    m_context.Editor->SetShiftState(OFF);
    m_context.Editor->AddChar(c);
    if (m_context.ReadEachLetter->Default)
      speakLetter(c);
    if ((c == '\n' || c == '\r') && m_context.ReadWhen->Default == 2)
      speakCurrentParagraph();
    m_state.EditorCaretPos = m_context.Editor->SelStart();
    m_context.Editor->Modified = true;
  } else if (inputKind()) {
    m_context.Input->SetShiftState(OFF);
    m_context.Input->AddChar(c);
    m_context.Input->Modified = true;
  } else {
    return; // a letter button in a state without a text field enters nothing
  }
  m_state.TextChanged = true;
}

void TextEntryArea::insertSpace()
{
  if (editorKind()) {
    TKqEdit* Editor = m_context.Editor;
    const AnsiString& Text = Editor->GetText();
    const int Caret = Editor->SelStart();
    // A blank before the caret (a chosen suggestion brings its own, and the
    // editor puts one after a mark) has finished the word already: a Space
    // there is only a blank, or the word is learned and read again.
    const bool AfterBlank =
        Editor->LanguageCode != LC_JAP && Editor->SelLength() == 0 && Caret > 0 &&
        static_cast<std::size_t>(Caret) <= Text.size() &&
        m_context.Lang->charset.isspace(Text[static_cast<std::size_t>(Caret - 1)]);
    if (AfterBlank) {
      const bool WasReadOnly = Editor->ReadOnly();
      Editor->SetReadOnly(false);
      Editor->SetSelText(" ");
      Editor->SetReadOnly(WasReadOnly);
      m_state.EditorCaretPos = Editor->SelStart();
      if (Editor->OnAfterChar)
        Editor->OnAfterChar(Editor); // still a character typed
      return;
    }
    m_context.Editor->AddChar(' ');
    m_state.EditorCaretPos = m_context.Editor->SelStart();
  } else if (inputKind()) {
    m_context.Input->AddChar(' ');
    m_context.Input->Modified = true;
  }
}

void TextEntryArea::insertWord(const AnsiString& Word)
{
  if (Word.empty())
    return;
  const AnsiString t = Trim(Word); // blanks and control characters off both ends
  if (m_state.ImeInputActive) {
    m_context.IME->SetCompositionString(t);
    return;
  }
  // A lone mark or digit from the suggestions goes in as a letter, so the
  // editor's punctuation rules apply, unless the same one stands just
  // before the Editor's caret.
  if (t.size() == 1 && !m_context.Lang->charset.isletter(t[0])) {
    const AnsiString T = m_context.Editor->GetText();
    const int p = m_context.Editor->SelStart();
    if (T.empty() || p == 0 ||
        m_context.Lang->charset.toupper(T[static_cast<std::size_t>(p - 1)]) !=
            m_context.Lang->charset.toupper(t[0])) {
      insertLetter(static_cast<unsigned char>(t[0]));
      return;
    }
  }
  if (editorKind()) {
    if (m_context.Editor->SelLength() > 0) {
      // A word chosen over a selection takes its place, as a letter does;
      // the words around the selection stay.
      recordSelection();
      const bool WasReadOnly = m_context.Editor->ReadOnly();
      m_context.Editor->SetReadOnly(false);
      m_context.Editor->SetSelText(Word + " ");
      m_context.Editor->SetReadOnly(WasReadOnly);
    } else {
      m_context.Editor->ReplaceWordAtCursor(Word + " ");
    }
    m_state.EditorCaretPos = m_context.Editor->SelStart();
    m_context.Editor->Modified = true;
  } else if (inputKind()) {
    m_context.Input->ReplaceWordAtCursor(Word + " ");
    m_context.Input->Modified = true;
  } else {
    return;
  }
  m_state.TextChanged = true;
}

void TextEntryArea::insertText(const AnsiString& Text, bool AddSpace)
{
  if (m_state.ImeInputActive) {
    m_context.IME->SetCompositionString(Text);
    return;
  }
  const AnsiString All = AddSpace ? Text + " " : Text;
  if (inputKind()) {
    m_context.Input->SetSelText(All);
    m_state.EditorCaretPos = m_context.Editor->SelStart();
    m_context.Input->Modified = true;
    // The Editor's text is as it was: its word and sentence handling must
    // not run over it again (it would learn and speak the last word twice).
    m_state.TextChanged = true;
    return;
  }
  if (All.empty() && m_context.Editor->SelLength() == 0)
    return; // nothing changes, so nothing is finished
  recordSelection();
  m_context.Editor->SetSelText(All);
  m_state.TextChanged = true;
  m_context.Editor->AfterChar();
}

void TextEntryArea::insertWideText(const WideString& Text, bool AddSpace)
{
  if (m_state.ImeInputActive) {
    m_context.IME->SetWideCompositionString(Text);
    return;
  }
  insertText(wideToAnsi(AddSpace ? Text + u" " : Text), false);
}

// ---- Case, accents and code pages ---------------------------------------------------------

AnsiString TextEntryArea::applyShiftToFirstLetter(const AnsiString& Text) const
{
  if (Text.empty())
    return Text;
  AnsiString Result = Text;
  Result[0] = m_context.IsShiftOn() ? m_context.Lang->charset.toupper(Result[0])
                                    : m_context.Lang->charset.tolower(Result[0]);
  return Result;
}

unsigned char TextEntryArea::applyAccent(unsigned char c, const WideString& Accent)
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

AnsiString TextEntryArea::wideToShiftJis(const WideString& Text)
{
  return Text.empty() ? AnsiString() : fromWide(Text, CP_SHIFTJIS);
}

AnsiString TextEntryArea::wideToGb2312(const WideString& Text)
{
  return Text.empty() ? AnsiString() : fromWide(Text, CP_GBK);
}

} // namespace lumivox::qw5
