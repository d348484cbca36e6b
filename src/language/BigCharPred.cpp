/*
 * Offers the letters likely to come next at the caret. Load fills the letter model and its
 * alphabet from the folder in Path; Predict then asks the word predictor and after it the model,
 * with ever shorter contexts. The order of the appends is the ranking, so moving one changes which
 * letters come first.
 */
#include "language/BigCharPred.h"

#include "language/BigWordPred.h"
#include "language/ContextTokenizer.h"
#include "language/ModelFile.h"
#include "language/PredictionLog.h"
#include "language/Strfuncs.h"

#include <algorithm>
#include <cstdint>

void TBigCharPred::Load()
{
  const AnsiString prefix = trim(Path).empty() ? AnsiString() : Path + "\\";
  std::string bytes;
  const bool present = lumivox::readModelFile(prefix + "charpred.compressed", bytes);
  if (!present) {
    // Another language's counts would offer that language's letters.
    lumivox::logLanguageError("TBigCharPred::Load - " + prefix +
                              "charpred.compressed is missing; no letter prediction");
    markov.clearcounts();
  } else if (bytes.empty()) {
    lumivox::logLanguageError("TBigCharPred::Load - " + prefix + "charpred.compressed is empty");
    markov.clearcounts();
  } else {
    markov.Input(bytes, prefix + "charpred.compressed");
  }

  // The folder's own alphabet, or the default one: never the last folder's.
  markov.setcharset(DefaultLetterAlphabet);
  // A missing charset.txt is not logged; the default alphabet set above then stays in force.
  std::string text;
  if (!lumivox::readModelFile(prefix + "charset.txt", text))
    return;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // For "abc\r\nde" the first line ends at 4 and the next starts at 5; the CR is dropped, and
    // "de", which has no line feed, runs to the end at 7. Being the last non-empty line, "de" is
    // the alphabet that stays.
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos)
      end = text.size();
    AnsiString line = text.substr(start, end - start);
    if (end < text.size() && !line.empty() && line.back() == '\r')
      line.pop_back(); // text mode: a CR before a line feed is no letter
    if (!line.empty())
      markov.setcharset(line);
    start = next;
  }
}

void TBigCharPred::Predict(const AnsiString& text, unsigned pos, AnsiString& letters)
{
  if (WordPred)
    WordPred->PredictLetters(text, pos, letters);
  else
    lumivox::logLanguageError(
        "TBigCharPred::Predict - no word predictor; letters from the letter model only");

  AnsiString w;
  // The position is capped before the cast, so a huge one cannot turn negative.
  if (Bigwordpred::isonword(text, static_cast<int>(std::min<std::size_t>(pos, INT32_MAX)))) {
    unsigned p = pos;
    w = Bigwordpred::getwordatpos(text, p);
  }
  // The leading blank keeps s from being empty, so s[d - 1] exists. For w = "th" the lookups are
  // (blank, t, h), (t, h) and (h); for "t" they are (blank, t) and (t); for no word, the blank
  // alone.
  const AnsiString s = " " + w;
  const std::size_t d = s.size();
  AnsiString q, t, b;
  if (d >= 3) {
    q = markov.quadgram(s[d - 3], s[d - 2], s[d - 1]);
    t = markov.trigram(s[d - 2], s[d - 1]);
    b = markov.bigram(s[d - 1]);
  } else if (d == 2) {
    t = markov.trigram(' ', s[1]);
    b = markov.bigram(s[1]);
  } else {
    b = markov.bigram(' ');
  }
  appendnewletters(letters, q);
  appendnewletters(letters, t);
  appendnewletters(letters, b);
  appendnewletters(letters, markov.unigram());
}
