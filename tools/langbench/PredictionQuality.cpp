#include "tools/langbench/PredictionQuality.h"

#include "language/ContextTokenizer.h"
#include "language/Strfuncs.h"
#include "language/charset.h"
#include "tools/langbuild/CorpusText.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace lumivox {

namespace {

constexpr unsigned kAsked = 100; // what the word suggestions ask for

// A folder that never exists: the user tables start empty and nothing the
// program learned elsewhere colours the figures.
constexpr const char* kNoUserTables = "no-user-tables";

} // namespace

double SavingsResult::rate() const
{
  return characters == 0 ? 0.0
                         : 1.0 - static_cast<double>(keystrokes) / static_cast<double>(characters);
}

double SavingsResult::microsecondsPerPrediction() const
{
  return predictions == 0 ? 0.0 : seconds * 1e6 / static_cast<double>(predictions);
}

double LetterResult::hitAt1() const
{
  return letters == 0 ? 0.0 : static_cast<double>(first) / static_cast<double>(letters);
}

double LetterResult::hitAt6() const
{
  return letters == 0 ? 0.0 : static_cast<double>(six) / static_cast<double>(letters);
}

PredictionQuality::PredictionQuality(const std::filesystem::path& folder) : m_folder(folder)
{
  m_letters.WordPred = &m_words;
  m_letters.Path = m_folder.string();
  m_letters.Load();
  reload();
}

void PredictionQuality::reload()
{
  m_learned = false;
  m_words.Path = m_folder.string();
  m_words.UserPath = (m_folder / kNoUserTables).string();
  m_words.clear();
  m_words.Load();
}

std::vector<SavingsResult> simulateSavings(const std::vector<AnsiString>& units,
                                           const std::vector<unsigned>& suggestions,
                                           const WordSource& predict, const WordFinished& finished)
{
  // Until a word is offered the typist's text is the same whatever the number
  // of suggestions, so one pass serves them all: each word is predicted until
  // it comes first, and each count takes it as soon as it is within reach.
  std::vector<SavingsResult> r(suggestions.size());
  std::size_t characters = 0, keystrokes = 0, predictions = 0;
  double seconds = 0;
  std::vector<AnsiString> result;
  std::vector<bool> taken(suggestions.size());
  for (const AnsiString& unit : units) {
    characters += unit.size();
    AnsiString typed;
    std::size_t done = 0; // bytes of the unit typed or selected
    // The editor's end-of-word event: a blank typed after a word or a
    // punctuation mark, with the caret after the blank.
    auto finishWord = [&] {
      if (finished)
        finished(typed);
    };
    // Blanks and punctuation, a keystroke each.
    auto typeUpTo = [&](std::size_t end) {
      for (; done < end; ++done) {
        const bool afterToken = !typed.empty() && !Bigwordpred::isblank(typed.back());
        typed += unit[done];
        ++keystrokes;
        if (afterToken && Bigwordpred::isblank(unit[done]))
          finishWord();
      }
    };
    for (const CorpusWord& w : corpusWords(unit)) {
      typeUpTo(w.start);
      const AnsiString target = unit.substr(w.start, w.length);
      const AnsiString wanted = lowerstring(target);
      std::fill(taken.begin(), taken.end(), false);
      std::size_t left = suggestions.size();
      for (std::size_t j = 0; j < target.size() && left > 0; ++j) {
        const AnsiString text = typed + target.substr(0, j);
        result.clear();
        const auto t0 = std::chrono::steady_clock::now();
        predict(text, result);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++predictions;
        // A word that is not offered has no place: a short or empty list is
        // no hit.
        const auto found = std::find_if(result.begin(), result.end(), [&](const AnsiString& s) {
          return lowerstring(s) == wanted;
        });
        const std::size_t place = found == result.end()
                                      ? std::numeric_limits<std::size_t>::max()
                                      : static_cast<std::size_t>(found - result.begin());
        for (std::size_t k = 0; k < suggestions.size(); ++k) {
          if (taken[k])
            continue;
          ++r[k].keystrokes; // the selection, or the letter
          if (place < suggestions[k]) {
            taken[k] = true;
            --left;
          }
        }
      }
      typed += target;
      done = w.start + w.length;
      // A chosen suggestion enters the word and the blank after it: that
      // blank costs the counts that chose nothing.
      if (done < unit.size() && Bigwordpred::isblank(unit[done]))
        for (std::size_t k = 0; k < suggestions.size(); ++k)
          if (taken[k])
            ++r[k].covered;
    }
    typeUpTo(unit.size());
    if (!typed.empty() && !Bigwordpred::isblank(typed.back())) {
      typed += ' ';
      finishWord();
    }
  }
  for (SavingsResult& one : r) {
    one.characters = characters;
    one.keystrokes += keystrokes - one.covered;
    one.predictions = predictions;
    one.seconds = seconds;
  }
  return r;
}

std::vector<SavingsResult> PredictionQuality::savings(const std::vector<AnsiString>& units,
                                                      const std::vector<unsigned>& suggestions,
                                                      bool learn)
{
  if (m_learned)
    reload();
  WordFinished train;
  if (learn) {
    m_learned = true;
    train = [this](const AnsiString& text) {
      m_words.Train(text, static_cast<unsigned>(text.size()));
    };
  }
  return simulateSavings(
      units, suggestions,
      [this](const AnsiString& text, std::vector<AnsiString>& result) {
        m_words.Predict(text, static_cast<unsigned>(text.size()), result, kAsked, 0);
      },
      train);
}

SavingsResult PredictionQuality::savings(const std::vector<AnsiString>& units, unsigned suggestions,
                                         bool learn)
{
  return savings(units, std::vector<unsigned>{suggestions}, learn).front();
}

LetterResult PredictionQuality::letters(const std::vector<AnsiString>& units, bool learn)
{
  if (m_learned)
    reload();
  m_learned = learn;
  const Tcharset chars;
  LetterResult r;
  AnsiString offered;
  for (const AnsiString& unit : units) {
    // The editor's end-of-word event: each blank after a word or a
    // punctuation mark, up to the word about to be typed.
    std::size_t trained = 0;
    auto trainUpTo = [&](std::size_t end) {
      for (; learn && trained < end; ++trained)
        if (trained > 0 && Bigwordpred::isblank(unit[trained]) &&
            !Bigwordpred::isblank(unit[trained - 1])) {
          const AnsiString text = unit.substr(0, trained + 1);
          m_words.Train(text, static_cast<unsigned>(text.size()));
        }
    };
    for (const CorpusWord& w : corpusWords(unit)) {
      trainUpTo(w.start);
      for (std::size_t j = 0; j < w.length; ++j) {
        const char next = unit[w.start + j];
        if (!chars.isletter(next))
          continue;
        const AnsiString text = unit.substr(0, w.start + j);
        offered.clear();
        m_letters.Predict(text, static_cast<unsigned>(text.size()), offered);
        ++r.letters;
        for (std::size_t k = 0; k < offered.size() && k < 6; ++k)
          if (lowerchar(offered[k]) == lowerchar(next)) {
            r.first += (k == 0) ? 1 : 0;
            ++r.six;
            break;
          }
      }
    }
    trainUpTo(unit.size());
    if (learn && !unit.empty() && !Bigwordpred::isblank(unit.back())) {
      const AnsiString text = unit + " ";
      m_words.Train(text, static_cast<unsigned>(text.size()));
    }
  }
  return r;
}

} // namespace lumivox
