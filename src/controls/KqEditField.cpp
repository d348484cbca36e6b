/*
 * Carries out single-character and word edits on a one-line field by building the whole new text
 * and handing it to replaceText together with the new caret offset. Program writes (AddChar,
 * ReplaceWordAtCursor) call AfterChar themselves. Typed keys go through KeyPress, which sets
 * FTyped, and Change, which turns that flag into one AfterChar. AfterChar leads on to AfterWord
 * when a blank stands before the caret. The one-shot shift state is shared by both paths and is
 * used up by the next character.
 */
#include "controls/KqEditField.h"

#include "language/KqLanguage.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/Keys.h"

namespace {

// Language is set from outside after construction, so it must be in place before a step, a shifted
// character or a word replacement needs its charset.
const TKqLanguage& lang(const TKqLanguage* L)
{
  LUMIVOX_ASSERT(L != nullptr);
  return *L;
}

} // namespace

TKqEditField::TKqEditField(TComponent* AOwner) : TEdit(AOwner)
{
  SetShiftState(ON); // reports nothing: the field is not yet case-sensitive
  FCaseSensitive = true;
}

const AnsiString& TKqEditField::text() const
{
  return static_cast<const lumivox::AnsiEditBuffer&>(buffer()).text();
}

void TKqEditField::replaceText(const AnsiString& Value, int Caret)
{
  // Equal text only moves the caret; the buffer is not assigned and no change is announced.
  if (Value == text()) {
    SetSelStart(Caret);
    return;
  }
  static_cast<lumivox::AnsiEditBuffer&>(buffer()).assign(Value);
  textChangedByCode(Caret);
}

void TKqEditField::SetShiftState(Tshift Value)
{
  // Only a real change is reported, so callers may set OFF again without checking first.
  if (Value == FShiftState)
    return;
  FShiftState = Value;
  ShiftStateChange();
}

void TKqEditField::ShiftStateChange()
{
  if (FCaseSensitive && OnShiftStateChange)
    OnShiftStateChange(this);
}

void TKqEditField::AddChar(unsigned char c)
{
  if (c < 32 && c != '\n' && c != '\r')
    return;
  if (c == '\r')
    c = '\n';
  // This must come before the ON test, or a field that ignores case would still shift this
  // character.
  if (!FCaseSensitive)
    SetShiftState(OFF);
  if (FShiftState == ON) {
    c = static_cast<unsigned char>(lang(Language).charset.shift(static_cast<char>(c)));
    SetShiftState(OFF);
  }
  const AnsiString& T = text();
  // An empty field fails this test too (0 < 0) and takes the other branch. With "abc" and the
  // caret at 1, adding x gives "axbc" with the caret at 2.
  if (SelLength() < static_cast<int>(T.size())) {
    // A selected stretch stays: the character goes in front of it.
    const int P = SelStart();
    AnsiString R = T;
    R.insert(std::size_t(P), 1, static_cast<char>(c));
    replaceText(R, P + 1);
  } else {
    replaceText(AnsiString(1, static_cast<char>(c)), 1);
  }
  AfterChar();
}

void TKqEditField::Backspace()
{
  // A reference to the live text, so each edit is made on the copy R.
  const AnsiString& T = text();
  if (T.empty())
    return;
  if (SelLength() < static_cast<int>(T.size())) {
    const int P = SelStart();
    if (P < 1)
      return;
    // The whole character before the caret, whatever the language code.
    const int N = lumivox::editor::charLengthBefore(T, P);
    AnsiString R = T;
    R.erase(std::size_t(P - N), std::size_t(N));
    replaceText(R, P - N);
  } else {
    replaceText(AnsiString(), 0);
    // Clearing a fully selected text starts afresh, so the next character is shifted again.
    // Erasing one character at a time leaves the shift state alone.
    if (FCaseSensitive)
      SetShiftState(ON);
  }
  Invalidate();
}

void TKqEditField::BackWord()
{
  SetSelStart(lumivox::editor::backWord(lang(Language).charset, text(), SelStart()));
}

void TKqEditField::ForwardWord()
{
  SetSelStart(lumivox::editor::forwardWord(lang(Language).charset, text(), SelStart()));
}

void TKqEditField::BackSentence()
{
  // The caret goes in as it is. Where "." ends a sentence, the first step back from the end of
  // "Hi. " stops at 3, right behind the full stop, and the next one reaches 0.
  SetSelStart(lumivox::editor::backSentence(lang(Language).charset, text(), SelStart()));
}

void TKqEditField::ForwardSentence()
{
  SetSelStart(lumivox::editor::forwardSentence(lang(Language).charset, text(), SelStart()));
}

void TKqEditField::NewText()
{
  SetShiftState(FCaseSensitive ? ON : OFF);
  SetText(AnsiString());
  // Cleared last, so the field ends up unmodified whatever SetText does to the flag.
  Modified = false;
}

void TKqEditField::ReplaceWordAtCursor(const AnsiString& S)
{
  if (S.empty())
    return;
  const TKqLanguage& L = lang(Language);
  const AnsiString T = text();
  const int Len = static_cast<int>(T.size());
  // This path returns without touching the shift state or calling AfterChar.
  if (SelLength() >= Len) {
    // An empty field, or all of it selected: the word becomes the text.
    replaceText(S, static_cast<int>(S.size()));
    return;
  }
  const int Caret = SelStart();
  auto insertHere = [&] {
    AnsiString R = T;
    R.insert(std::size_t(Caret), S);
    replaceText(R, Caret + static_cast<int>(S.size()));
    SetShiftState(OFF);
    AfterChar();
  };
  // T[0] exists here, because an empty text has already returned above.
  if ((Caret > 0 && L.charset.isspace(T[std::size_t(Caret - 1)])) ||
      (Caret == 0 && L.charset.isspace(T[0]))) {
    insertHere();
    return;
  }
  // Moves i to the blank that ends the word around the caret, or to the end of the text. In "the
  // cat sat" with the caret at 5, i stops at 8, so the parse sees the whole of "cat" and not just
  // "c".
  int i = Caret == 0 ? 1 : Caret;
  while (i < Len && !L.charset.isspace(T[std::size_t(i - 1)]))
    ++i;
  unsigned p = static_cast<unsigned>(i);
  unsigned Kind = 0;
  AnsiString Word;
  bool Found = false;
  // Each round moves p back over one token. On success p is the offset where Word starts, which
  // the replacement below relies on.
  while (L.parse_back(T, p, Kind, Word)) {
    if (Kind != Ddelimiter && Kind != Dsentenceend) {
      Found = true;
      break;
    }
  }
  if (!Found) {
    insertHere(); // only punctuation back to the start
    return;
  }
  // The new word takes over a capital: "dog" put in place of "Cat" becomes "Dog".
  AnsiString R = S;
  if (L.charset.isupper(Word[0]) || L.isname(Word))
    R[0] = L.charset.toupper(R[0]);
  replaceText(
      TKqRichEdit::replacestring(T, static_cast<int>(p), static_cast<unsigned>(Word.size()), R),
      static_cast<int>(p));
  // replaceText left the caret at the start of the word. In "the dog sat" this step moves it from
  // 4 to 8, behind the blank, so that AfterChar sees a finished word.
  ForwardWord();
  SetShiftState(OFF);
  AfterChar();
}

void TKqEditField::AfterChar()
{
  if (OnAfterChar)
    OnAfterChar(this);
  // Read only after the handler has run, since the handler may have changed the text or the caret.
  const int P = SelStart();
  if (P >= 1 && lang(Language).charset.isspace(text()[std::size_t(P - 1)]))
    AfterWord();
}

void TKqEditField::AfterWord()
{
  unsigned p = static_cast<unsigned>(SelStart());
  unsigned Kind = 0;
  AnsiString Token;
  // Only the success of the parse counts: with no token before the caret there is no word to
  // report.
  if (lang(Language).parse_back(text(), p, Kind, Token) && OnAfterWord)
    OnAfterWord(this);
}

void TKqEditField::KeyDown(WORD& Key, TShiftState Shift)
{
  // The base class gets Key by reference and may change it, so the pressed key is kept for the
  // test below.
  const WORD Pressed = Key;
  TEdit::KeyDown(Key, Shift);
  if (Pressed == VK_SHIFT || Pressed == VK_MENU) {
    // Either key disarms either state: Alt and then Shift ends in OFF, not in ON.
    if (FShiftState == ON || FShiftState == ALTGR)
      SetShiftState(OFF);
    else
      SetShiftState(Pressed == VK_SHIFT ? ON : ALTGR);
  }
  if (!FCaseSensitive)
    SetShiftState(OFF);
}

void TKqEditField::KeyPress(char& Key)
{
  // Backspace and Escape do not count as typing, so deleting a character raises no after-character
  // event.
  if (Key != 8 && Key != 27)
    FTyped = true;
  if (!FCaseSensitive)
    SetShiftState(OFF);
  if (FShiftState == ON) {
    // The key is translated before TEdit::KeyPress gets it, so the shifted character is the one
    // entered.
    Key = lang(Language).charset.shift(Key);
    SetShiftState(OFF);
  }
  if (FShiftState == ALTGR) {
    Key = lang(Language).charset.altgr(Key);
    SetShiftState(OFF);
  }
  TEdit::KeyPress(Key);
  FTyped = false; // a key that changed nothing leaves no flag behind
}

void TKqEditField::Change()
{
  if (FTyped) {
    // Cleared before AfterChar, so that a handler which edits the text does not set off a second
    // report through Change.
    FTyped = false;
    AfterChar();
  }
  TEdit::Change();
}
