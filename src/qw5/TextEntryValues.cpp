#include "qw5/TextEntryValues.h"

#include <algorithm>

AnsiString PredictedLetters;
std::map<int, AnsiString> MLWSuggestions;
std::map<int, AnsiString> T9Suggestions;
std::map<int, AnsiString> T9AndNormalSuggestions;
std::vector<AnsiString> CharPredictTable;
std::vector<WideString> RecentFiles;
bool ChineseEnglishMode = false;
bool TextChanged = true;
bool ImeInputActive = false;
bool AccentPending = false;
WideString PendingAccent = u" ";
int EditorCaretPos = 0;
bool VoiceOn = true;
AnsiString LastSpokenText;

AnsiString suggestionAt(const std::map<int, AnsiString>& List, int Rank)
{
  const auto Found = List.find(Rank);
  return Found == List.end() ? AnsiString() : Found->second;
}

AnsiString SuggestionListText(int Count)
{
  AnsiString Text;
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
  if (ButtonIndex >= 9 && ButtonIndex <= 11)
    return ButtonIndex - 6;
  return -1;
}

int SlotToButton(int Slot)
{
  return Slot < 3 ? Slot + 5 : Slot + 6;
}
