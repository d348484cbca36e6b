#pragma once
#include "platform/vcl/Strings.h"
#include "qw5/CharPredictTable.h"

#include <map>
#include <vector>

// The values text entry leaves for the captions of the grid: the suggestion
// lists, the predicted letters and the input modes. Text entry fills them;
// the state change reads them.

extern AnsiString PredictedLetters;              // most likely next letters, best first
extern std::map<int, AnsiString> MLWSuggestions; // rank 0, 1, ... -> word
extern std::map<int, AnsiString> T9Suggestions;  // words of the typed key's length
extern std::map<int, AnsiString> T9AndNormalSuggestions;
extern std::vector<WideString> RecentFiles; // the recent-file list, newest first
extern bool ChineseEnglishMode;
extern bool TextChanged;
extern bool ImeInputActive; // input-method typing is on
// A dead-key accent ("GRAVE", "ACUTE", ...) waiting for the next letter button.
extern bool AccentPending;
extern WideString PendingAccent;
// The Editor's caret as the last edit left it; an experiment puts it back
// there after a mouse click into the Editor.
extern int EditorCaretPos;
// Speech of the text on or off; never saved.
extern bool VoiceOn;
// The whole text read last, read again when the Editor is empty.
extern AnsiString LastSpokenText;

namespace lumivox::qw5 {
// The lists the suggestion maps are filled from, kept between updates: the
// normal list and the same-length list (at most SuggestionsOnWordButton each),
// and the long same-length and long normal lists (at most 40 each).
struct CandidateLists {
  std::vector<AnsiString> normal;
  std::vector<AnsiString> sameLength;
  std::vector<AnsiString> longSameLength;
  std::vector<AnsiString> longNormal;
};
CandidateLists& candidateLists();
} // namespace lumivox::qw5

// A missing rank reads as the empty word.
AnsiString suggestionAt(const std::map<int, AnsiString>& List, int Rank);
// The first min(count of suggestions, Count) suggestions, one a line.
AnsiString SuggestionListText(int Count);

// The six letter keys of the ambiguous keyboard: buttons 5..7 and 9..11 are
// slots 0..5; any other button is -1.
int ButtonToSlot(int ButtonIndex);
int SlotToButton(int Slot);
