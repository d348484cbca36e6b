/*
 * Tests the typing simulation in two ways: on models built from the project's corpora, where rates
 * are mostly checked against bounds or each other, and on hand-made word sources, where keystrokes
 * are counted exactly. HeldOut writes the model folder and keeps the lines it withheld, and
 * PredictionQuality loads that folder and replays them. HeldOut must therefore be constructed
 * first, which also makes it outlive the predictor.
 */
#include "tools/langbench/PredictionQuality.h"

#include "language/mdict.h"
#include "platform/os/Files.h"
#include "tools/langbuild/CorpusText.h"
#include "tools/langbuild/LanguageModelBuilder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using lumivox::PredictionQuality;
using lumivox::test::TempDir;

// A folder made from the project's corpus of a language with every fifth
// line held out, and the held-out lines.
struct HeldOut {
  explicit HeldOut(const std::string& corpus)
  {
    std::string bytes;
    EXPECT_TRUE(
        lumivox::readFile(std::string(LUMIVOX_SOURCE_DIR) + "/data/corpus/" + corpus, bytes));
    lumivox::LanguageModelBuilder builder;
    const std::vector<std::string> lines = lumivox::textLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Of 12 lines, those at index 4 and 9 are held out and the other ten train the model.
      if ((i + 1) % 5 == 0)
        units.push_back(lumivox::corpusToAnsi(lines[i]));
      else
        builder.addText(lumivox::corpusToAnsi(lines[i]));
    }
    builder.write(folder);
  }
  // mdict is not a member and outlives this object, so it is emptied before the next language's
  // folder is loaded.
  ~HeldOut() { mdict.clear(); }

  TempDir temp;
  std::filesystem::path folder = temp / "model";
  std::vector<AnsiString> units;
};

TEST(PredictionQuality, SuggestionsSaveKeystrokesOnTextTheModelNeverSaw)
{
  for (const char* corpus : {"english.txt", "danish.txt"}) {
    SCOPED_TRACE(corpus);
    HeldOut data(corpus);
    ASSERT_GT(data.units.size(), 30u);
    PredictionQuality quality(data.folder);
    double previous = 0;
    // Ascending, as each rate is compared with the one before: a longer reach takes a word at the
    // same letter or earlier.
    for (unsigned n : {1u, 4u, 8u}) {
      SCOPED_TRACE(n);
      const lumivox::SavingsResult r = quality.savings(data.units, n, false);
      EXPECT_GT(r.rate(), 0.0);
      EXPECT_LT(r.rate(), 1.0);
      EXPECT_GE(r.rate(), previous); // more suggestions never cost keystrokes
      EXPECT_GT(r.predictions, r.characters / 4);
      previous = r.rate();
    }
  }
}

// The second half of the text meets words trained in the first. A learning run marks the model as
// changed and the next measurement reloads it, so the repeated plain rate must match exactly.
TEST(PredictionQuality, LearningARepeatedTextRaisesTheSavings)
{
  HeldOut data("english.txt");
  std::vector<AnsiString> twice = data.units;
  twice.insert(twice.end(), data.units.begin(), data.units.end());
  PredictionQuality quality(data.folder);
  for (unsigned n : {1u, 4u}) {
    SCOPED_TRACE(n);
    const double plain = quality.savings(twice, n, false).rate();
    const double learned = quality.savings(twice, n, true).rate();
    EXPECT_GT(learned, plain);
    // Learning never carries over into the next measurement.
    EXPECT_DOUBLE_EQ(quality.savings(twice, n, false).rate(), plain);
  }
  const double letters = quality.letters(twice).hitAt1();
  EXPECT_GT(quality.letters(twice, true).hitAt1(), letters);
  // Only the word model is reloaded, so this equality also needs the letter predictor to hold
  // nothing learned of its own.
  EXPECT_DOUBLE_EQ(quality.letters(twice).hitAt1(), letters);
}

TEST(PredictionQuality, WhatTheUserTaughtNeverLowersTheSavingsOnTextNotSeenBefore)
{
  for (const char* corpus : {"english.txt", "danish.txt"}) {
    SCOPED_TRACE(corpus);
    HeldOut data(corpus);
    PredictionQuality quality(data.folder);
    const std::vector<unsigned> counts{1, 4, 8};
    const std::vector<lumivox::SavingsResult> plain = quality.savings(data.units, counts, false);
    const std::vector<lumivox::SavingsResult> learned = quality.savings(data.units, counts, true);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      SCOPED_TRACE(counts[i]);
      EXPECT_GE(learned[i].rate(), plain[i].rate());
    }
  }
}

TEST(PredictionQuality, TheFirstLetterOfferedIsRightLessOftenThanOneOfTheFirstSix)
{
  HeldOut data("danish.txt");
  PredictionQuality quality(data.folder);
  const lumivox::LetterResult r = quality.letters(data.units);
  EXPECT_GT(r.letters, 500u);
  EXPECT_GT(r.hitAt1(), 0.1);
  // A first-place hit counts in both totals, so the rates could at worst be equal; a greater one
  // takes a letter found in places two to six.
  EXPECT_GT(r.hitAt6(), r.hitAt1());
  EXPECT_LE(r.hitAt6(), 1.0);
}

TEST(PredictionQuality, AChosenSuggestionEntersTheBlankAfterItAndNothingElse)
{
  // A predictor that knows every word: each word is one selection; the blank
  // after it comes with it, punctuation is typed.
  const std::vector<AnsiString> words{"we", "all", "go", "home"};
  // Ignores what is typed, so each word's place is fixed: home 0, go 1, all 2, we 3.
  const lumivox::WordSource knowsAll = [&](const AnsiString&, std::vector<AnsiString>& r) {
    r = {"home", "go", "all", "we"};
  };
  struct Case {
    AnsiString text;
    unsigned suggestions;
    std::size_t keystrokes;
  } cases[] = {
      {"we all go home", 4, 4},   // four selections, three blanks with them
      {"we all go home", 1, 11},  // only home is first: 9 typed + 1 + the blank before it
      {"we, all. go home", 4, 8}, // the comma, the full stop and the blanks after them typed
      {"we  all", 4, 3},          // one of two blanks comes with the word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " with " + std::to_string(c.suggestions));
    const lumivox::SavingsResult r =
        lumivox::simulateSavings({c.text}, {c.suggestions}, knowsAll, {}).front();
    EXPECT_EQ(r.characters, c.text.size());
    EXPECT_EQ(r.keystrokes, c.keystrokes);
  }
}

// A missing word must have no place at all. Were its place the list's length, the empty list would
// give 0, a hit for one suggestion, and the list of one would give 1, a hit for four.
TEST(PredictionQuality, AWordNotOfferedIsTypedHoweverShortTheList)
{
  const lumivox::WordSource nothing = [](const AnsiString&, std::vector<AnsiString>&) {};
  const lumivox::WordSource other = [](const AnsiString&, std::vector<AnsiString>& r) {
    r = {"other"};
  };
  for (const lumivox::WordSource* source : {&nothing, &other}) {
    const std::vector<lumivox::SavingsResult> r =
        lumivox::simulateSavings({"we all go"}, {1, 4, 8}, *source, {});
    for (const lumivox::SavingsResult& one : r) {
      EXPECT_EQ(one.keystrokes, 9u);
      EXPECT_DOUBLE_EQ(one.rate(), 0.0);
    }
  }
}

TEST(PredictionQuality, TextWithoutWordsCostsOneKeystrokeACharacter)
{
  HeldOut data("english.txt");
  PredictionQuality quality(data.folder);
  // The empty unit adds nothing. The blank appended after the closing full stop goes to training
  // only, so the count stays 13.
  const lumivox::SavingsResult r = quality.savings({"12 + 34 = 46.", ""}, 8, true);
  EXPECT_EQ(r.characters, 13u);
  EXPECT_EQ(r.keystrokes, 13u);
  EXPECT_EQ(r.predictions, 0u);
  EXPECT_DOUBLE_EQ(r.rate(), 0.0);
}

} // namespace
