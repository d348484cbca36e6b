/*
 * Pins down how T1gmarkov turns text into leaves and leaves back into text. Output and Inputuser
 * form a round trip over words spelled out in full, while Input reads pairs of an id and a count,
 * where the id is a place in the dictionary's word list. Leaves carry ids only, so a
 * FreshDictionary has to exist before the table is filled, and wordsAndCounts turns the ids back
 * into words through the same process-wide mdict.
 */
#include "language/Markov1g.h"

#include "ModelFolder.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::FreshDictionary;
using lumivox::test::LogRecorder;
using lumivox::test::WordCounts;
using lumivox::test::wordsAndCounts;

TEST(T1gmarkov, SavesInKeyOrderAndReadsItsOwnFileBack)
{
  FreshDictionary dict;
  T1gmarkov table;
  EXPECT_EQ(table.Output(), "-1\r\n");
  for (int i = 0; i < 12; ++i)
    ++table.getleaf("og").freq;
  table.getleaf("hun").freq = 3;
  EXPECT_EQ(table.Output(), "2 hun 3 og 12 -1\r\n");

  T1gmarkov back;
  back.Inputuser(table.Output());
  EXPECT_EQ(wordsAndCounts(back.leaves), (WordCounts{{"hun", 3}, {"og", 12}}));
  T1gmarkov empty;
  empty.Inputuser("-1\r\n");
  EXPECT_TRUE(empty.leaves.empty());
}

TEST(T1gmarkov, AWordOfOtherCaseIsAnotherLeafAndTheLaterStandsFirst)
{
  FreshDictionary dict;
  T1gmarkov table;
  table.getleaf("Hus").freq = 1;
  table.getleaf("hus").freq = 2;
  table.getleaf("Hus").freq += 5; // found again, not added
  // Both words have the key "hus", so the key cannot separate them and the one added later goes in
  // front. Hus ends at 1 + 5 = 6, which shows that the third getleaf returned the existing leaf.
  EXPECT_EQ(wordsAndCounts(table.leaves), (WordCounts{{"hus", 2}, {"Hus", 6}}));
}

TEST(T1gmarkov, TheUserFileRunsToItsClosingMinusOne)
{
  struct Case {
    const char* what;
    const char* text;
    WordCounts leaves;
  };
  // The leading number does not bound the list: with 1 announced, "nej 2" is still read. A count
  // that is missing or does not parse ends the reading, and the leaves before it stay.
  const Case cases[] = {
      {"announces 3, lists 2", "3 ja 4 nej 2 -1", {{"ja", 4}, {"nej", 2}}},
      {"announces 1, lists 2", "1 ja 4 nej 2 -1", {{"ja", 4}, {"nej", 2}}},
      {"ends inside the list", "2 ja 4 nej", {{"ja", 4}}},
      {"a word where a count belongs", "2 ja nej 2 -1", {}},
      {"a count beyond 32 bits", "1 ja 4294967296 -1", {}},
      {"no file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDictionary dict;
    T1gmarkov table;
    table.Inputuser(c.text);
    EXPECT_EQ(wordsAndCounts(table.leaves), c.leaves);
  }
}

TEST(T1gmarkov, TheFactoryFileIsSortedByKeyAndDamageLeavesItEmptyWithALoggedError)
{
  struct Case {
    const char* what;
    const char* text;
    WordCounts leaves;
    bool logged;
  };
  // Words: 0 sol, 1 abe, 2 hus, 3 bil, 4 dag.
  const Case cases[] = {
      {"two pairs", "2 4 10 1 20 -1", {{"abe", 20}, {"dag", 10}}, false},
      {"no table", "-1", {}, false},
      {"no file", "", {}, false},
      {"announces no entries", "0 -1", {}, true},
      {"a negative count", "-5 1 1 -1", {}, true},
      {"not a number", "many", {}, true},
      {"an id the word list lacks", "1 5 10 -1", {}, true},
      {"a negative id", "1 -2 10 -1", {}, true},
      {"no closing -1", "2 4 10 1 20", {}, true},
      {"a pair cut short", "2 4 10 1", {}, true},
      {"more pairs than announced", "1 4 10 1 20 -1", {{"dag", 10}}, true},
      {"fewer pairs than announced", "3 4 10 -1", {{"dag", 10}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In "2 4 10 1 20 -1" the pair 4 10 means dag with count 10 and 1 20 means abe with count 20;
    // sorting by key then puts abe first. Id 5 is the first one outside these five words.
    FreshDictionary dict("5 sol abe hus bil dag");
    LogRecorder log;
    T1gmarkov table;
    table.Input(c.text);
    EXPECT_EQ(wordsAndCounts(table.leaves), c.leaves);
    // A wrong number of pairs is logged but does not empty the table: "1 4 10 1 20 -1" keeps dag
    // 10, the one pair it announced.
    EXPECT_EQ(!log.lines.empty(), c.logged);
  }
}

} // namespace
