/*
 * Drives the two table engines with small dictionaries built in the test. Japanese text goes
 * through three forms: typed letters gather into a reading of half-width kana, the reading is cut
 * into clauses, and each clause gets candidates. Pinyin stays plain letters throughout. Clause
 * bounds are byte offsets into the reading, with 0 and its length included.
 */
#include "platform/ime/TableEngine.h"

#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

using lumivox::ime::PinyinTableEngine;
using lumivox::ime::RomajiTableEngine;

namespace {

std::string utf8(const AnsiString& bytes, int codePage)
{
  return lumivox::ansiToUtf8(bytes, codePage);
}
AnsiString sjis(const std::string& text)
{
  return lumivox::utf8ToAnsi(text, 932);
}

// Feeds each key together with the reading so far, since appendTyped returns the new reading.
// Pending letters stay at its end until finishReading settles them.
AnsiString typeAll(const lumivox::ime::Engine& engine, const std::string& keys)
{
  AnsiString reading;
  for (char c : keys)
    reading = engine.appendTyped(reading, c);
  return reading;
}

// Keys are hiragana, though the readings looked up are half-width katakana, so a match needs both
// brought to one form.
const lumivox::ime::Dictionary kJapanese = {
    {u"かんじ", {u"漢字", u"感じ"}},
    {u"わたし", {u"私"}},
    {u"なまえ", {u"名前"}},
    {u"がっこう", {u"学校"}},
};

} // namespace

TEST(RomajiTableEngine, TypedRomajiBecomeKanaShownAsHiragana)
{
  const RomajiTableEngine engine({});
  struct Case {
    const char* keys;
    const char* shown; // after finishing the reading
  } const cases[] = {
      {"ka", "か"},  {"kka", "っか"},        {"shi", "し"},
      {"tsu", "つ"}, {"kanji", "かんじ"},    {"konnnichiha", "こんにちは"},
      {"n", "ん"},   {"gya", "ぎゃ"},        {"pa", "ぱ"},
      {"vu", "ヴ"},  {"ra-men", "らーめん"}, {"KA", "か"},
      {"qa", "qあ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const AnsiString reading = engine.finishReading(typeAll(engine, c.keys));
    EXPECT_EQ(utf8(engine.display(reading), 932), c.shown);
  }
}

TEST(RomajiTableEngine, AReadingTakesOneByteForEachHalfWidthKanaAndMark)
{
  const RomajiTableEngine engine({});
  const auto reading = engine.readingOf(sjis("がっこう"));
  ASSERT_TRUE(reading);
  EXPECT_EQ(utf8(*reading, 932), "ｶﾞｯｺｳ");
  // The five bytes are ｶ, ﾞ, ｯ, ｺ and ｳ: the voicing mark counts as a byte of its own.
  EXPECT_EQ(reading->size(), 5u);
  EXPECT_EQ(utf8(engine.katakana(*reading), 932), "ガッコウ");
  EXPECT_FALSE(engine.readingOf(sjis("学校"))); // kanji are no reading
  // Pending letters wait until they spell a kana.
  EXPECT_EQ(typeAll(engine, "k"), "k");
  EXPECT_EQ(utf8(typeAll(engine, "kak"), 932), "ｶk");
}

TEST(RomajiTableEngine, AClauseNeverEndsBetweenAKanaAndItsVoicingMark)
{
  const RomajiTableEngine engine({});
  const AnsiString reading = *engine.readingOf(sjis("がか")); // ｶﾞｶ
  EXPECT_TRUE(engine.isBoundary(reading, 0));
  EXPECT_FALSE(engine.isBoundary(reading, 1));
  EXPECT_TRUE(engine.isBoundary(reading, 2));
  EXPECT_TRUE(engine.isBoundary(reading, 3));
  // The reading has three bytes, so 3 is its end and 4 lies outside.
  EXPECT_FALSE(engine.isBoundary(reading, 4));
}

TEST(RomajiTableEngine, ConversionSplitsByLongestDictionaryMatchAndOffersKanaToo)
{
  const RomajiTableEngine engine(kJapanese);
  const AnsiString reading = *engine.readingOf(sjis("わたしのなまえ"));
  // ﾜﾀｼ | ﾉ | ﾅﾏｴ
  EXPECT_EQ(engine.segment(reading), (std::vector<std::size_t>{0, 3, 4, 7}));
  const auto list = engine.candidates(*engine.readingOf(sjis("かんじ")));
  // Two dictionary words come first, then the reading itself in hiragana and in katakana.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(utf8(list[0], 932), "漢字");
  EXPECT_EQ(utf8(list[1], 932), "感じ");
  EXPECT_EQ(utf8(list[2], 932), "かんじ");
  EXPECT_EQ(utf8(list[3], 932), "カンジ");
  // A word with a voiced kana is still found whole.
  EXPECT_EQ(engine.segment(*engine.readingOf(sjis("がっこう"))), (std::vector<std::size_t>{0, 5}));
}

TEST(PinyinTableEngine, PinyinSplitsIntoDictionaryWordsAndUnknownRuns)
{
  const PinyinTableEngine engine(
      {{u"ni", {u"你", u"泥"}}, {u"hao", {u"好"}}, {u"nihao", {u"你好"}}});
  struct Case {
    const char* pinyin;
    std::vector<std::size_t> bounds;
  } const cases[] = {
      {"nihao", {0, 5}},
      {"haoni", {0, 3, 5}},
      {"xxhao", {0, 2, 5}},
      {"haoxx", {0, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pinyin);
    EXPECT_EQ(engine.segment(c.pinyin), c.bounds);
  }
  const auto list = engine.candidates("ni");
  // Both words for ni, then the pinyin as typed.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(utf8(list[0], 936), "你");
  EXPECT_EQ(list[2], "ni");
  EXPECT_EQ(engine.readingOf("NiHao"), AnsiString("nihao"));
  EXPECT_FALSE(engine.readingOf("ni3"));
}
