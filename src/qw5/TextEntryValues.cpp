/*
 * Holds the values text entry shares with the grid's captions, with their defaults, and the small
 * lookups that turn ranks and buttons into words and letter-key slots.
 */
#include "qw5/TextEntryValues.h"

#include "platform/vcl/Assert.h"

#include <algorithm>

AnsiString PredictedLetters;
std::map<int, AnsiString> MLWSuggestions;
std::map<int, AnsiString> T9Suggestions;
std::map<int, AnsiString> T9AndNormalSuggestions;
std::vector<WideString> RecentFiles;
bool ChineseEnglishMode = false;
bool TextChanged = true;
bool ImeInputActive = false;
bool AccentPending = false;
WideString PendingAccent = u" ";
int EditorCaretPos = 0;
bool VoiceOn = true;
AnsiString LastSpokenText;

namespace lumivox::qw5 {

CandidateLists& candidateLists()
{
  // Built at the first call; callers get the one object itself, so their changes stay.
  static CandidateLists Lists;
  return Lists;
}

} // namespace lumivox::qw5

AnsiString suggestionAt(const std::map<int, AnsiString>& List, int Rank)
{
  const auto Found = List.find(Rank);
  return Found == List.end() ? AnsiString() : Found->second;
}

AnsiString SuggestionListText(int Count)
{
  AnsiString Text;
  // With 3 suggestions and Count 5, ranks 0 to 2 are listed; a missing rank leaves an empty line.
  const int Shown = std::min(static_cast<int>(MLWSuggestions.size()), Count);
  for (int n = 0; n < Shown; ++n) {
    if (n > 0)
      Text += "\r\n";
    Text += suggestionAt(MLWSuggestions, n);
  }
  return Text;
}

int ButtonToSlot(int ButtonIndex)
{
  if (ButtonIndex >= 5 && ButtonIndex <= 7)
    return ButtonIndex - 5;
  // Button 9 gives slot 3, following slot 2 of button 7; button 8 between them has none.
  if (ButtonIndex >= 9 && ButtonIndex <= 11)
    return ButtonIndex - 6;
  return -1;
}

int SlotToButton(int Slot)
{
  // Slot 2 gives button 7 and slot 3 button 9. A slot outside 0..5 trips the assertion, so
  // ButtonToSlot's -1 must be sorted out first.
  const int res = Slot >= 0 && Slot < 3 ? Slot + 5 : Slot >= 3 && Slot < 6 ? Slot + 6 : -1;
  LUMIVOX_ASSERT(res >= 0);
  return res;
}
