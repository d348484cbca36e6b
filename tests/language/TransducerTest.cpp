/*
 * Checks the keys that TTransducerBroker derives from words. A key is made character by character
 * and is as long as its word, and the generator chosen for the broker decides which letters share
 * a key character. The expected keys are checked both through a broker and through the free
 * functions keyneutral, keyt9 and keyt9tk, so the two routes cannot drift apart.
 */
#include "language/Transducer.h"

#include <gtest/gtest.h>

TEST(TTransducerBroker, KeysFollowTheGroupsOfEachGenerator)
{
  struct Case {
    const char* what;
    AnsiString word, neutral, t9, t9tk;
  };
  // A group is written as its first letter. For t9 the tested edges are a and e, f and j, k and o,
  // p and t, u and y, with z giving \xE5, so "Hej" becomes f, a, f. For t9tk the letters up to m
  // give a and those from n on give n.
  const Case cases[] = {
      {"Hej", "Hej", "hej", "faf", "aaa"},
      {"\xC6r\xF8", "\xC6r\xF8", "\xE6r\xF8", "\xE5p\xE5", "nnn"},
      {"hyphen kept", "e-mail", "e-mail", "a-kafk", "a-aaaa"},
      {"digits and é copied", "3d\xE9", "3d\xE9", "3a\xE9", "3a\xE9"},
      {"group edges", "aeFjkOptuyZ", "aefjkoptuyz", "aaffkkppuu\xE5", "aaaaannnnnn"},
      {"Swedish letters", "\xC4\xD6\xE4\xF6", "\xE4\xF6\xE4\xF6", "\xE5\xE5\xE5\xE5", "nnnn"},
      {"m and n split the two groups", "mn", "mn", "kk", "an"},
      {"empty word", "", "", "", ""},
  };
  const TTransducerBroker neutral(mgNEUTRAL), t9(mgT9), t9tk(mgT9tk);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(neutral.Transduce(c.word), c.neutral);
    EXPECT_EQ(t9.Transduce(c.word), c.t9);
    EXPECT_EQ(t9tk.Transduce(c.word), c.t9tk);
    EXPECT_EQ(keyneutral(c.word), c.neutral);
    EXPECT_EQ(keyt9(c.word), c.t9);
    EXPECT_EQ(keyt9tk(c.word), c.t9tk);
  }
}

TEST(TTransducerBroker, EveryKeyIsAsLongAsItsWord)
{
  AnsiString all;
  // Starts at 1 and so leaves out only NUL; the other 255 byte values go through, letters or not.
  for (int v = 1; v < 256; ++v)
    all += static_cast<char>(v);
  for (Tkeygenerators k : {mgNEUTRAL, mgT9, mgT9tk}) {
    SCOPED_TRACE(static_cast<int>(k));
    EXPECT_EQ(TTransducerBroker(k).Transduce(all).size(), all.size());
  }
}

TEST(TTransducerBroker, ALaterBrokerUsesItsOwnGeneratorNotTheFirstOnesOfTheRun)
{
  // The three exist side by side because a transducer shared without regard to its generator would
  // only show once a second broker is made.
  const TTransducerBroker first(mgNEUTRAL);
  const TTransducerBroker second(mgT9);
  const TTransducerBroker third(mgT9tk);
  EXPECT_EQ(first.Transduce("Hej"), "hej");
  EXPECT_EQ(second.Transduce("Hej"), "faf");
  EXPECT_EQ(third.Transduce("Hej"), "aaa");
  // Brokers of one generator share its transducer.
  EXPECT_EQ(TTransducerBroker::picktransducer(mgT9), TTransducerBroker::picktransducer(mgT9));
  EXPECT_NE(TTransducerBroker::picktransducer(mgT9), TTransducerBroker::picktransducer(mgNEUTRAL));
}
