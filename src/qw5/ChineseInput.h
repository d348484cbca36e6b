#pragma once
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

extern std::vector<PinYin> PinyinTable; // one entry per pinyin, in order of first appearance
extern int ChineseInputState;           // 0 letter groups, 1 letters or pinyin, 2 characters
extern WideString PinyinTyped;
extern ChineseTexts ChineseCandidates;
extern ChineseTexts ChinesePredicted; // one character each, or empty
extern int ChineseStateId;            // the state of the last press
// "abcdef", "ghijkl", "mnopqr", "stuvwx", "yz.,!\"" and "'-?@()".
extern const ChineseTexts LetterGroups;

constexpr char16_t IdeographicFullStop = u'\u3002';

// Empties the table and reads "locale//frequency.txt" from the current folder.
// A missing file is told in a message box and leaves the table empty.
void LoadPinyinTable();
// The table from the lines of a pinyin file.
void FillPinyinTable(const std::vector<WideString>& Lines);
int FindPinyin(const WideString& Pinyin);

bool IsLatinLetter(char16_t c);
// PinyinTyped is not empty and no longer pinyin begins with it.
bool IsCompletePinyin();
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
