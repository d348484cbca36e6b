/*
 * Feeds binary images, built by hand or by the model writers, to T2gstaticmarkov and
 * T3gstaticmarkov and checks what their lookups return. An image holds a branch count, a leaf
 * count, the branches, and then one leaf array into which a branch points by its first leaf and
 * its number of leaves. Ranked fills mdict and its ranks before a table is loaded. A damaged image
 * must give an empty table and one logged line, an absent one an empty table and no log.
 */
#include "language/StaticMarkov2g.h"
#include "language/StaticMarkov3g.h"

#include "ModelFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using lumivox::putI32;
using lumivox::putU16;
using lumivox::putU32;
using lumivox::test::FreshDictionary;
using lumivox::test::LogRecorder;
using lumivox::test::WordCounts;
using lumivox::test::wordsAndCounts;

// Words 0..7; ranks are made as the word predictor's load makes them.
const char* const kWords = "8 nul en to tre fire fem seks syv";

// Keeps the eight words and their ranks in mdict for one test. Teardown runs in reverse: the
// destructor body frees the ranks, and only then does the destructor of m_dict clear the words.
class Ranked {
public:
  // The member is initialised before the body runs, so makerank sees the eight words and not an
  // empty dictionary.
  Ranked() : m_dict(kWords) { mdict.makerank(); }
  ~Ranked() { mdict.freerank(); }

private:
  FreshDictionary m_dict;
};

// Writes its arguments unsorted and unchecked, so that tests can make images the writers would
// not. A branch is three 32-bit numbers: word id, number of leaves, first leaf. A leaf takes 8
// bytes, so one branch with three leaves gives 8 + 12 + 24 = 44 bytes.
std::string bigram(std::vector<std::array<std::uint32_t, 3>> branches,
                   std::vector<std::pair<std::uint32_t, std::uint16_t>> leaves)
{
  std::string out;
  putI32(out, static_cast<std::int32_t>(branches.size()));
  putI32(out, static_cast<std::int32_t>(leaves.size()));
  for (auto& b : branches)
    for (auto v : b)
      putU32(out, v);
  for (auto& [id, n] : leaves) {
    putU32(out, id);
    putU16(out, n);
    // A filler other than zero would spoil the count if the reader took the last four bytes as one
    // number.
    putU16(out, 0xBEEF); // unused
  }
  return out;
}

TEST(T2gstaticmarkov, ABranchFindsItsLeavesInKeyOrderWhateverTheFileOrder)
{
  Ranked dict;
  T2gstaticmarkov table;
  // Branch: word 5 ("fem"), 3 leaves from 0: to (2), en (1), tre (3).
  table.Input(bigram({{5, 3, 0}}, {{2, 7}, {1, 9}, {3, 1}}));
  const Tstaticbranch* b = table.findatom("fem");
  ASSERT_NE(b, nullptr);
  // The file lists ids 2, 1, 3; by key the words run en, to, tre, and the counts move along with
  // their ids.
  EXPECT_EQ(wordsAndCounts(table.leavesof(*b)), (WordCounts{{"en", 9}, {"to", 7}, {"tre", 1}}));
  EXPECT_EQ(table.findatom("seks"), nullptr);
  // Unlike "seks", this word is not in the dictionary at all, and the stored "fem" at its start
  // must not count as a match.
  EXPECT_EQ(table.findatom("femten"), nullptr);
}

TEST(T2gstaticmarkov, TheWriterPutsBranchesInWordOrder)
{
  Ranked dict;
  T2gstaticmarkov table;
  const lumivox::test::Words words(mdict.words);
  table.Input(lumivox::bigramFactoryBytes(
      words, {{7, {{1, 70000}}}, {0, {{2, 1}}}, {3, {{4, 2}, {1, 3}}}}));
  // The branches are handed over as 7, 0, 3 and come out as 0, 7, 3, since nul < syv < tre as
  // text. Id order would have put tre (3) before syv (7).
  ASSERT_EQ(table.numbranches, 3);
  EXPECT_EQ(mdict.getword(table.branches[0].id), "nul");
  EXPECT_EQ(mdict.getword(table.branches[1].id), "syv");
  EXPECT_EQ(mdict.getword(table.branches[2].id), "tre");
  // The count 70000 does not fit the 16 bits of a leaf and comes back as the largest value that
  // does.
  EXPECT_EQ(wordsAndCounts(table.leavesof(*table.findatom("syv"))), (WordCounts{{"en", 65535}}));
  EXPECT_EQ(wordsAndCounts(table.leavesof(*table.findatom("tre"))),
            (WordCounts{{"en", 3}, {"fire", 2}}));
}

struct Damage {
  const char* what;
  // Some cases capture an image in the test function by reference, so it has to outlive the list
  // of cases.
  std::function<std::string()> bytes;
};

// Gives each image a new dictionary and asks for a load result of 0 and exactly one logged line.
// The callers return the sum of the table's sizes, so 0 stands for a table that kept nothing.
void expectRejected(const std::vector<Damage>& cases,
                    const std::function<std::int32_t(std::string_view)>& load)
{
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    Ranked dict;
    // Starts after the dictionary is filled, so that only lines logged by the load itself are
    // counted.
    LogRecorder log;
    EXPECT_EQ(load(c.bytes()), 0);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(T2gstaticmarkov, ADamagedFileGivesAnEmptyTableAndALoggedError)
{
  // Word 1 owns leaves 0 and 1, word 2 owns leaf 2. The image is 8 + 24 + 24 = 56 bytes long, so a
  // cut at 20 leaves the first branch whole and the second one missing.
  const std::string good = bigram({{1, 2, 0}, {2, 1, 2}}, {{3, 1}, {4, 1}, {5, 1}});
  std::vector<Damage> cases = {
      {"shorter than its counts", [] { return std::string("\x01\x00\x00", 3); }},
      {"cut inside the leaves", [&] { return good.substr(0, good.size() - 1); }},
      {"cut inside the branches", [&] { return good.substr(0, 20); }},
      {"negative branch count",
       [] {
         std::string s;
         putI32(s, -1);
         putI32(s, 0);
         return s;
       }},
      {"negative leaf count",
       [] {
         std::string s;
         putI32(s, 0);
         putI32(s, -4);
         return s;
       }},
      {"counts far beyond the file",
       [] {
         std::string s;
         // With 12 bytes to a branch, this count needs more bytes than 32 bits can express, so a
         // size worked out in 32 bits could wrap and look small enough.
         putI32(s, 0x7FFFFFFF);
         putI32(s, 0x7FFFFFFF);
         return s;
       }},
      {"leaves outside the leaf array",
       [] {
         // The branch asks for leaves 2 and 3, but the last of the three leaves has index 2.
         return bigram({{1, 2, 2}}, {{3, 1}, {4, 1}, {5, 1}});
       }},
      {"a leaf range that wraps",
       [] {
         // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass as an end within the single
         // leaf.
         return bigram({{1, 2, 0xFFFFFFFF}}, {{3, 1}});
       }},
      {"a context id the word list lacks",
       [] {
         // The ids run from 0 to 7, so 8 is the first one outside.
         return bigram({{8, 1, 0}}, {{3, 1}});
       }},
      {"a leaf id the word list lacks",
       [] {
         return bigram({{1, 1, 0}}, {{99, 1}});
       }},
      {"branches out of order",
       [] {
         // "to" stands before "en" here. The binary table refuses such a file, whereas the text
         // form of T2gmarkov sorts it.
         return bigram({{2, 1, 0}, {1, 1, 1}}, {{3, 1}, {4, 1}});
       }},
  };
  expectRejected(cases, [](std::string_view bytes) {
    T2gstaticmarkov table;
    table.Input(bytes);
    return table.numbranches + table.numleaves + static_cast<std::int32_t>(table.branches.size());
  });
}

TEST(T2gstaticmarkov, NoFileIsAnEmptyTableWithoutComplaint)
{
  Ranked dict;
  LogRecorder log;
  T2gstaticmarkov table;
  table.Input("");
  EXPECT_EQ(table.findatom("en"), nullptr);
  EXPECT_TRUE(log.lines.empty());
}

// A branch takes 12 bytes: two 16-bit word ids, a 16-bit number of leaves, 16 unused bits and the
// 32-bit first leaf, with the argument in the same order. A leaf takes 4 bytes, a 16-bit id and a
// 16-bit count. The casts keep only the low 16 bits of the first three numbers.
std::string trigram(std::vector<std::array<std::uint32_t, 4>> branches,
                    std::vector<std::pair<std::uint16_t, std::uint16_t>> leaves)
{
  std::string out;
  putI32(out, static_cast<std::int32_t>(branches.size()));
  putI32(out, static_cast<std::int32_t>(leaves.size()));
  for (auto& b : branches) {
    putU16(out, static_cast<std::uint16_t>(b[0]));
    putU16(out, static_cast<std::uint16_t>(b[1]));
    putU16(out, static_cast<std::uint16_t>(b[2]));
    putU16(out, 0xFFFF); // unused
    putU32(out, b[3]);
  }
  for (auto& [id, n] : leaves) {
    putU16(out, id);
    putU16(out, n);
  }
  return out;
}

TEST(T3gstaticmarkov, ABranchCoversItsLeafCountFromItsFirstLeaf)
{
  Ranked dict;
  T3gstaticmarkov table;
  // Leaves 0 to 6 are filler that the branch does not cover. Its range ends at 7 + 2 = 9, exactly
  // the length of the array, so the test also covers the upper limit.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> leaves(9, {0, 1});
  leaves[7] = {6, 4};                           // seks
  leaves[8] = {1, 2};                           // en
  table.Input(trigram({{2, 3, 2, 7}}, leaves)); // "to tre"
  const Tstaticbranch3* b = table.findatom("to", "tre");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(wordsAndCounts(table.leavesof(*b)), (WordCounts{{"en", 2}, {"seks", 4}}));
  EXPECT_EQ(table.findatom("to", "fire"), nullptr);
  EXPECT_EQ(table.findatom("tre", "to"), nullptr);
}

TEST(T3gstaticmarkov, ADamagedFileGivesAnEmptyTableAndALoggedError)
{
  // The image is 8 + 12 + 4 = 24 bytes long; taking 2 away leaves the last leaf with an id but no
  // count.
  const std::string good = trigram({{1, 2, 1, 0}}, {{3, 1}});
  std::vector<Damage> cases = {
      {"cut inside the leaves", [&] { return good.substr(0, good.size() - 2); }},
      {"negative count",
       [] {
         std::string s;
         putI32(s, -3);
         putI32(s, 0);
         return s;
       }},
      {"counts far beyond the file",
       [] {
         std::string s;
         putI32(s, 1000000);
         putI32(s, 1);
         return s;
       }},
      {"leaves outside the leaf array",
       [] {
         return trigram({{1, 2, 2, 0}}, {{3, 1}});
       }},
      {"a context id the word list lacks",
       [] {
         return trigram({{1, 9, 1, 0}}, {{3, 1}});
       }},
      {"a leaf id the word list lacks",
       [] {
         return trigram({{1, 2, 1, 0}}, {{8, 1}});
       }},
      {"branches out of order",
       [] {
         return trigram({{2, 1, 1, 0}, {1, 2, 1, 0}}, {{3, 1}});
       }},
  };
  expectRejected(cases, [](std::string_view bytes) {
    T3gstaticmarkov table;
    table.Input(bytes);
    return table.numbranches + table.numleaves + static_cast<std::int32_t>(table.leaves.size());
  });
}

TEST(T3gstaticmarkov, TheWriterOrdersPairsByTheirJoinedText)
{
  Ranked dict;
  const lumivox::test::Words words(mdict.words);
  T3gstaticmarkov table;
  table.Input(
      lumivox::trigramFactoryBytes(words, {{3, 1, {{2, 5}}}, {1, 7, {{4, 1}}}, {1, 3, {{5, 2}}}}));
  // The pairs are handed over as "tre en", "en syv", "en tre". A load rejects branches out of
  // order, so three branches here mean that the writer has sorted them.
  ASSERT_EQ(table.numbranches, 3);
  EXPECT_NE(table.findatom("en", "syv"), nullptr);
  EXPECT_NE(table.findatom("en", "tre"), nullptr);
  EXPECT_NE(table.findatom("tre", "en"), nullptr);
  // The id 70000 is neither among the eight words nor within the 16 bits of a word id in a pair;
  // the writer throws instead of cutting it short.
  EXPECT_THROW(lumivox::trigramFactoryBytes(words, {{1, 70000, {}}}), std::invalid_argument);
}

} // namespace
