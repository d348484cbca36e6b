/*
 * Converts kana readings with the real Anthy engine: a reading is brought into the engine's form,
 * cut into clauses and looked up for candidates. Text goes in and out in code page 932 and is
 * compared as UTF-8.
 */
#include "platform/ime/AnthyEngine.h"

#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
std::string utf8(const AnsiString& bytes)
{
  return lumivox::ansiToUtf8(bytes, 932);
}
} // namespace

// Runs only where Anthy and its dictionary are installed.
TEST(AnthyEngine, ConvertsAReadingIntoClausesWithDictionaryCandidates)
{
  const auto engine = lumivox::ime::makeAnthyEngine();
  if (!engine)
    GTEST_SKIP() << "Anthy is not installed";
  const auto reading = engine->readingOf(lumivox::utf8ToAnsi("わたしのなまえはなかのです", 932));
  ASSERT_TRUE(reading);
  const auto bounds = engine->segment(*reading);
  // The offsets include both ends, so three of them mean two clauses.
  ASSERT_GE(bounds.size(), 3u) << "more than one clause";
  EXPECT_EQ(bounds.front(), 0u);
  EXPECT_EQ(bounds.back(), reading->size());
  for (std::size_t b : bounds)
    EXPECT_TRUE(engine->isBoundary(*reading, b)) << b;

  std::vector<std::string> words;
  for (const AnsiString& w :
       engine->candidates(*engine->readingOf(lumivox::utf8ToAnsi("かんじ", 932))))
    words.push_back(utf8(w));
  EXPECT_NE(std::find(words.begin(), words.end(), "漢字"), words.end());
  // The plain reading must stay on offer beside the dictionary's words.
  EXPECT_NE(std::find(words.begin(), words.end(), "かんじ"), words.end());
}
