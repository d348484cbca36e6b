#pragma once
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "platform/vcl/Strings.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

// How much typing a language folder saves on text it never saw. A simulated
// user types each unit of text a character at a time; before every
// keystroke inside a word the word predictor is asked as the program asks it
// (100 words), and when the word sought is among the first `suggestions`
// (letter case aside) one selection finishes it and enters the blank after
// it, as presage's own rule counts; punctuation, and a blank no suggestion
// entered, are typed. With learning the predictor trains on every finished
// word, as the editor's end-of-word event does.
namespace lumivox {

struct SavingsResult {
  std::size_t characters = 0;  // of the text
  std::size_t keystrokes = 0;  // typed characters plus selections
  std::size_t covered = 0;     // blanks entered by a chosen suggestion
  std::size_t predictions = 0; // made while typing
  double seconds = 0;          // spent predicting
  // The keystroke savings rate: 1 - keystrokes / characters.
  double rate() const;
  double microsecondsPerPrediction() const;
};

struct LetterResult {
  std::size_t letters = 0; // letters predicted
  std::size_t first = 0;   // the right letter came first
  std::size_t six = 0;     // the right letter was among the first six
  double hitAt1() const;
  double hitAt6() const;
};

// The typing itself, for any predictor and several numbers of suggestions
// at once (a result for each): predict appends its suggestions for the text
// before the caret (the caret at its end), best first, at least as many as
// the largest number asks for; finished, when given, hears of every end of a
// word with the text typed so far.
using WordSource = std::function<void(const AnsiString& text, std::vector<AnsiString>& result)>;
using WordFinished = std::function<void(const AnsiString& text)>;
std::vector<SavingsResult> simulateSavings(const std::vector<AnsiString>& units,
                                           const std::vector<unsigned>& suggestions,
                                           const WordSource& predict, const WordFinished& finished);

class PredictionQuality {
public:
  // Loads the folder's shipped model; the user tables start empty.
  explicit PredictionQuality(const std::filesystem::path& folder);

  // Each starts from the shipped model: learning never carries over.
  SavingsResult savings(const std::vector<AnsiString>& units, unsigned suggestions, bool learn);
  std::vector<SavingsResult> savings(const std::vector<AnsiString>& units,
                                     const std::vector<unsigned>& suggestions, bool learn);
  // With learning the word model trains at every end of a word, as for the
  // savings; the letters come from its contexts first.
  LetterResult letters(const std::vector<AnsiString>& units, bool learn = false);

private:
  void reload();

  std::filesystem::path m_folder;
  TBigWordPred m_words;
  TBigCharPred m_letters;
  bool m_learned = false; // the user tables hold what a measurement learned
};

} // namespace lumivox
