/*
 * Holds a file name for a one-line edit and derives one from the text while the name is still the
 * untitled placeholder. Learning hooks go to optional handlers, and Dispatch offers each message
 * to the pointer handling before the base class.
 */
#include "controls/UCEdit.h"

#include "platform/os/CodePage.h"

#include <algorithm>

TUCEdit::TUCEdit(TComponent* AOwner) : TTntEdit(AOwner)
{
  SetFilename(kUntitledFilename);
}

void TUCEdit::SetFilename(const AnsiString& Value)
{
  FFilename = Value;
  FilenameChange();
}

void TUCEdit::FilenameChange()
{
  if (OnFilenameChange)
    OnFilenameChange(this);
}

void TUCEdit::LearnName(bool& Cancel, AnsiString& S)
{
  // Reset first, so that without a handler the caller reads false whatever it passed in.
  Cancel = false;
  if (OnLearnName)
    OnLearnName(this, Cancel, S);
}

void TUCEdit::LearnWord(bool& Cancel, AnsiString& S)
{
  Cancel = false;
  if (OnLearnWord)
    OnLearnWord(this, Cancel, S);
}

AnsiString TUCEdit::GenerateFilename() const
{
  if (FFilename != kUntitledFilename)
    return FFilename;
  const WideString T = Text();
  const int Len = static_cast<int>(T.size());
  // Only a character of the ASCII range can be a separator: the low byte of
  // any other (U+012C ends in ",") says nothing.
  auto separator = [&](int k) {
    const char16_t c = T[std::size_t(k - 1)];
    return c < 0x80 && lumivox::editor::isFilenameSeparator(static_cast<char>(c));
  };
  int i = 1;
  while (i < Len && separator(i))
    ++i;
  // Positions count from 1 and Last is inclusive: with i = 1 in a long text Last is 51, so a name
  // takes up to 51 characters. An empty text gives Last = 0, and a text of separators alone leaves
  // j at i; both end in the placeholder.
  const int Last = std::min(Len, i + 50);
  int j = i;
  while (j <= Last && !separator(j))
    ++j;
  const AnsiString Name =
      j > i ? lumivox::wideToAnsi(T.substr(std::size_t(i - 1), std::size_t(j - i))) : AnsiString();
  return Name.empty() ? AnsiString(kUntitledFilename) : Name;
}

void TUCEdit::Dispatch(TMessage& Message)
{
  if (!lumivox::editor::takePointerMessage(*this, Message))
    TTntEdit::Dispatch(Message);
}
