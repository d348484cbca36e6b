// The word suggestions and the predicted letters the buttons offer, and the
// automatic capital at a sentence start.
#include "qw5/QwUnit.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/MyAssert.h"
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/ContextTokenizer.h"
#include "language/KqLanguage.h"
#include "language/mdict.h"
#include "qw5/TextEntryValues.h"

#include <algorithm>

namespace {

constexpr unsigned MaxCandidates = 100; // what the word predictor is asked for
constexpr unsigned LongList = 40;

// What the suggestions read of the visible text control: the editor when it
// is shown, else the input field when it is shown.
struct Consulted {
  bool found = false;
  bool selection = false;
  Tshift shift = OFF;
};

Consulted consulted(const TMainForm& F)
{
  if (F.Editor->Visible())
    return {true, F.Editor->SelLength() != 0, F.Editor->GetShiftState()};
  if (F.Input->Visible())
    return {true, F.Input->SelLength() != 0, F.Input->GetShiftState()};
  return {};
}

template <class Control> void autoShift(const TKqLanguage& Lang, Control& C)
{
  const AnsiString Text = C.GetText();
  unsigned Pos = static_cast<unsigned>(C.SelStart());
  unsigned Idx = Dunknown;
  AnsiString Token;
  const bool Found = Lang.parse_back(Text, Pos, Idx, Token);
  C.SetShiftState(Found && Idx != Dsentenceend ? OFF : ON);
}

void padTo(std::vector<AnsiString>& List, std::size_t n)
{
  if (List.size() < n)
    List.resize(n);
}

} // namespace

void TMainForm::UpdateAutoShift()
{
  if (Editor->Visible())
    autoShift(*Lang, *Editor);
  else if (Input->Visible())
    autoShift(*Lang, *Input);
}

void TMainForm::Getpredictions(AnsiString text, unsigned caret, std::vector<AnsiString>& list,
                               unsigned maxres, bool sameLength)
{
  const Consulted C = consulted(*this);
  if (C.selection) {
    text.clear();
    caret = 0;
  }
  bool capitalize = C.shift == ON;
  AnsiString pattern;
  // The word being typed starts after the punctuation typed before it (an
  // opening quote or bracket, a dash), as the predictor reads it.
  if (Lang->isonword(text, static_cast<int>(caret)))
    pattern = Bigwordpred::patternatcaret(text, caret);
  if (!pattern.empty())
    capitalize = C.shift != OFF || Lang->charset.isupper(pattern[0]);
  MyAssert(maxres <= MaxCandidates, "Getpredictions: Maxres too high!");

  // Before a language is loaded there is nothing to predict from.
  std::vector<AnsiString> candidates;
  if (mdict.TransducerBroker != nullptr)
    WordPred->Predict(text, caret, candidates, MaxCandidates, 0);
  std::set<AnsiString> shown; // lower-cased: a word is shown once
  for (const AnsiString& w : list)
    shown.insert(Lang->charset.lower(w));
  for (const AnsiString& w : candidates) {
    if (list.size() >= maxres)
      break;
    if (sameLength && w.size() != pattern.size())
      continue;
    if (notapproved.count(Lang->charset.lower(w)) != 0)
      continue;
    if (!shown.insert(Lang->charset.lower(w)).second)
      continue;
    list.push_back(w);
  }
  if (capitalize)
    for (AnsiString& w : list)
      if (!w.empty())
        w[0] = Lang->charset.toupper(w[0]);

  // The dictionary is there only while a language is loaded.
  if (!pattern.empty() && Lang->TransducerBroker() != nullptr) {
    std::set<AnsiString> already;
    for (const AnsiString& w : list)
      already.insert(Lang->charset.lower(w));
    addfromdictionary(pattern, capitalize, list, already, sameLength, static_cast<int>(maxres));
  }
}

void TMainForm::addfromdictionary(const AnsiString& pattern, bool capitalize,
                                  std::vector<AnsiString>& list,
                                  const std::set<AnsiString>& already, bool sameLength, int maxres)
{
  if (static_cast<int>(list.size()) >= maxres)
    return;
  std::vector<AnsiString> words;
  Lang->getpartialmatchingbykey(pattern, words, static_cast<int>(MaxCandidates));
  // The dictionary holds a word in more than one case (hale, Hale): each is
  // shown once, and the place a repeat would take goes to the next word.
  std::set<AnsiString> shown = already;
  for (const AnsiString& s : words) {
    if (static_cast<int>(list.size()) >= maxres)
      break;
    if (!shown.insert(Lang->charset.lower(s)).second)
      continue;
    if (sameLength && s.size() != pattern.size())
      continue;
    if (notapproved.count(Lang->charset.lower(s)) != 0)
      continue;
    MyAssert(!s.empty(), "addfromdictionary: s is empty");
    AnsiString w = s;
    if (capitalize)
      w[0] = Lang->charset.toupper(w[0]);
    list.push_back(w);
  }
}

void TMainForm::UpdatePredictions()
{
  // The setting is held to 0..100; the clamp here keeps a value set around it
  // from failing every press.
  const unsigned n = static_cast<unsigned>(
      std::clamp(SuggestionsOnWordButton->Default, 0, static_cast<int>(MaxCandidates)));
  lumivox::qw5::CandidateLists& L = lumivox::qw5::candidateLists();

  if (TextChanged && Editor->LanguageCode != LC_JAP) {
    UpdateAutoShift();
    L.normal.clear();
    L.sameLength.clear();
    L.longSameLength.clear();
    L.longNormal.clear();
    auto fill = [&](auto& Control) {
      Getpredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.normal, n,
                     false);
      Getpredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.sameLength, n,
                     true);
      Getpredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.longNormal,
                     LongList, false);
      Getpredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.longSameLength,
                     LongList, true);
    };
    if (isEditorKind(CurrentWindowType))
      fill(*Editor);
    else if (isInputKind(CurrentWindowType))
      fill(*Input);
  }

  padTo(L.normal, n);
  padTo(L.sameLength, n);
  for (unsigned i = 0; i < n; ++i)
    T9Suggestions[static_cast<int>(i)] = L.sameLength[i];
  for (unsigned i = 0; i < n; ++i)
    MLWSuggestions[static_cast<int>(i)] = L.normal[i];

  T9AndNormalSuggestions.clear();
  int Number = 0;
  for (const AnsiString& w : L.longSameLength)
    T9AndNormalSuggestions[Number++] = w;
  for (const AnsiString& w : L.longNormal)
    T9AndNormalSuggestions[Number++] = w;

  AnsiString Letters;
  if (isEditorKind(CurrentWindowType))
    CharPred->Predict(Editor->GetText(), static_cast<unsigned>(Editor->SelStart()), Letters);
  else if (isInputKind(CurrentWindowType))
    CharPred->Predict(Input->GetText(), static_cast<unsigned>(Input->SelStart()), Letters);
  PredictedLetters = Letters;
}
