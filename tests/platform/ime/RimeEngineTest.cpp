/*
 * Checks the Rime engine on one input, the pinyin nihao: it must stay one clause, offer the whole
 * word first and the typed letters last.
 */
#include "platform/ime/RimeEngine.h"

#include "TempDir.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>

// Runs only where Rime and its pinyin schema are installed.
TEST(RimeEngine, OffersWordsForTheWholePinyinAndThePinyinItself)
{
  lumivox::test::TempDir dir;
  const auto engine = lumivox::ime::makeRimeEngine(dir.path().string());
  if (!engine)
    GTEST_SKIP() << "Rime is not installed";
  EXPECT_EQ(engine->segment("nihao"), (std::vector<std::size_t>{0, 5}));
  std::vector<std::string> words;
  // Candidates come as code page 936 bytes, so they become UTF-8 before they meet the literals
  // below.
  for (const AnsiString& w : engine->candidates("nihao"))
    words.push_back(lumivox::ansiToUtf8(w, 936));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), "你好");
  EXPECT_EQ(words.back(), "nihao");
  EXPECT_EQ(std::find(words.begin(), words.end(), "你"), words.end())
      << "a word for part of the pinyin";
}
