/*
 * Tests how the text before the caret is cut into context keys and the word being typed. Keys are
 * lower-cased finished words, oldest first, while the pattern keeps its case. Reading goes
 * backwards from the caret and stops at a sentence end, which itself becomes the key ".". The
 * tests go from the full split through key collection down to single tokens, word positions and
 * the word test.
 */
#include "language/ContextTokenizer.h"

#include "ModelFolder.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<AnsiString>;

unsigned end(const AnsiString& s)
{
  return static_cast<unsigned>(s.size());
}

TEST(ContextTokenizer, SplitsTheTextBeforeTheCaretIntoKeysAndPattern)
{
  struct Case {
    const char* text;
    unsigned pos; // 0 for the end of the text
    const char* pattern;
    Keys keys;
  };
  const Case cases[] = {
      {"Hello there. How are yo", 0, "yo", {"how", "are"}},
      {"Hello there. ", 0, "", {"."}},
      {"Why? Bec", 0, "Bec", {"."}},
      {"Note: the", 0, "the", {"."}},
      {"I have 3 ca", 0, "ca", {"i", "have"}},
      {"well, yes no", 0, "no", {"well", "yes"}},
      {"first words", 0, "words", {"first"}},
      {"Hello.wor", 0, "wor", {"."}},
      // The word being typed starts after the punctuation typed before it.
      {"He said \"Hel", 0, "Hel", {"he", "said"}},
      {"a note (bra", 0, "bra", {"a", "note"}},
      {"so -wor", 0, "wor", {"so"}},
      {"'Tis", 0, "Tis", {}},
      {"He said \"", 0, "", {"he", "said"}},
      {"so - ", 0, "", {"so"}},
      // An apostrophe or a hyphen inside a word is part of it, and one right
      // at the caret too.
      {"I don'", 0, "don'", {"i"}},
      {"I don't kn", 0, "kn", {"i", "don't"}},
      {"in mid-", 0, "mid-", {"in"}},
      {"the dogs' bo", 0, "bo", {"the", "dogs"}},
      {"we use prediction now", 10, "prediction", {"we", "use"}},
      {"", 0, "", {}},
      {"   ", 0, "", {}},
      {"Hvad nu, \xC6SEL", 0, "\xC6SEL", {"hvad", "nu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned pos = c.pos ? c.pos : end(c.text);
    // Leftovers in both outputs show that the function clears them before filling them.
    Keys keys{"left over"};
    AnsiString pattern = "left over";
    Bigwordpred::splitcontext(c.text, pos, keys, pattern);
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(ContextTokenizer, CollectsUpToMaxkeysWordsAndStopsAtASentenceEnd)
{
  struct Case {
    const char* text;
    unsigned maxkeys;
    Keys keys;
  };
  // A word counts once something follows it, so the last word of "So! the cat sat" is left out. In
  // "Ok. the cat sat on" three words use up the limit before the sentence end is reached; with
  // fewer words "." takes a place.
  const Case cases[] = {
      {"Hello there. ", 3, {"."}},
      {"the cat sat ", 3, {"the", "cat", "sat"}},
      {"so the cat sat ", 3, {"the", "cat", "sat"}},
      {"So! the cat sat", 3, {".", "the", "cat"}},
      {"Ok. the cat sat on", 3, {"the", "cat", "sat"}},
      {"Ok. the cat sat on", 2, {"cat", "sat"}},
      {"Ok. hi there", 3, {".", "hi"}},
      {"a 2nd (go) ", 3, {"a", "go"}},
      {"I don't know ", 3, {"i", "don't", "know"}},
      {"a mid-air 'stop' ", 3, {"a", "mid-air", "stop"}},
      {"well -- no ", 3, {"well", "no"}},
      {"the cat sat ", 0, {}},
      {"Hello", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Keys keys;
    Bigwordpred::getkeys(c.text, end(c.text), keys, c.maxkeys);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(ContextTokenizer, ParseBackReadsTokensBackwards)
{
  const AnsiString text = "Hej, du.";
  unsigned pos = end(text);
  AnsiString token;
  std::vector<std::pair<AnsiString, unsigned>> read;
  // pos moves to the start of the token just read, so the next call goes on from there. From 8,
  // the end, it goes to 7, 5, 3 and 0, skipping the blank at 4.
  while (Bigwordpred::parse_back(text, pos, token))
    read.emplace_back(token, pos);
  EXPECT_EQ(read, (std::vector<std::pair<AnsiString, unsigned>>{
                      {".", 7}, {"du", 5}, {",", 3}, {"Hej", 0}}));
  EXPECT_TRUE(token.empty());
  EXPECT_EQ(pos, 0u);
}

TEST(ContextTokenizer, TheWordAtAPositionIsBlankDelimitedAndKeepsPunctuation)
{
  struct Case {
    const char* text;
    unsigned pos;
    const char* word;
    unsigned before;
  };
  // A caret directly behind a word still belongs to it: position 2 gives ab, position 3 gives cd.
  const Case cases[] = {
      {"ab cd", 1, "ab", 0}, {"ab cd", 2, "ab", 0}, {"ab cd", 3, "cd", 3},
      {"ab cd", 4, "cd", 3}, {"ab cd", 5, "cd", 3}, {"Hej, du", 2, "Hej,", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pos));
    // A copy, because the call replaces the position with the start of the word.
    unsigned pos = c.pos;
    EXPECT_EQ(Bigwordpred::getwordatpos(c.text, pos), c.word);
    EXPECT_EQ(pos, c.before);
  }
}

TEST(ContextTokenizer, APositionBeyondTheTextIsLoggedAndCountsAsNoWord)
{
  lumivox::test::LogRecorder log;
  EXPECT_FALSE(Bigwordpred::isonword("abc", 4));
  EXPECT_TRUE(log.contains("isonword"));
  // The character before the position decides: "." counts as part of a word, a blank does not, and
  // position 0 has none before it.
  EXPECT_TRUE(Bigwordpred::isonword("a.", 2));
  EXPECT_FALSE(Bigwordpred::isonword("a ", 2));
  EXPECT_FALSE(Bigwordpred::isonword("a", 0));

  // Position 9 lies beyond the 5 characters. There is then no pattern, and be, with nothing after
  // it, is not a finished word and gives no key.
  unsigned pos = 9;
  Keys keys;
  AnsiString pattern;
  Bigwordpred::splitcontext("to be", pos, keys, pattern);
  EXPECT_EQ(pattern, "");
  EXPECT_EQ(keys, (Keys{"to"}));
}

TEST(ContextTokenizer, DelimitersAndDigitsAreNoWordsButSentenceEndsAre)
{
  EXPECT_FALSE(Bigwordpred::isword(","));
  EXPECT_FALSE(Bigwordpred::isword("3d"));
  // A sentence end has to pass as a word because it serves as a context key.
  EXPECT_TRUE(Bigwordpred::isword("?"));
  EXPECT_TRUE(Bigwordpred::isword("\xE6g"));
}

} // namespace
