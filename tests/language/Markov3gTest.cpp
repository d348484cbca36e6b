/*
 * Exercises T3gmarkov, whose contexts are pairs of words. Entries sort by the two keys joined with
 * a blank, while findatom takes the words separately and matches both in full and in order. Output
 * and Input carry a table through text, with the words resolved in the process-wide mdict.
 */
#include "language/Markov3g.h"

#include "ModelFolder.h"
#include "language/BigWordPred.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::FreshDictionary;
using lumivox::test::WordCounts;
using lumivox::test::wordsAndCounts;

std::vector<AnsiString> contexts(const T3gmarkov& t)
{
  std::vector<AnsiString> out;
  for (const auto& a : t.atoms)
    out.push_back(a.getkey());
  return out;
}

TEST(T3gmarkov, PairsAreOrderedByTheirJoinedText)
{
  FreshDictionary dict;
  T3gmarkov table;
  addtrigram(table, "jeg", "erstatter", "den", 1);
  addtrigram(table, "jeg", "er", "her", 1);
  addtrigram(table, "je", "zz", "x", 1); // "je zz" < "jeg er": the blank is below every letter
  EXPECT_EQ(contexts(table), (std::vector<AnsiString>{"je zz", "jeg er", "jeg erstatter"}));
  ASSERT_NE(table.findatom("jeg", "er"), nullptr);
  EXPECT_EQ(wordsAndCounts(table.findatom("jeg", "er")->leaves), (WordCounts{{"her", 1}}));
  // "jeg e" begins both "jeg er" and "jeg erstatter", but a prefix of a stored pair is no match.
  EXPECT_EQ(table.findatom("jeg", "e"), nullptr);
  EXPECT_EQ(table.findatom("er", "jeg"), nullptr);
}

TEST(T3gmarkov, SavesAndReadsBackWithEmptyEntriesAccepted)
{
  FreshDictionary dict;
  T3gmarkov table;
  EXPECT_EQ(table.Output(), "0\r\n");
  addtrigram(table, "the", "cat", "sat", 2);
  // getatom creates the missing pair. Unlike in T2gmarkov, an entry that announces 0 leaves
  // survives being read back.
  table.getatom("a", "b"); // an entry without leaves
  const AnsiString text = table.Output();
  EXPECT_EQ(text, "2\r\na b 0 -1\r\nthe cat 1 sat 2 -1\r\n");
  FreshDictionary again;
  T3gmarkov back;
  back.Input(text);
  EXPECT_EQ(back.Output(), text);
}

TEST(T3gmarkov, ADamagedFileKeepsTheEntriesBeforeTheDamage)
{
  struct Case {
    const char* what;
    const char* text;
    std::vector<AnsiString> contexts;
  };
  // A count that is too large comes after the pair and its number of leaves, so "c d" is already
  // accepted and stays; when the number of leaves itself is unreadable, the pair is dropped.
  const Case cases[] = {
      {"ends after the first word of a pair", "2\r\na b 1 x 1 -1\r\nc", {"a b"}},
      {"ends after the pair", "2\r\na b 1 x 1 -1\r\nc d", {"a b"}},
      {"a count above 65535", "2\r\na b 1 x 1 -1\r\nc d 1 y 70000 -1\r\n", {"a b", "c d"}},
      {"a word instead of the number of leaves", "2\r\na b 1 x 1 -1\r\nc d y 1 -1\r\n", {"a b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDictionary dict;
    T3gmarkov table;
    table.Input(c.text);
    EXPECT_EQ(contexts(table), c.contexts);
  }
}

} // namespace
