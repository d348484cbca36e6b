/*
 * Edits ANSI text by byte offsets and turns finished characters, words and sentences into events.
 * The stepping functions in lumivox::editor take a text and a caret offset and return the new
 * offset, without touching a control; the methods apply them to the live text. Program writes end
 * in SetSelText, SetText or replaceText, and typed keys reach AfterChar through the FTyped flag
 * and Change. AfterChar then leads to AfterWord and AfterSentence, or to the Japanese events when
 * LanguageCode is LC_JAP.
 */
#include "controls/KqRichEdit.h"

#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/Keys.h"

#include <algorithm>

// p counts from 1, and exactly one byte goes, even if it is half of a two-byte character.
// DeleteCharAt("abc", 2) gives "ac".
AnsiString DeleteCharAt(const AnsiString& S, int p)
{
  LUMIVOX_ASSERT(p >= 1 && p <= static_cast<int>(S.size()));
  AnsiString R = S;
  R.erase(std::size_t(p - 1), 1);
  return R;
}

bool IsLineBreak(char c)
{
  return c == '\n' || c == '\r';
}

namespace lumivox::editor {

// p is the number of bytes before the caret and must be at least 1. For a one-byte character
// followed by a two-byte one and p = 3, the last byte has index 2 and its character starts at 1,
// so the result is 2.
int charLengthBefore(const AnsiString& S, int p)
{
  LUMIVOX_ASSERT(p >= 1 && p <= static_cast<int>(S.size()));
  const std::size_t Start = charStartOf(S, std::size_t(p - 1), ansiCodePage());
  return p - static_cast<int>(Start);
}

bool isDoubleByteCharAt(const AnsiString& S, int p)
{
  // The range tests come first because charLengthBefore asserts on a p outside the text.
  return p >= 2 && p <= static_cast<int>(S.size()) && charLengthBefore(S, p) == 2;
}

bool stepBackChar(const AnsiString& S, int& p, unsigned& code)
{
  if (p <= 0)
    return false;
  const int N = charLengthBefore(S, p);
  // The lead byte goes in the high half: bytes 0x88 and 0x9F give 0x889F. At the start of the text
  // p and code are left unchanged.
  if (N == 2)
    code = unsigned(static_cast<unsigned char>(S[std::size_t(p - 2)])) * 256u +
           static_cast<unsigned char>(S[std::size_t(p - 1)]);
  else
    code = static_cast<unsigned char>(S[std::size_t(p - 1)]);
  p -= N;
  return true;
}

// T[k] is the k-th byte (from 1); the caret stands after T[Caret]. The
// classes a step looks at (blanks, sentence ends, line breaks) are below
// 0x40 and so never the trail byte of a two-byte character.

int backWord(const Tcharset& C, const AnsiString& T, int p)
{
  // Blanks before the caret go first, then the word. From the end of "one two  " the offset runs
  // from 9 to 7 and then to 4.
  while (p > 0 && C.isspace(T[std::size_t(p - 1)]))
    --p;
  while (p > 0 && !C.isspace(T[std::size_t(p - 1)]))
    --p;
  return p;
}

int forwardWord(const Tcharset& C, const AnsiString& T, int i)
{
  const int Len = static_cast<int>(T.size());
  if (i == 0 && Len == 0)
    return 0;
  // The scan begins with the byte before the caret. So from 3 in "one two", right behind "one",
  // the result is 4, the start of "two", and that word is not jumped over. At offset 0 there is no
  // such byte, so the first one is used.
  if (i == 0)
    i = 1;
  auto blank = [&](int k) { return C.isspace(T[std::size_t(k - 1)]); };
  while (i < Len && blank(i))
    ++i;
  if (i >= Len)
    return Len;
  while (i < Len && !blank(i))
    ++i;
  if (i >= Len)
    return Len;
  while (i < Len && blank(i))
    ++i;
  // Byte i, counted from 1, is the first of the next word, so the caret in front of it is i - 1.
  return i >= Len ? Len : i - 1;
}

int forwardSentence(const Tcharset& C, const AnsiString& T, int i)
{
  const int Len = static_cast<int>(T.size());
  i = std::max(1, i);
  // Skips the sentence end the caret already stands behind, or repeated steps would not move. In
  // "Hi. Yo." the steps from 0 go to 3 and then to 7, given that "." ends a sentence.
  while (i < Len && C.issentenceend(T[std::size_t(i - 1)]))
    ++i;
  while (i < Len && !C.issentenceend(T[std::size_t(i - 1)]))
    ++i;
  // In an empty text i starts at 1, beyond the length, and is brought back to 0.
  return std::min(i, Len);
}

int backSentence(const Tcharset& C, const AnsiString& T, int p)
{
  // The sentence end just before the caret belongs to the sentence being stepped over. From 7 in
  // "Hi. Yo." the result is 3, behind the first full stop and before the blank.
  while (p > 0 && C.issentenceend(T[std::size_t(p - 1)]))
    --p;
  while (p > 0 && !C.issentenceend(T[std::size_t(p - 1)]))
    --p;
  return p;
}

} // namespace lumivox::editor

TKqRichEdit::TKqRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner, std::make_unique<lumivox::AnsiEditBuffer>())
{
  SetShiftState(ON);
}

// ---- Text ---------------------------------------------------------------------------

const AnsiString& TKqRichEdit::text() const
{
  // The cast holds because the constructor gives the base class an AnsiEditBuffer. Callers that
  // edit the text work on a copy.
  return static_cast<const lumivox::AnsiEditBuffer&>(buffer()).text();
}

AnsiString TKqRichEdit::GetText() const
{
  return text();
}

void TKqRichEdit::SetText(const AnsiString& Value)
{
  // Setting the same text again keeps the caret, the scroll position and Modified as they are.
  if (Value == text())
    return;
  ansiText(*FBuffer).assign(Value);
  Modified = false;
  SetTopLine(0);
  textChangedByCode(0);
}

AnsiString TKqRichEdit::SelText() const
{
  return text().substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TKqRichEdit::SetSelText(const AnsiString& Value)
{
  const int S = SelStart();
  // Nothing to remove and nothing to insert, so no change is announced.
  if (SelLength() == 0 && Value.empty())
    return;
  ansiText(*FBuffer).replace(S, SelLength(), Value);
  // The caret ends behind the inserted text: "X" over the middle two bytes of "abcd" gives "aXd"
  // with the caret at 2.
  textChangedByCode(S + static_cast<int>(Value.size()));
}

// Unlike SetText, this leaves Modified and the scroll position alone and puts the caret where the
// caller wants it.
void TKqRichEdit::replaceText(const AnsiString& Value, int Caret)
{
  if (Value == text()) {
    SetSelStart(Caret);
    return;
  }
  ansiText(*FBuffer).assign(Value);
  textChangedByCode(Caret);
}

// Files and mail hold CR LF; the editor holds one LF per line break.
AnsiString TKqRichEdit::fileText() const
{
  return lumivox::toCrLf(text());
}
void TKqRichEdit::setFileText(const AnsiString& Value)
{
  SetText(lumivox::toLf(Value));
}

// ---- Shift state --------------------------------------------------------------------

void TKqRichEdit::SetShiftState(Tshift Value)
{
  // Handlers hear only of real changes, so setting OFF twice reports once.
  if (Value == FShiftState)
    return;
  FShiftState = Value;
  ShiftStateChange();
}

// ---- Writing ------------------------------------------------------------------------

namespace {
const TKqLanguage& lang(const TKqLanguage* L)
{
  LUMIVOX_ASSERT(L != nullptr);
  return *L;
}
} // namespace

void TKqRichEdit::AddChar(unsigned char c)
{
  if (c < 32 && c != '\n' && c != '\r')
    return;
  if (c == '\r')
    c = '\n';
  if (FShiftState == ON) {
    c = static_cast<unsigned char>(lang(Language).charset.shift(static_cast<char>(c)));
    SetShiftState(OFF);
  }
  // The selection is dropped first, or SetSelText would overwrite it with the character.
  SetSelLength(0);
  SetSelText(AnsiString(1, static_cast<char>(c)));
  // With LC_JAP no event follows from here; the Japanese branch of AfterChar is reached by typing
  // and by ReplaceWordAtCursor.
  if (LanguageCode != LC_JAP)
    AfterChar();
}

void TKqRichEdit::Backspace()
{
  const AnsiString& T = text();
  // Only the character before the start of a selection goes; the selected text itself is not
  // deleted.
  const int p = SelStart();
  if (T.empty() || p < 1)
    return;
  // The whole character before the caret goes, whatever the language code:
  // half a two-byte character would garble the rest of the line.
  const int N = lumivox::editor::charLengthBefore(T, p);
  AnsiString R = T;
  R.erase(std::size_t(p - N), std::size_t(N));
  replaceText(R, p - N);
  Invalidate();
}

// Steps back token by token over punctuation. On true, pos is the offset where word starts; false
// means the start of the text was reached without finding a word.
bool TKqRichEdit::wordBefore(unsigned& pos, AnsiString& word, unsigned& kind) const
{
  const TKqLanguage& L = lang(Language);
  while (L.parse_back(text(), pos, kind, word)) {
    if (kind != Ddelimiter && kind != Dsentenceend)
      return true;
  }
  return false;
}

void TKqRichEdit::ReplaceWordAtCursor(const AnsiString& S)
{
  if (S.empty())
    return;
  const TKqLanguage& L = lang(Language);
  const AnsiString T = text();
  const int Len = static_cast<int>(T.size());
  const int Caret = SelStart();
  auto insertHere = [&] {
    // A selection, if there is one, is replaced by the word.
    SetSelText(S);
    SetShiftState(OFF);
    AfterChar();
  };
  // The empty test must come first, since T[0] is read at the end of the condition.
  if (T.empty() || (Caret > 0 && L.charset.isspace(T[std::size_t(Caret - 1)])) ||
      (Caret == 0 && L.charset.isspace(T[0]))) {
    insertHere();
    return;
  }
  // Moves to the end of the word around the caret, so that the parse returns all of it. For "the
  // ca" with the caret at 6, i stays at 6, the word "ca" starts at 4, and "cat " makes it "the cat
  // " with the caret at 8. AfterChar then finds the blank and reports the word.
  int i = Caret == 0 ? 1 : Caret;
  while (i < Len && !L.charset.isseparator(T[std::size_t(i - 1)]))
    ++i;
  unsigned p = static_cast<unsigned>(i);
  unsigned Kind = 0;
  AnsiString Word;
  if (!wordBefore(p, Word, Kind)) {
    // Only punctuation back to the start (a lone "("): the word goes in at
    // the caret, as after a blank.
    insertHere();
    return;
  }
  AnsiString R = S;
  // The callers pass the word with its blank; the name is the word alone.
  AnsiString Bare = S;
  while (!Bare.empty() && L.charset.isspace(Bare.back()))
    Bare.pop_back();
  // A capital on the replaced word carries over to the new one, as does the capital of a known
  // name.
  if (L.charset.isupper(Word[0]) || L.isname(Bare))
    R[0] = L.charset.toupper(R[0]);
  // Start before length: in the VCL, setting the start collapses the selection.
  SetSelStart(static_cast<int>(p));
  SetSelLength(static_cast<int>(Word.size()));
  SetSelText(R);
  SetShiftState(OFF);
  AfterChar();
}

void TKqRichEdit::NewText()
{
  SetShiftState(ON);
  SetText(AnsiString());
  // Needed on its own, because SetText returns early when the editor is already empty and would
  // leave the flag set.
  Modified = false;
}

// ---- Steps --------------------------------------------------------------------------

void TKqRichEdit::BackWord()
{
  SetSelStart(lumivox::editor::backWord(lang(Language).charset, text(), SelStart()));
}

void TKqRichEdit::ForwardWord()
{
  SetSelStart(lumivox::editor::forwardWord(lang(Language).charset, text(), SelStart()));
}

void TKqRichEdit::BackSentence()
{
  const Tcharset& C = lang(Language).charset;
  const AnsiString& T = text();
  int p = SelStart();
  if (LanguageCode == LC_JAP) {
    using lumivox::editor::kJapaneseFullStop;
    using lumivox::editor::stepBackChar;
    unsigned Code = 0;
    // Steps back over blanks. The test below 128 keeps a two-byte code from being cut down to a
    // char and taken for a blank.
    do {
      if (!stepBackChar(T, p, Code)) {
        SetSelStart(p);
        return;
      }
    } while (Code < 128 && C.isspace(static_cast<char>(Code)));
    auto stop = [](unsigned K) { return K == kJapaneseFullStop || K == '?'; };
    // A stop right before the caret closes the sentence being left, so the search starts one
    // character further back.
    if (stop(Code) && !stepBackChar(T, p, Code)) {
      SetSelStart(p);
      return;
    }
    // Ends once the previous stop itself has been stepped over. With two sentences of one two-byte
    // character and one two-byte full stop each, the caret goes from 8 to 2.
    while (!stop(Code)) {
      if (!stepBackChar(T, p, Code)) {
        SetSelStart(p);
        return;
      }
    }
    SetSelStart(p); // just before that full stop or question mark
    return;
  }
  // Without this, a step from the end of "Hi. " would stop at 3, still behind the same full stop;
  // with it the caret reaches 0.
  while (p > 0 && C.isspace(T[std::size_t(p - 1)]))
    --p;
  SetSelStart(lumivox::editor::backSentence(C, T, p));
}

void TKqRichEdit::ForwardSentence()
{
  SetSelStart(lumivox::editor::forwardSentence(lang(Language).charset, text(), SelStart()));
}

void TKqRichEdit::BackParagraph()
{
  const AnsiString& T = text();
  int p = SelStart();
  // Line breaks before the caret go first, so from the start of a paragraph the step reaches the
  // start of the one before. In "ab\n\ncd" the caret goes from 6 to 4 and then to 0.
  while (p > 0 && IsLineBreak(T[std::size_t(p - 1)]))
    --p;
  while (p > 0 && !IsLineBreak(T[std::size_t(p - 1)]))
    --p;
  SetSelStart(p);
}

void TKqRichEdit::ForwardParagraph()
{
  const AnsiString& T = text();
  const int Len = static_cast<int>(T.size());
  int i = std::max(1, SelStart());
  // T[i] is the byte after the caret here, while the word and sentence steps look at the one
  // before it. From 0 in "ab\n\ncd" i stops at the first break, 2, and the next loop takes it to
  // 4.
  while (i < Len && !IsLineBreak(T[std::size_t(i)]))
    ++i;
  while (i < Len && IsLineBreak(T[std::size_t(i)]))
    ++i;
  SetSelStart(std::min(i, Len));
}

// ---- Questions ----------------------------------------------------------------------

bool TKqRichEdit::TextIsEmpty() const
{
  const Tcharset& C = lang(Language).charset;
  // A text of nothing but blanks counts as empty, as does one with no bytes at all.
  return std::all_of(text().begin(), text().end(), [&](char c) { return C.isspace(c); });
}

TPoint TKqRichEdit::GetCursorPosition()
{
  const LRESULT R = Perform(EM_POSFROMCHAR, static_cast<WPARAM>(SelStart()), 0);
  // The message packs x in the low and y in the high 16 bits. The signed cast keeps positions
  // scrolled out of view negative: 0xFFFE becomes -2.
  const auto X = static_cast<std::int16_t>(R & 0xFFFF);
  const auto Y = static_cast<std::int16_t>((R >> 16) & 0xFFFF);
  return TPoint{X, Y};
}

AnsiString TKqRichEdit::GetWordAtCursor() const
{
  unsigned Pos = static_cast<unsigned>(SelStart());
  return lang(Language).getwordatpos(text(), Pos);
}

AnsiString TKqRichEdit::replacestring(AnsiString S, int p, unsigned n, AnsiString s)
{
  LUMIVOX_ASSERT(p >= 0);
  LUMIVOX_ASSERT(std::size_t(p) <= S.size());
  LUMIVOX_ASSERT(!s.empty());
  // A count that runs past the end is cut to the text's length. With p = 4 and n = 3, "dog" turns
  // "the cat sat" into "the dog sat".
  const std::size_t Rest = std::min(S.size(), std::size_t(p) + n);
  return S.substr(0, std::size_t(p)) + s + S.substr(Rest);
}

// ---- Events -------------------------------------------------------------------------

void TKqRichEdit::AfterChar()
{
  const AnsiString& T = text();
  const int p = SelStart();
  if (LanguageCode == LC_JAP) {
    AfterJapChar();
    int q = p;
    unsigned Code = 0;
    // Only the full stop raises the sentence event; a question mark does not.
    if (lumivox::editor::stepBackChar(T, q, Code) && Code > 127 &&
        Code == lumivox::editor::kJapaneseFullStop)
      AfterJapSentence();
    return;
  }
  if (OnAfterChar)
    OnAfterChar(this);
  // A word is finished by the blank (a space or a line break) after it.
  if (SelStart() > 0 && lang(Language).charset.isspace(text()[std::size_t(SelStart() - 1)]))
    AfterWord();
}

void TKqRichEdit::AfterWord()
{
  unsigned p = static_cast<unsigned>(SelStart());
  unsigned Kind = 0;
  AnsiString Token;
  if (!lang(Language).parse_back(text(), p, Kind, Token))
    return;
  if (OnAfterWord)
    OnAfterWord(this);
  // Kind was taken before the word handler ran, so an edit made there does not decide whether a
  // sentence ended. The word event comes before the sentence event.
  if (Kind == Dsentenceend)
    AfterSentence();
}

void TKqRichEdit::AfterSentence()
{
  if (OnAfterSentence)
    OnAfterSentence(this);
}

void TKqRichEdit::ShiftStateChange()
{
  if (OnShiftStateChange)
    OnShiftStateChange(this);
}

void TKqRichEdit::AfterJapChar()
{
  if (OnAfterJapChar)
    OnAfterJapChar(this);
}

void TKqRichEdit::AfterKanji()
{
  if (OnAfterKanji)
    OnAfterKanji(this);
}

void TKqRichEdit::AfterJapSentence()
{
  if (OnAfterJapSentence)
    OnAfterJapSentence(this);
}

// ---- Keyboard -----------------------------------------------------------------------

void TKqRichEdit::KeyDown(WORD& Key, TShiftState Shift)
{
  const WORD Pressed = Key;
  if (Key == VK_RETURN) {
    // The editor holds a line break as LF; the memo would type CR LF.
    TWinControl::KeyDown(Key, Shift);
    // A handler that set Key to 0 has consumed the Return key, so no line break is typed.
    if (Key == 0)
      return;
    // Makes Change report the line break like a typed character. The reset after typeText covers
    // an editor where nothing changed.
    FTyped = true;
    typeText("\n");
    FTyped = false;
    Key = 0;
    return;
  }
  TCustomMemo::KeyDown(Key, Shift);
  if (Pressed == VK_SHIFT || Pressed == VK_CONTROL) {
    // Either key disarms either state at any time, but arming from the keyboard needs StickyShift.
    if (FShiftState == ON || FShiftState == ALTGR)
      SetShiftState(OFF);
    else if (StickyShift)
      SetShiftState(Pressed == VK_SHIFT ? ON : ALTGR);
  }
}

void TKqRichEdit::KeyPress(char& Key)
{
  // Backspace and Escape enter no character, so the changes they cause must not reach AfterChar.
  if (Key != 8 && Key != 27)
    FTyped = true;
  if (FShiftState == ON) {
    // Translated before the memo gets the key, so the shifted character is the one entered, and
    // the state is used up by this one key.
    Key = lang(Language).charset.shift(Key);
    SetShiftState(OFF);
  }
  if (FShiftState == ALTGR) {
    Key = lang(Language).charset.altgr(Key);
    SetShiftState(OFF);
  }
  TCustomMemo::KeyPress(Key);
  // A key that changed nothing (a read-only editor) must not make the
  // program's next insertion report its character twice.
  FTyped = false;
}

void TKqRichEdit::Change()
{
  if (FTyped) {
    // Cleared before AfterChar, so that edits made by its handlers are not reported as typed
    // characters when they come back through Change.
    FTyped = false;
    AfterChar();
  }
  TCustomMemo::Change();
}

void TKqRichEdit::Paint(TCanvas& Canvas)
{
  TCustomMemo::Paint(Canvas);
  // One paint, one OnAfterPaint: no forced second repaint.
  if (OnAfterPaint)
    OnAfterPaint(this);
}
