// langbench: prediction quality of a language folder on held-out text.
//
//   langbench --model FOLDER --text FILE [--units N]
//
// FILE is UTF-8, one unit of text a line (langbuild --hold-out writes one);
// --units takes the first N units only. Prints the keystroke savings rate
// for 1, 4 and 8 suggestions, without and with learning, the time per word
// prediction, and how often the letter predictor's first letter, or one of
// its first six, was the next letter typed, without and with learning.
#include "platform/os/Files.h"
#include "tools/langbench/PredictionQuality.h"
#include "tools/langbuild/CorpusText.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  std::string model, text;
  std::size_t most = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--model")
      model = argv[i + 1];
    else if (a == "--text")
      text = argv[i + 1];
    else if (a == "--units")
      most = std::stoul(argv[i + 1]);
  }
  std::string bytes;
  if (model.empty() || text.empty() || !lumivox::readFile(text, bytes)) {
    std::cerr << "usage: langbench --model FOLDER --text FILE [--units N]\n";
    return 2;
  }
  const std::vector<AnsiString> units = lumivox::textUnits(bytes, most);

  lumivox::PredictionQuality quality(model);
  const std::vector<unsigned> counts{1, 4, 8};
  const std::vector<lumivox::SavingsResult> plain = quality.savings(units, counts, false);
  const std::vector<lumivox::SavingsResult> learned = quality.savings(units, counts, true);
  std::printf("%s: %zu units, %zu characters held out\n", model.c_str(), units.size(),
              plain[0].characters);
  std::printf("%-12s %10s %15s\n", "suggestions", "savings", "with learning");
  for (std::size_t i = 0; i < counts.size(); ++i)
    std::printf("%-12u %9.1f%% %14.1f%%\n", counts[i], 100 * plain[i].rate(),
                100 * learned[i].rate());
  std::printf("word prediction: %.1f us a keystroke (%zu predictions)\n",
              plain[0].microsecondsPerPrediction(), plain[0].predictions);
  const lumivox::LetterResult letters = quality.letters(units);
  const lumivox::LetterResult learnedLetters = quality.letters(units, true);
  std::printf("letters: %zu predicted, hit@1 %.1f%%, hit@6 %.1f%%; with learning hit@1 %.1f%%, "
              "hit@6 %.1f%%\n",
              letters.letters, 100 * letters.hitAt1(), 100 * letters.hitAt6(),
              100 * learnedLetters.hitAt1(), 100 * learnedLetters.hitAt6());
  return 0;
}
