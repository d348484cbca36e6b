#include "tools/langbench/PredictionQuality.h"

#include "language/ContextTokenizer.h"
#include "language/Strfuncs.h"
#include "language/charset.h"
#include "tools/langbuild/CorpusText.h"

#include <algorithm>
#include <chrono>

namespace lumivox {

namespace {

constexpr unsigned kAsked = 100;  // what the word suggestions ask for

// A folder that never exists: the user tables start empty and nothing the
// program learned elsewhere colours the figures.
constexpr const char* kNoUserTables = "no-user-tables";

}  // namespace

double SavingsResult::rate() const
{
  return characters == 0 ? 0.0 : 1.0 - static_cast<double>(keystrokes) / static_cast<double>(characters);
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
  m_words.Path = m_folder.string();
  m_words.UserPath = (m_folder / kNoUserTables).string();
  m_words.clear();
  m_words.Load();
}

SavingsResult PredictionQuality::savings(const std::vector<AnsiString>& units, unsigned suggestions, bool learn)
{
  reload();
  SavingsResult r;
  std::vector<AnsiString> result;
  for (const AnsiString& unit : units) {
    r.characters += unit.size();
    AnsiString typed;
    std::size_t done = 0;  // bytes of the unit typed or selected
    // The editor's end-of-word event: a blank typed after a word or a
    // punctuation mark, with the caret after the blank.
    auto finishWord = [&] {
      if (learn)
        m_words.Train(typed, static_cast<unsigned>(typed.size()));
    };
    // Blanks and punctuation, a keystroke each.
    auto typeUpTo = [&](std::size_t end) {
      for (; done < end; ++done) {
        const bool afterToken = !typed.empty() && !Bigwordpred::isblank(typed.back());
        typed += unit[done];
        ++r.keystrokes;
        if (afterToken && Bigwordpred::isblank(unit[done]))
          finishWord();
      }
    };
    for (const CorpusWord& w : corpusWords(unit)) {
      typeUpTo(w.start);
      const AnsiString target = unit.substr(w.start, w.length);
      const AnsiString wanted = lowerstring(target);
      for (std::size_t j = 0; j < target.size(); ++j) {
        const AnsiString text = typed + target.substr(0, j);
        result.clear();
        const auto t0 = std::chrono::steady_clock::now();
        m_words.Predict(text, static_cast<unsigned>(text.size()), result, kAsked, 0);
        r.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++r.predictions;
        const std::size_t shown = std::min<std::size_t>(suggestions, result.size());
        const bool offered = std::any_of(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(shown),
                                         [&](const AnsiString& s) { return lowerstring(s) == wanted; });
        ++r.keystrokes;  // the selection, or the letter
        if (offered)
          break;
      }
      typed += target;
      done = w.start + w.length;
    }
    typeUpTo(unit.size());
    if (!typed.empty() && !Bigwordpred::isblank(typed.back())) {
      typed += ' ';
      finishWord();
    }
  }
  return r;
}

LetterResult PredictionQuality::letters(const std::vector<AnsiString>& units)
{
  reload();
  const Tcharset chars;
  LetterResult r;
  AnsiString offered;
  for (const AnsiString& unit : units) {
    for (const CorpusWord& w : corpusWords(unit)) {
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
  }
  return r;
}

}  // namespace lumivox
