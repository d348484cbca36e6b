#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Strings.h"

#include <array>
#include <vector>

// Chinese without a keyboard input method: the user spells the pinyin of a
// character on six candidate buttons (bCHINESE, Intparameter 1..6) and picks
// the character from groups of six, most frequent first; a prediction button
// (Intparameter 7) offers six likely characters for the pinyin so far. The
// characters come from "locale//frequency.txt": one character, then its
// pinyin, per line, in frequency order.
//
// The candidate captions are written into the loaded layout's states, so the
// next caption refresh shows them.

// One pinyin and its characters, in file (frequency) order.
struct PinYin {
  WideString Pinyin;
  std::vector<char16_t> Characters;
  WideString GetCharacters() const { return WideString(Characters.begin(), Characters.end()); }
};

using ChineseTexts = std::array<WideString, 6>;

// "abcdef", "ghijkl", "mnopqr", "stuvwx", "yz.,!\"" and "'-?@()".
extern const ChineseTexts LetterGroups;

constexpr char16_t IdeographicFullStop = u'\u3002';

bool IsLatinLetter(char16_t c);

namespace lumivox::qw5 {

// The pinyin table and the state of the candidate buttons. It writes the
// captions into States, the loaded layout's states.
class ChineseInput {
public:
  // EnglishMode: the "." of a letter group stays a full stop.
  ChineseInput(Tstates& States, const int& CurrentStateId, const bool& EnglishMode)
      : m_states(States), m_currentStateId(CurrentStateId), m_englishMode(EnglishMode)
  {
  }

  std::vector<PinYin> PinyinTable; // one entry per pinyin, in order of first appearance
  int ChineseInputState = 0;       // 0 letter groups, 1 letters or pinyin, 2 characters
  WideString PinyinTyped;
  ChineseTexts ChineseCandidates;
  ChineseTexts ChinesePredicted; // one character each, or empty
  int ChineseStateId = 0;        // the state of the last press

  // Empties the table and reads "locale//frequency.txt" from the current
  // folder; false (the table empty) when the file is missing.
  bool LoadPinyinTable();
  // The table from the lines of a pinyin file.
  void FillPinyinTable(const std::vector<WideString>& Lines);
  int FindPinyin(const WideString& Pinyin) const;

  // PinyinTyped is not empty and no longer pinyin begins with it.
  bool IsCompletePinyin() const;
  // The distinct pinyin (or their beginnings one letter longer) that continue
  // PinyinTyped, at most six in table order, into ChineseCandidates.
  void CollectPinyinNextLetters();
  // The first 36 characters of PinyinTyped in groups of six, into ChineseCandidates.
  void GroupPinyinCharacters();
  // Six characters taken in turn from every pinyin that begins with
  // PinyinTyped, into ChinesePredicted; then shown on the prediction button.
  void PredictChineseCharacters();

  // Captions of the candidate buttons of a state (k = 1..6 gets text k).
  void ShowChineseCandidates(int State, const ChineseTexts& Texts);
  // Candidate k gets character k of the text; a "." becomes 。 unless in
  // English mode.
  void SpreadChineseGroup(int State, const WideString& Text);
  // The prediction button of the state: three characters, a line break, three.
  void ShowChinesePrediction(int State);
  // Back to the letter groups, nothing typed, nothing predicted.
  void ResetChineseState(int State);

private:
  template <class F> void forChineseButtons(int State, F&& Each);

  Tstates& m_states;
  const int& m_currentStateId;
  const bool& m_englishMode;
};

} // namespace lumivox::qw5
