/*
 * Tests mdict, the process-wide dictionary that gives words their ids and keys. Input fills it
 * from a count and a word list, findoradd appends words after those, and makerank numbers the ids
 * by key order until freerank drops the ranks. clear empties the dictionary and forgets the broker
 * too, so a broker must be set again after it for keys to follow a generator.
 */
#include "language/mdict.h"

#include "ModelFolder.h"
#include "language/Transducer.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::Words;

// mdict is process-wide: every test starts from an empty one with a broker.
class Tmdict : public ::testing::Test {
protected:
  // The order matters: clear forgets the broker, so setting it first would leave the dictionary
  // without one.
  void SetUp() override
  {
    mdict.clear();
    mdict.settransducerbroker(&broker);
  }
  // The broker is a member of the fixture, so mdict has to let go of its pointer before the
  // fixture is destroyed.
  void TearDown() override { mdict.clear(); }
  TTransducerBroker broker{mgNEUTRAL};
};

// The leading colons select the dictionary's class; the bare name would mean the fixture in this
// namespace.
Words wordsOf(const ::Tmdict& d)
{
  return d.words;
}

TEST_F(Tmdict, TheCountAtTheHeadOnlyHintsAndZeroOrNoNumberGivesNothing)
{
  struct Case {
    const char* what;
    const char* text;
    Words words;
  };
  // A usable count does not limit the list: 3 followed by five words gives five. A head of 0, or
  // one that is no number, gives an empty dictionary even though words follow.
  const Case cases[] = {
      {"fewer announced than listed",
       "3\r\nen\r\nto\r\ntre\r\nfire\r\nfem\r\n",
       {"en", "to", "tre", "fire", "fem"}},
      {"more announced than listed", "2", {}},
      {"zero announced", "0 en to", {}},
      {"no number", "en to", {}},
      {"empty file", "", {}},
      {"any whitespace between words", "2 en\tto\n\ntre", {"en", "to", "tre"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mdict.clear();
    mdict.settransducerbroker(&broker);
    mdict.Input(c.text);
    EXPECT_EQ(wordsOf(mdict), c.words);
    EXPECT_EQ(mdict.count, c.words.size());
    EXPECT_EQ(mdict.keys.size(), c.words.size());
  }
}

TEST_F(Tmdict, AWordListedTwiceKeepsBothIdsAndLooksUpTheLaterOne)
{
  mdict.Input("5 a hus b c hus");
  // "hus" holds ids 1 and 4. Looking up the word gives 4, while id 1 still yields its text, so ids
  // stored earlier stay valid.
  EXPECT_EQ(mdict.findoradd("hus"), 4u);
  EXPECT_EQ(mdict.getword(1), "hus");
  EXPECT_EQ(mdict.count, 5u);
}

TEST_F(Tmdict, NewWordsGetTheNextIdOnceAndTransduceAddsNothing)
{
  mdict.Input("2 a b");
  EXPECT_EQ(mdict.transduce("Ny"), "ny");
  EXPECT_FALSE(mdict.exists("Ny"));
  EXPECT_EQ(mdict.findoradd("Ny"), 2u);
  EXPECT_EQ(mdict.findoradd("Ny"), 2u);
  EXPECT_EQ(mdict.getkey(2), "ny");
  mdict.clear();
  EXPECT_EQ(mdict.count, 0u);
  mdict.settransducerbroker(&broker);
  // Ids start again at 0 after clear, so ids kept from before it must not be used any more.
  EXPECT_EQ(mdict.findoradd("b"), 0u);
}

TEST_F(Tmdict, CaseMakesTwoWordsWithOneKey)
{
  // Which of the two gets id 0 is open, as the order in which the arguments are evaluated is not
  // fixed; the next check holds either way.
  EXPECT_NE(mdict.findoradd("Hus"), mdict.findoradd("hus"));
  EXPECT_EQ(mdict.getkey(0), mdict.getkey(1));
}

TEST_F(Tmdict, RanksFollowKeyOrderAndExistOnlyUntilFreed)
{
  mdict.Input("4 sol Bil \xE6g abe"); // æ (0xE6) sorts after the ASCII letters
  mdict.makerank();
  ASSERT_TRUE(mdict.hasrank());
  EXPECT_EQ(mdict.rank(3), 0); // abe
  EXPECT_EQ(mdict.rank(1), 1); // bil
  EXPECT_EQ(mdict.rank(0), 2); // sol
  EXPECT_EQ(mdict.rank(2), 3); // æg
  mdict.freerank();
  EXPECT_FALSE(mdict.hasrank());
}

TEST_F(Tmdict, WithoutABrokerKeysAreTheLowerCasedWordAndTheMisuseIsLogged)
{
  lumivox::test::LogRecorder log;
  // Takes away the broker that SetUp installed.
  mdict.clear();
  EXPECT_EQ(mdict.transduce("HUS"), "hus");
  EXPECT_EQ(mdict.findoradd("HUS"), 0u);
  EXPECT_TRUE(log.contains("Tmdict::transduce"));
}

TEST_F(Tmdict, AnIdOutsideTheDictionaryGivesAnEmptyCopy)
{
  mdict.Input("1 a");
  EXPECT_EQ(mdict.getword(7), "");
  // With one word in the dictionary, id 1 is the first one outside.
  EXPECT_EQ(mdict.getkey(1), "");
}

TEST_F(Tmdict, EveryIdIsFoundByItsWordAsTheTableGrows)
{
  // Past many growths of the id table, from the file and from words added later.
  AnsiString text = "3000";
  for (int i = 0; i < 3000; ++i)
    text += " w" + std::to_string(i);
  text += " w7"; // listed twice: the later id is the one looked up
  mdict.Input(text);
  // The file gave 3001 words the ids 0 to 3000, because w7 was listed twice. Hence w3000 gets id
  // 3001, later words are shifted by one as well, and the total ends at 3001 + 3000 = 6001.
  for (int i = 3000; i < 6000; ++i)
    EXPECT_EQ(mdict.findoradd("w" + std::to_string(i)), static_cast<std::uint32_t>(i + 1));
  for (int i = 0; i < 6000; ++i) {
    const AnsiString word = "w" + std::to_string(i);
    const std::uint32_t id = i == 7 ? 3000u : static_cast<std::uint32_t>(i < 3000 ? i : i + 1);
    ASSERT_TRUE(mdict.exists(word)) << word;
    ASSERT_EQ(mdict.findoradd(word), id) << word;
    ASSERT_EQ(mdict.getword(id), word);
  }
  EXPECT_FALSE(mdict.exists("w6000"));
  EXPECT_FALSE(mdict.exists("W1"));
  EXPECT_EQ(mdict.count, 6001u);
}

} // namespace
