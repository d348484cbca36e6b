/*
 * Keeps a table from pinyin to characters and works out from PinyinTyped what the candidate
 * buttons offer. The caller changes PinyinTyped, runs a computation that fills ChineseCandidates
 * or ChinesePredicted, and then has the texts written into the captions of a layout state. The
 * next-letter and grouping steps leave the showing to the caller, while the prediction shows
 * itself. Results shorter than six are padded with empty texts, which blank the buttons left over.
 */
#include "qw5/textentry/ChineseInput.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TntClasses.h"

#include <algorithm>
#include <map>

const ChineseTexts LetterGroups = {u"abcdef", u"ghijkl",  u"mnopqr",
                                   u"stuvwx", u"yz.,!\"", u"'-?@()"};

namespace {

bool beginsWith(const WideString& Text, const WideString& Start)
{
  return Text.size() >= Start.size() && Text.compare(0, Start.size(), Start) == 0;
}

} // namespace

bool IsLatinLetter(char16_t c)
{
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

namespace lumivox::qw5 {

// The bCHINESE buttons of a state with a role; none for a state not loaded.
template <class F> void ChineseInput::forChineseButtons(int State, F&& Each)
{
  const auto S = m_states.find(State);
  if (S == m_states.end())
    return;
  for (auto& [Index, Button] : S->second)
    if (Button.Buttontype == bCHINESE)
      Each(Button);
}

// ---- The table ---------------------------------------------------------------------

void ChineseInput::FillPinyinTable(const std::vector<WideString>& Lines)
{
  PinyinTable.clear();
  std::map<WideString, std::size_t> Index; // the table can hold thousands of lines
  for (const WideString& Line : Lines) {
    // A usable line has one UTF-16 unit for the character and at least one more for the pinyin.
    if (Line.size() < 2)
      continue;
    const WideString Pinyin = Line.substr(1);
    // A pinyin seen before keeps its old position, so its characters gather in one entry in line
    // order: 中zhong, 国guo, 种zhong give zhong with 中 and 种, then guo with 国.
    const auto [At, New] = Index.emplace(Pinyin, PinyinTable.size());
    if (New)
      PinyinTable.push_back(PinYin{Pinyin, {}});
    PinyinTable[At->second].Characters.push_back(Line[0]);
  }
}

bool ChineseInput::LoadPinyinTable()
{
  TTntStringList Lines;
  try {
    Lines.LoadFromFile("locale//frequency.txt");
  } catch (const EFOpenError&) {
    PinyinTable.clear();
    return false;
  }
  std::vector<WideString> All;
  All.reserve(static_cast<std::size_t>(Lines.Count()));
  for (int i = 0; i < Lines.Count(); ++i)
    All.push_back(Lines[i]);
  FillPinyinTable(All);
  return true;
}

int ChineseInput::FindPinyin(const WideString& Pinyin) const
{
  for (std::size_t i = 0; i < PinyinTable.size(); ++i)
    if (PinyinTable[i].Pinyin == Pinyin)
      return static_cast<int>(i);
  return -1;
}

// ---- The computations --------------------------------------------------------------

bool ChineseInput::IsCompletePinyin() const
{
  if (PinyinTyped.empty())
    return false;
  // With "xian" in the table "xi" is not complete, even if "xi" is an entry too; the user then
  // takes it by pressing the same text again.
  return std::none_of(PinyinTable.begin(), PinyinTable.end(), [this](const PinYin& P) {
    return P.Pinyin.size() > PinyinTyped.size() && beginsWith(P.Pinyin, PinyinTyped);
  });
}

void ChineseInput::CollectPinyinNextLetters()
{
  ChineseCandidates.fill(WideString());
  if (PinyinTyped.empty())
    return;
  const std::size_t L = PinyinTyped.size();
  std::size_t Free = 0;
  for (const PinYin& P : PinyinTable) {
    if (Free == ChineseCandidates.size())
      break;
    if (!beginsWith(P.Pinyin, PinyinTyped))
      continue;
    // With "xi" typed, the entries xi, xian and xiang give "xi" and a single "xia".
    const WideString Candidate = P.Pinyin.size() == L ? P.Pinyin : P.Pinyin.substr(0, L + 1);
    if (std::find(ChineseCandidates.begin(), ChineseCandidates.begin() + long(Free), Candidate) ==
        ChineseCandidates.begin() + long(Free))
      ChineseCandidates[Free++] = Candidate;
  }
}

void ChineseInput::GroupPinyinCharacters()
{
  ChineseCandidates.fill(WideString());
  const int At = FindPinyin(PinyinTyped);
  if (At < 0)
    return;
  const WideString All = PinyinTable[std::size_t(At)].GetCharacters();
  // The test keeps substr within the text: 14 characters make groups of 6, 6 and 2, and the other
  // three stay empty.
  for (std::size_t k = 0; k < ChineseCandidates.size(); ++k)
    if (6 * k < All.size())
      ChineseCandidates[k] = All.substr(6 * k, 6);
}

void ChineseInput::PredictChineseCharacters()
{
  ChinesePredicted.fill(WideString());
  std::vector<const std::vector<char16_t>*> Lists;
  std::size_t Total = 0;
  for (const PinYin& P : PinyinTable)
    if (beginsWith(P.Pinyin, PinyinTyped)) {
      Lists.push_back(&P.Characters);
      Total += P.Characters.size();
    }
  std::size_t Taken = 0;
  // The lists are read across by place: {a, b, c} and {d} give a, d, b, c. Total is at least the
  // longest list's length, so the loop also ends when there are fewer than six characters. An
  // empty PinyinTyped matches the whole table.
  for (std::size_t Place = 0; Place < Total && Taken < ChinesePredicted.size(); ++Place)
    for (const auto* List : Lists) {
      if (Taken == ChinesePredicted.size())
        break;
      if (Place < List->size())
        ChinesePredicted[Taken++] = WideString(1, (*List)[Place]);
    }
  ShowChinesePrediction(m_currentStateId);
}

// ---- Captions ----------------------------------------------------------------------

void ChineseInput::ShowChineseCandidates(int State, const ChineseTexts& Texts)
{
  // The range test keeps the array index valid and leaves the prediction button, number 7, alone.
  forChineseButtons(State, [&](Tqwbutton& B) {
    if (B.Intparameter >= 1 && B.Intparameter <= 6)
      B.Caption = Texts[std::size_t(B.Intparameter - 1)];
  });
}

void ChineseInput::SpreadChineseGroup(int State, const WideString& Text)
{
  ChineseTexts Letters;
  for (std::size_t k = 0; k < Letters.size() && k < Text.size(); ++k)
    Letters[k] = WideString(1, Text[k]);
  ShowChineseCandidates(State, Letters);
  if (m_englishMode)
    return;
  // This has to follow the captions being set, since it looks for the "." in them.
  forChineseButtons(State, [](Tqwbutton& B) {
    if (B.Caption == u".")
      B.Caption = WideString(1, IdeographicFullStop);
  });
}

void ChineseInput::ShowChinesePrediction(int State)
{
  const ChineseTexts& P = ChinesePredicted;
  // With nothing predicted the caption is a lone line break, which the press handler trims to
  // empty and ignores.
  const WideString Caption = P[0] + P[1] + P[2] + u"\n" + P[3] + P[4] + P[5];
  forChineseButtons(State, [&](Tqwbutton& B) {
    if (B.Intparameter == 7)
      B.Caption = Caption;
  });
}

void ChineseInput::ResetChineseState(int State)
{
  // The prediction is emptied before it is shown, so that the button does not keep the characters
  // of the last pinyin.
  PinyinTyped.clear();
  ChineseInputState = 0;
  ChinesePredicted.fill(WideString());
  ShowChinesePrediction(State);
  ChineseCandidates.fill(WideString());
  ShowChineseCandidates(State, LetterGroups);
}

} // namespace lumivox::qw5
