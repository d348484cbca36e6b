/*
 * Checks how a text is cut into tokens and how each token gets the number of a recorded word.
 * ParseWordsAndIndexes fills two parallel lists, which parse() joins into pairs for comparison
 * with a table. Myparser is also driven directly, because it reads from the end and hands its
 * position from call to call. voiceIndex() supplies the word list shared by the tests.
 */
#include "speech/VoiceParser.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, unsigned>> parse(const AnsiString& text, const Tminidict& index)
{
  std::list<AnsiString> words;
  std::list<unsigned> ids;
  ParseWordsAndIndexes(text, words, ids, index);
  std::vector<std::pair<std::string, unsigned>> tokens;
  // Walks the ids in step with the words without an end check, so it relies on both lists being
  // equally long.
  auto id = ids.begin();
  for (const AnsiString& word : words)
    tokens.emplace_back(word, *id++);
  return tokens;
}

// Entry i is the word recorded as number i.
Tminidict voiceIndex()
{
  // The words start at 5 because low ids have fixed meanings in the table below: 0 unknown, 1 a
  // pause mark such as a comma, 2 a sentence end, 3 a number.
  Tminidict index(20);
  index[5] = "hej";
  index[6] = "verden";
  index[7] = "f.eks.";
  index[8] = "e-mail";
  index[9] = "godt";
  index[10] = "JA";
  index[11] = "hej"; // listed twice: the lower number wins
  // The literal is split because the b would otherwise be read as part of the hex escape.
  index[12] = "\xE6"
              "ble"; // Latin-1
  return index;
}

} // namespace

TEST(ParseWordsAndIndexes, CutsATextIntoTokensWithTheirIds)
{
  using Tokens = std::vector<std::pair<std::string, unsigned>>;
  // A period stays inside 3.5 and the listed f.eks., but is cut off after 12. A comma always
  // splits here, so 3,5 gives three tokens.
  struct Case {
    const char* text;
    Tokens tokens;
  } cases[] = {
      {"Hej, verden.", {{"Hej", 5}, {",", 1}, {"verden", 6}, {".", 2}}},
      {"3,5", {{"3", 3}, {",", 1}, {"5", 3}}},
      {"3.5", {{"3.5", 3}}},
      {"12.", {{"12", 3}, {".", 2}}},
      {"Ja...", {{"Ja", 0}, {".", 2}, {".", 2}, {".", 2}}},
      {"se f.eks. her", {{"se", 0}, {"f.eks.", 7}, {"her", 0}}},
      {"en e-mail", {{"en", 0}, {"e-mail", 8}}},
      {"godt -", {{"godt", 9}, {"-", 1}}},
      {"godt-", {{"godt", 9}, {"-", 1}}},
      {"3D og 12-14", {{"3D", 3}, {"og", 0}, {"12-14", 3}}},
      {"Hvad? Nej!", {{"Hvad", 0}, {"?", 2}, {"Nej", 0}, {"!", 2}}},
      {"(ja)", {{"(", 1}, {"ja", 0}, {")", 1}}},
      {"\xC6"
       "BLE",
       {{"\xC6"
         "BLE",
         12}}},
      {"  \t ", {}},
      {"", {}},
  };
  const Tminidict index = voiceIndex();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text, index), c.tokens);
  }
}

TEST(Myparser, LeavesThePositionInFrontOfEachTokenReadBackwards)
{
  const Tminidict index = voiceIndex();
  const Myparser parser;
  const AnsiString text = "hej  verden";
  int position = static_cast<int>(text.size());
  unsigned id = 99;
  AnsiString token;
  ASSERT_TRUE(parser.parse_back(text, position, id, token, index));
  EXPECT_EQ(token, "verden");
  // verden begins at offset 5, after three letters and two blanks; the next call goes on from
  // there.
  EXPECT_EQ(position, 5);
  ASSERT_TRUE(parser.parse_back(text, position, id, token, index));
  EXPECT_EQ(token, "hej");
  EXPECT_EQ(id, 5u);
  EXPECT_EQ(position, 0);
  EXPECT_FALSE(parser.parse_back(text, position, id, token, index));
  EXPECT_TRUE(token.empty());
  position = 1000; // past the end: read from the last character
  ASSERT_TRUE(parser.parse_back(text, position, id, token, index));
  EXPECT_EQ(token, "verden");
}

TEST(FindWord, ComparesTheLowerCasedWordWithTheEntriesAsWritten)
{
  const Tminidict index = voiceIndex();
  EXPECT_EQ(FindWord(index, "HEJ"), 5u);
  EXPECT_EQ(FindWord(index, "ja"), 0u) << "an entry in capitals is never found";
  EXPECT_EQ(FindWord(index, "JA"), 0u);
  EXPECT_EQ(FindWord(index, "?"), 2u);
  EXPECT_EQ(FindWord(index, ";"), 1u);
  // One digit anywhere makes a1b a number, but a closing period rules out 12.
  EXPECT_TRUE(IsNumberToken("a1b"));
  EXPECT_FALSE(IsNumberToken("12."));
  EXPECT_EQ(IndexOfWord("42", index), 3u);
}
