/*
 * Exercises T2gmarkov, which keeps the counts of the words that follow a context word. addbigram
 * trains a table in memory, Output writes it as text, Input reads such text, and findatom looks up
 * a context by its word. Ids resolve through the process-wide mdict, so a table can only be read
 * while the dictionary it was filled with is still in place.
 */
#include "language/Markov2g.h"

#include "ModelFolder.h"
#include "language/BigWordPred.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::FreshDictionary;
using lumivox::test::WordCounts;
using lumivox::test::wordsAndCounts;

// Keeps the table's own order, so one comparison checks both which contexts are present and how
// they are sorted.
std::vector<AnsiString> contexts(const T2gmarkov& t)
{
  std::vector<AnsiString> out;
  for (const auto& a : t.atoms)
    out.push_back(a.getkey());
  return out;
}

TEST(T2gmarkov, AnEmptyTableSavesAsZeroAndReadsBackEmpty)
{
  FreshDictionary dict;
  T2gmarkov table;
  EXPECT_EQ(table.Output(), "0\r\n");
  T2gmarkov back;
  back.Input(table.Output());
  EXPECT_TRUE(back.atoms.empty());
}

TEST(T2gmarkov, TrainedPairsSaveInTextOrderAndReadBack)
{
  FreshDictionary dict;
  T2gmarkov table;
  addbigram(table, "jeg", "er", 1);
  addbigram(table, "du", "er", 1);
  addbigram(table, "jeg", "er", 1);
  addbigram(table, "jeg", "har", 1);
  // The table's ids mean nothing once the dictionary is emptied: its text first.
  const AnsiString saved = table.Output();
  EXPECT_EQ(saved, "2\r\ndu 1 er 1 -1\r\njeg 2 er 2 har 1 -1\r\n");

  // The constructor clears mdict, so back has to rebuild its ids from the words in the saved text
  // alone.
  FreshDictionary again;
  T2gmarkov back;
  back.Input(saved);
  EXPECT_EQ(contexts(back), (std::vector<AnsiString>{"du", "jeg"}));
  ASSERT_NE(back.findatom("jeg"), nullptr);
  EXPECT_EQ(wordsAndCounts(back.findatom("jeg")->leaves), (WordCounts{{"er", 2}, {"har", 1}}));
  EXPECT_EQ(back.findatom("hun"), nullptr);
}

TEST(T2gmarkov, UnknownWordsGetNewIdsAfterTheShippedOnesContextFirst)
{
  FreshDictionary dict("2 a b");
  T2gmarkov table;
  table.Input("2\r\nkat 1 mus 3 -1\r\nmus 1 ost 1 -1\r\n");
  // The ids reveal the reading order: kat is added as a context before its leaf mus. When mus
  // returns as the second context it keeps its id, so only ost is new there.
  EXPECT_EQ(mdict.words, (std::vector<AnsiString>{"a", "b", "kat", "mus", "ost"}));
}

TEST(T2gmarkov, ADamagedFileKeepsTheEntriesBeforeTheDamage)
{
  struct Case {
    const char* what;
    const char* text;
    std::vector<AnsiString> contexts;
  };
  // Two kinds of damage act differently. An announced 0 or an unusable count drops its entry and
  // ends the reading, so c is lost too. A list that breaks off keeps the leaves it had, as b keeps
  // y, and an entry that announces a leaf but lists none is skipped while reading goes on to the
  // next.
  const Case cases[] = {
      {"ends after a context word", "3\r\na 1 x 1 -1\r\nb 1 y 1 -1\r\nc", {"a", "b"}},
      {"an entry announces 0 leaves", "2\r\na 1 x 1 -1\r\nb 0 -1\r\nc 1 z 1 -1\r\n", {"a"}},
      {"a count above 65535", "2\r\na 1 x 1 -1\r\nb 1 y 65536 -1\r\nc 1 z 1 -1\r\n", {"a"}},
      {"a word instead of a count", "2\r\na 1 x 1 -1\r\nb y 1 -1\r\n", {"a"}},
      {"ends inside a leaf list", "2\r\na 1 x 1 -1\r\nb 2 y 4 z", {"a", "b"}},
      {"a list without leaves is dropped", "2\r\na 1 -1\r\nb 1 y 1 -1\r\n", {"b"}},
      {"no number of entries", "a 1 x 1 -1\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDictionary dict;
    T2gmarkov table;
    table.Input(c.text);
    EXPECT_EQ(contexts(table), c.contexts);
    for (const auto& a : table.atoms)
      EXPECT_FALSE(a.leaves.empty());
  }
}

TEST(T2gmarkov, AFileOutOfOrderIsPutInOrderSoItsEntriesAreFound)
{
  FreshDictionary dict;
  T2gmarkov table;
  table.Input("3\r\nsol 1 op 1 -1\r\nbil 1 k\xF8r 2 -1\r\nhus 1 brand 1 -1\r\n");
  EXPECT_EQ(contexts(table), (std::vector<AnsiString>{"bil", "hus", "sol"}));
  EXPECT_NE(table.findatom("bil"), nullptr);
}

TEST(T2gmarkov, CountsStopAtTheLargest16BitValue)
{
  FreshDictionary dict;
  T2gmarkov table;
  // 65534 + 1 reaches 65535, the largest 16-bit value; the second 1 then changes nothing instead
  // of wrapping the count to 0.
  addbigram(table, "a", "b", 65534);
  addbigram(table, "a", "b", 1);
  addbigram(table, "a", "b", 1);
  EXPECT_EQ(table.findatom("a")->leaves[0].freq, 65535);
  EXPECT_EQ(table.Output(), "1\r\na 1 b 65535 -1\r\n");
}

} // namespace
