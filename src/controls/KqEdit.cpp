/*
 * Adds the writing aids to the rich-text editor through two hooks, one run after a character and
 * one after a word. The character hook edits the text around the caret and may insert a blank,
 * which runs the hook again before the shift state is decided. The word hook looks for a name
 * first, then tries a correction, and only an uncorrected word goes on to be learned. Language
 * must be set for both hooks; AutoCorrector may stay null.
 */
#include "controls/KqEdit.h"

#include "controls/KqAutoCorrect.h"
#include "language/KqLanguage.h"
#include "language/Strfuncs.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Assert.h"

#include <algorithm>

const char* const kUntitledFilename = "Uden_titel";

bool lumivox::editor::isFilenameSeparator(char c)
{
  switch (c) {
  case '\t':
  case '\n':
  case '\r':
  case '!':
  case '"':
  case '&':
  case ',':
  case '.':
  case '/':
  case ':':
  case '?':
  case '\\':
    return true;
  default:
    return false;
  }
}

namespace {

bool IsPunctuation(char c)
{
  switch (c) {
  case '!':
  case ')':
  case ',':
  case '.':
  case ':':
  case ';':
  case '?':
    return true;
  default:
    return false;
  }
}

bool IsPunctuationOrDash(char c)
{
  return IsPunctuation(c) || c == '-';
}

bool IsSeparator(char c)
{
  return lumivox::editor::isFilenameSeparator(c);
}

TKqLanguage& lang(TKqLanguage* L)
{
  LUMIVOX_ASSERT(L != nullptr);
  return *L;
}

} // namespace

TKqEdit::TKqEdit(TComponent* AOwner) : TKqRichEdit(AOwner)
{
  // No handler can be attached yet, so this first name raises no event.
  SetFilename(kUntitledFilename);
}

void TKqEdit::SetFilename(const AnsiString& Value)
{
  FFilename = Value;
  FilenameChange();
}

void TKqEdit::FilenameChange()
{
  if (OnFilenameChange)
    OnFilenameChange(this);
}

void TKqEdit::LearnName(bool& Cancel, AnsiString& S)
{
  // Cleared first, so that without a handler the name is learned.
  Cancel = false;
  if (OnLearnName)
    OnLearnName(this, Cancel, S);
}

void TKqEdit::LearnWord(bool& Cancel, AnsiString& S)
{
  Cancel = false;
  if (OnLearnWord)
    OnLearnWord(this, Cancel, S);
}

void TKqEdit::AfterChar()
{
  const Tcharset& C = lang(Language).charset;
  if (Autospace) {
    // No blank before punctuation: "word  ," becomes "word,".
    for (;;) {
      const int P = SelStart();
      const AnsiString& T = text();
      // Each pass drops the blank before the mark and moves the caret back by one: "ab  ," with
      // the caret at 5 becomes "ab ," at 4, then "ab," at 3, where a letter ends the loop. With P
      // at 2 nothing is removed, so a single blank opening the text stays.
      if (P > 2 && IsPunctuationOrDash(T[std::size_t(P - 1)]) && C.isspace(T[std::size_t(P - 2)]))
        replaceText(DeleteCharAt(T, P - 1), P - 1);
      else
        break;
    }
    // One blank after it; the blank's own AfterChar arms the shift and
    // reports, so the mark itself fires no OnAfterChar. A dash gets none.
    const int P = SelStart();
    if (P > 0 && IsPunctuation(text()[std::size_t(P - 1)])) {
      TKqRichEdit::AddChar(' ');
      return;
    }
  }
  if (Autoshift) {
    const AnsiString& T = text();
    const int P = SelStart();
    bool SentenceStart = T.empty();
    // The shift is armed only once a blank follows the sentence end, or when the text is empty.
    if (!SentenceStart && P > 0 && C.isspace(T[std::size_t(P - 1)])) {
      unsigned Pos = static_cast<unsigned>(P);
      unsigned Kind = 0;
      AnsiString Token;
      SentenceStart = lang(Language).parse_back(T, Pos, Kind, Token) && Kind == Dsentenceend;
    }
    if (SentenceStart)
      SetShiftState(ON);
  }
  TKqRichEdit::AfterChar();
}

void TKqEdit::AfterWord()
{
  if (LearnNames)
    lookfornamesandadd();

  if (Autoreplace && AutoCorrector) {
    const int Start = SelStart();
    unsigned Pos = static_cast<unsigned>(Start);
    unsigned Kind = 0;
    AnsiString Word;
    if (wordBefore(Pos, Word, Kind)) {
      const int OldLength = static_cast<int>(Word.size());
      if (AutoCorrector->correct(Word)) {
        int P = Start;
        // Steps back over the blanks typed after the word, so that the replacement happens at the
        // word's end.
        while (P > 0 && lang(Language).charset.isspace(text()[std::size_t(P - 1)]))
          --P;
        SetSelStart(P);
        // The replacement turns the shift off for the word it wrote; the
        // blank behind it may have armed it for a new sentence.
        const Tshift Armed = GetShiftState();
        ReplaceWordAtCursor(Word);
        SetShiftState(Armed);
        // Back behind the blanks; a corrected word is not learned or reported.
        SetSelStart(Start + static_cast<int>(Word.size()) - OldLength);
        return;
      }
    }
  }

  unsigned Pos = static_cast<unsigned>(SelStart());
  unsigned Kind = 0;
  AnsiString Word;
  // A word of any kind but Dunknown is reported without being learned.
  if (!wordBefore(Pos, Word, Kind) || Kind != Dunknown) {
    TKqRichEdit::AfterWord();
    return;
  }
  bool Cancel = false;
  // The handler gets Word by reference, so what it leaves there is what is learned. Cancelling
  // also skips the base AfterWord.
  LearnWord(Cancel, Word);
  if (Cancel)
    return;
  lang(Language).findwordoradd(Word);
  TKqRichEdit::AfterWord();
}

bool TKqEdit::lookfornamesandadd()
{
  TKqLanguage& L = lang(Language);
  unsigned Pos = static_cast<unsigned>(SelStart());
  unsigned Kind = 0;
  AnsiString Word;
  if (!wordBefore(Pos, Word, Kind))
    return false;
  if (!L.charset.isupper(Word[0]))
    return false;
  // A capital that opens the text or a sentence is no sign of a name.
  unsigned Before = 0;
  AnsiString Token;
  // Pos comes from wordBefore, so this reads the token ahead of the word; a failed read counts as
  // the start of the text.
  if (!L.parse_back(text(), Pos, Before, Token) || Before == Dsentenceend)
    return false;
  // A name already known in this letter case is left alone, and LearnName is not asked about it.
  if (L.findwordnoaddwithcase(Word) != 0)
    return false;
  bool Cancel = false;
  LearnName(Cancel, Word);
  if (Cancel)
    return false;
  L.addorreplacewordwithcase(Word);
  return true;
}

AnsiString TKqEdit::GenerateFilename() const
{
  if (FFilename != kUntitledFilename)
    return FFilename;
  const AnsiString& T = text();
  const int Len = static_cast<int>(T.size());
  const int CodePage = lumivox::ansiCodePage();
  // i and j count from 1, hence the - 1 at each index. For "!Hi there. Bye" i stops at 2 and j at
  // the full stop, 10, so substr(1, 8) gives "Hi there".
  int i = 1;
  while (i < Len && IsSeparator(T[std::size_t(i - 1)]))
    ++i;
  // Up to 51 bytes from i, by whole characters: a trail byte may look like a
  // backslash, and half a character is no name.
  const int Last = std::min(Len, i + 50);
  int j = i;
  while (j <= Last) {
    const int N = static_cast<int>(lumivox::charLengthAt(T, std::size_t(j - 1), CodePage));
    if (N == 1 && IsSeparator(T[std::size_t(j - 1)]))
      break;
    // A character that would cross the limit is left out whole: with i at 1, a two-byte character
    // starting at byte 51 ends the name after 50 bytes.
    if (j + N - 1 > Last)
      break;
    j += N;
  }
  const AnsiString Name =
      trim(j > i ? T.substr(std::size_t(i - 1), std::size_t(j - i)) : AnsiString());
  // Empty text, or a phrase of blanks only, falls back to the untitled name.
  return Name.empty() ? AnsiString(kUntitledFilename) : Name;
}

bool lumivox::editor::takePointerMessage(TControl& Self, const TMessage& Message)
{
  if (Message.Msg == CM_MOUSEENTER) {
    if (Self.OnMouseEnter)
      Self.OnMouseEnter(&Self);
    // Taken even when no handler is set, so the base class never sees the message.
    return true;
  }
  if (Message.Msg == CM_MOUSELEAVE) {
    if (Self.OnMouseLeave)
      Self.OnMouseLeave(&Self);
    return true;
  }
  return false;
}

void TKqEdit::Dispatch(TMessage& Message)
{
  if (!lumivox::editor::takePointerMessage(*this, Message))
    TKqRichEdit::Dispatch(Message);
}
