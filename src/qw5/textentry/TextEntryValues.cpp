/*
 * Looks up and joins ranked suggestions, and converts between letter-key buttons and slots.
 */
#include "qw5/textentry/TextEntryValues.h"

#include "platform/vcl/Assert.h"

#include <algorithm>

AnsiString suggestionAt(const std::map<int, AnsiString>& List, int Rank)
{
  const auto Found = List.find(Rank);
  return Found == List.end() ? AnsiString() : Found->second;
}

AnsiString SuggestionListText(const std::map<int, AnsiString>& Suggestions, int Count)
{
  AnsiString Text;
  // Ranks must run from 0 without gaps: with only ranks 0 and 2, Shown is at most 2, so rank 2 is
  // never reached.
  const int Shown = std::min(static_cast<int>(Suggestions.size()), Count);
  for (int n = 0; n < Shown; ++n) {
    if (n > 0)
      Text += "\r\n";
    Text += suggestionAt(Suggestions, n);
  }
  return Text;
}

int ButtonToSlot(int ButtonIndex)
{
  if (ButtonIndex >= 5 && ButtonIndex <= 7)
    return ButtonIndex - 5;
  if (ButtonIndex >= 9 && ButtonIndex <= 11)
    return ButtonIndex - 6;
  return -1;
}

int SlotToButton(int Slot)
{
  // Button 8 is skipped, so slot 2 gives 7 but slot 3 gives 9; a slot outside 0..5 fails the
  // assertion.
  const int res = Slot >= 0 && Slot < 3 ? Slot + 5 : Slot >= 3 && Slot < 6 ? Slot + 6 : -1;
  LUMIVOX_ASSERT(res >= 0);
  return res;
}
