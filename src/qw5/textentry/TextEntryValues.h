#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Strings.h"
#include "qw5/textentry/OperationStack.h"

#include <map>
#include <vector>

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

// The values text entry keeps for the run and leaves for the captions of the
// grid: the suggestion lists, the predicted letters and the input modes. Text
// entry fills them; the state change reads them.
struct TextEntryState {
  AnsiString PredictedLetters;              // most likely next letters, best first
  std::map<int, AnsiString> MLWSuggestions; // rank 0, 1, ... -> word
  std::map<int, AnsiString> T9Suggestions;  // words of the typed key's length
  std::map<int, AnsiString> T9AndNormalSuggestions;
  CandidateLists Candidates;
  bool ChineseEnglishMode = false;
  bool TextChanged = true;
  bool ImeInputActive = false; // input-method typing is on
  // A dead-key accent ("GRAVE", "ACUTE", ...) waiting for the next letter button.
  bool AccentPending = false;
  WideString PendingAccent = u" ";
  // The Editor's caret as the last edit left it; an experiment puts it back
  // there after a mouse click into the Editor.
  int EditorCaretPos = 0;
  // Speech of the text on or off; never saved.
  bool VoiceOn = true;
  // The whole text read last, read again when the Editor is empty.
  AnsiString LastSpokenText;
  // The undo history of the deletions, from program start to program end.
  OperationStack UndoStack;
};

} // namespace lumivox::qw5

// The window kinds whose letters go into the Editor, and into the Input.
inline bool isEditorKind(Twindowstate Kind)
{
  return Kind == wsEDITOR || Kind == wsEDITOR2 || Kind == wsPROBEDITOR;
}
inline bool isInputKind(Twindowstate Kind)
{
  return Kind == wsINPUT || Kind == wsPROBINPUT;
}

// A missing rank reads as the empty word.
AnsiString suggestionAt(const std::map<int, AnsiString>& List, int Rank);
// The first min(count of suggestions, Count) suggestions, one a line.
AnsiString SuggestionListText(const std::map<int, AnsiString>& Suggestions, int Count);

// The six letter keys of the ambiguous keyboard: buttons 5..7 and 9..11 are
// slots 0..5; any other button is -1.
int ButtonToSlot(int ButtonIndex);
int SlotToButton(int Slot);
