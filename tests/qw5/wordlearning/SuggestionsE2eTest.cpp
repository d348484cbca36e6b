// The real program on the shipped English layout and the English folder the
// build makes: "H " typed by dwell, then a suggestion chosen by dwell from the
// places where the corpus's noise used to stand. What was chosen is read back
// from the sentence the typing statistics log.
#include "e2e/Qw5E2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumivox::e2e;

namespace {

constexpr Cell Suggestions{1, 0};
constexpr Cell LettersYToExclamation{2, 1};
// On the suggestions state the words stand on B1, C1, D1, A2, B2, C2, D2, A3.
constexpr Cell SuggestionCells[8] = {{1, 0}, {2, 0}, {3, 0}, {0, 1},
                                     {1, 1}, {2, 1}, {3, 1}, {0, 2}};

// The sentences the statistics log, in order.
std::vector<std::string> loggedSentences(const std::string& Stats)
{
  std::vector<std::string> Sentences;
  const std::string Mark = "Sentence was: ";
  for (std::size_t At = Stats.find(Mark); At != std::string::npos; At = Stats.find(Mark, At)) {
    At += Mark.size();
    const std::size_t End = Stats.find_first_of("\r\n", At);
    Sentences.push_back(Stats.substr(At, End - At));
  }
  return Sentences;
}

} // namespace

TEST(SuggestionsE2e, AfterHAndABlankTheChosenSuggestionsAreWords)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const Rect Editor = Q.cell(english::Editor).inset(4);
  // The second, fourth and fifth suggestion: where BenC, myxbl and
  // jkzxdjkl stood.
  const int Picks[] = {1, 3, 4};
  for (int Pick : Picks) {
    SCOPED_TRACE(Pick);
    ASSERT_TRUE(Q.press(english::LettersGtoL, english::Settings)) << S.shot("group");
    ASSERT_TRUE(Q.press(english::LetterCells[1], english::Settings)) << S.shot("h");
    ASSERT_TRUE(Q.pressWatching(english::Space, Editor)) << S.shot("space");
    ASSERT_TRUE(Q.pressWatching(Suggestions, Q.client())) << S.shot("suggestions");
    ASSERT_TRUE(Q.pressWatching(SuggestionCells[Pick], Q.client())) << S.shot("chosen");
    ASSERT_TRUE(Q.press(LettersYToExclamation, english::Settings)) << S.shot("group");
    ASSERT_TRUE(Q.press(english::LetterCells[2], english::Settings)) << S.shot("full stop");
  }
  std::vector<std::string> Sentences;
  ASSERT_TRUE(waitFor(
      [&] {
        Sentences = loggedSentences(S.readFile("Stats.txt"));
        return Sentences.size() >= 3;
      },
      5s))
      << S.readFile("Stats.txt");
  for (const std::string& Sentence : Sentences) {
    SCOPED_TRACE(Sentence);
    ASSERT_GE(Sentence.size(), 4u);
    EXPECT_EQ(Sentence.substr(0, 2), "H ");
    EXPECT_EQ(Sentence.back(), '.');
    const std::string Word = Sentence.substr(2, Sentence.size() - 3);
    for (const char* Noise : {"BenC", "myxbl", "jkzxdjkl"})
      EXPECT_NE(Word, Noise);
  }
}
