// The word suggestions and the predicted letters the buttons offer, and the
// automatic capital at a sentence start.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/MyAssert.h"
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/ContextTokenizer.h"
#include "language/KqLanguage.h"
#include "language/mdict.h"

#include <algorithm>

namespace lumivox::qw5 {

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

Consulted consulted(const TKqEdit& Editor, const TKqEditField& Input)
{
  if (Editor.Visible())
    return {true, Editor.SelLength() != 0, Editor.GetShiftState()};
  if (Input.Visible())
    return {true, Input.SelLength() != 0, Input.GetShiftState()};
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

void TextEntryArea::updateAutoShift()
{
  if (m_context.Editor->Visible())
    autoShift(*m_context.Lang, *m_context.Editor);
  else if (m_context.Input->Visible())
    autoShift(*m_context.Lang, *m_context.Input);
}

void TextEntryArea::getPredictions(AnsiString text, unsigned caret, std::vector<AnsiString>& list,
                                   unsigned maxres, bool sameLength)
{
  const Consulted C = consulted(*m_context.Editor, *m_context.Input);
  if (C.selection) {
    text.clear();
    caret = 0;
  }
  bool capitalize = C.shift == ON;
  AnsiString pattern;
  // The word being typed starts after the punctuation typed before it (an
  // opening quote or bracket, a dash), as the predictor reads it.
  if (m_context.Lang->isonword(text, static_cast<int>(caret)))
    pattern = Bigwordpred::patternatcaret(text, caret);
  if (!pattern.empty())
    capitalize = C.shift != OFF || m_context.Lang->charset.isupper(pattern[0]);
  MyAssert(maxres <= MaxCandidates, "Getpredictions: Maxres too high!");

  // Before a language is loaded there is nothing to predict from.
  std::vector<AnsiString> candidates;
  if (mdict.TransducerBroker != nullptr)
    m_context.WordPred->Predict(text, caret, candidates, MaxCandidates, 0);
  std::set<AnsiString> shown; // lower-cased: a word is shown once
  for (const AnsiString& w : list)
    shown.insert(m_context.Lang->charset.lower(w));
  for (const AnsiString& w : candidates) {
    if (list.size() >= maxres)
      break;
    if (sameLength && w.size() != pattern.size())
      continue;
    if (m_context.NotApproved.count(m_context.Lang->charset.lower(w)) != 0)
      continue;
    if (!shown.insert(m_context.Lang->charset.lower(w)).second)
      continue;
    list.push_back(w);
  }
  if (capitalize)
    for (AnsiString& w : list)
      if (!w.empty())
        w[0] = m_context.Lang->charset.toupper(w[0]);

  // The dictionary is there only while a language is loaded.
  if (!pattern.empty() && m_context.Lang->TransducerBroker() != nullptr) {
    std::set<AnsiString> already;
    for (const AnsiString& w : list)
      already.insert(m_context.Lang->charset.lower(w));
    addFromDictionary(pattern, capitalize, list, already, sameLength, static_cast<int>(maxres));
  }
}

void TextEntryArea::addFromDictionary(const AnsiString& pattern, bool capitalize,
                                      std::vector<AnsiString>& list,
                                      const std::set<AnsiString>& already, bool sameLength,
                                      int maxres)
{
  if (static_cast<int>(list.size()) >= maxres)
    return;
  std::vector<AnsiString> words;
  m_context.Lang->getpartialmatchingbykey(pattern, words, static_cast<int>(MaxCandidates));
  // The dictionary holds a word in more than one case (hale, Hale): each is
  // shown once, and the place a repeat would take goes to the next word.
  std::set<AnsiString> shown = already;
  for (const AnsiString& s : words) {
    if (static_cast<int>(list.size()) >= maxres)
      break;
    if (!shown.insert(m_context.Lang->charset.lower(s)).second)
      continue;
    if (sameLength && s.size() != pattern.size())
      continue;
    if (m_context.NotApproved.count(m_context.Lang->charset.lower(s)) != 0)
      continue;
    MyAssert(!s.empty(), "addfromdictionary: s is empty");
    AnsiString w = s;
    if (capitalize)
      w[0] = m_context.Lang->charset.toupper(w[0]);
    list.push_back(w);
  }
}

void TextEntryArea::updatePredictions()
{
  // The setting is held to 0..100; the clamp here keeps a value set around it
  // from failing every press.
  const unsigned n = static_cast<unsigned>(
      std::clamp(m_context.SuggestionsOnWordButton->Default, 0, static_cast<int>(MaxCandidates)));
  CandidateLists& L = m_state.Candidates;

  if (m_state.TextChanged && m_context.Editor->LanguageCode != LC_JAP) {
    updateAutoShift();
    L.normal.clear();
    L.sameLength.clear();
    L.longSameLength.clear();
    L.longNormal.clear();
    auto fill = [&](auto& Control) {
      getPredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.normal, n,
                     false);
      getPredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.sameLength, n,
                     true);
      getPredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.longNormal,
                     LongList, false);
      getPredictions(Control.GetText(), static_cast<unsigned>(Control.SelStart()), L.longSameLength,
                     LongList, true);
    };
    if (isEditorKind(m_context.CurrentWindowType))
      fill(*m_context.Editor);
    else if (isInputKind(m_context.CurrentWindowType))
      fill(*m_context.Input);
  }

  padTo(L.normal, n);
  padTo(L.sameLength, n);
  for (unsigned i = 0; i < n; ++i)
    m_state.T9Suggestions[static_cast<int>(i)] = L.sameLength[i];
  for (unsigned i = 0; i < n; ++i)
    m_state.MLWSuggestions[static_cast<int>(i)] = L.normal[i];

  m_state.T9AndNormalSuggestions.clear();
  int Number = 0;
  for (const AnsiString& w : L.longSameLength)
    m_state.T9AndNormalSuggestions[Number++] = w;
  for (const AnsiString& w : L.longNormal)
    m_state.T9AndNormalSuggestions[Number++] = w;

  AnsiString Letters;
  if (isEditorKind(m_context.CurrentWindowType))
    m_context.CharPred->Predict(m_context.Editor->GetText(),
                                static_cast<unsigned>(m_context.Editor->SelStart()), Letters);
  else if (isInputKind(m_context.CurrentWindowType))
    m_context.CharPred->Predict(m_context.Input->GetText(),
                                static_cast<unsigned>(m_context.Input->SelStart()), Letters);
  m_state.PredictedLetters = Letters;
}

} // namespace lumivox::qw5
