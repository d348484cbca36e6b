/*
 * Turns a text list of words and recording numbers into a table indexed by number, and works out
 * the name of the folder that holds a numbered recording.
 */
#include "speech/WordIndex.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool LoadWordIndex(Tminidict& Table, std::istream& In, AnsiString* Error)
{
  const auto fail = [&](const AnsiString& Why) {
    if (Error)
      *Error = Why;
    return false;
  };
  if (!In)
    return fail("the word index cannot be read");
  Tminidict Read = Table; // filled aside: a damaged file changes nothing
  AnsiString Word;
  while (In >> Word && Word != "#") {
    AnsiString Number;
    if (!(In >> Number))
      return fail("the word \"" + Word + "\" has no recording number");
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would
    // condemn a good number.
    errno = 0;
    char* End = nullptr;
    const long Idx = std::strtol(Number.c_str(), &End, 10);
    if (End == Number.c_str() || *End != '\0' || errno == ERANGE)
      return fail("the recording number \"" + Number + "\" of \"" + Word + "\" is no number");
    if (Idx <= 0 || Idx > lumivox::kMaxRecordingNumber)
      return fail("the recording number " + Number + " of \"" + Word + "\" is out of range");
    const auto At = static_cast<std::size_t>(Idx);
    // The number itself is the index, so recording 7 needs a table of at least 8 entries.
    if (Read.size() <= At)
      Read.resize(At + 1);
    Read[At] = Word;
  }
  if (In.bad())
    return fail("the word index cannot be read");
  Table.swap(Read);
  return true;
}

AnsiString RecordingFolderName(long i)
{
  // Recording 1234 gives q = 2 and "ord1001-1500"; 500 already gives q = 1.
  const long q = i / 500;
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "ord%ld-%ld", q * 500 + 1, (q + 1) * 500);
  return Buffer;
}
