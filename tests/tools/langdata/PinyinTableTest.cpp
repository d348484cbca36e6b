/*
 * Checks the steps that turn a Rime dictionary into a pinyin frequency file: reading the
 * single-character lines, merging traditional forms into simplified ones, keeping GB2312
 * ideographs and writing UTF-16. Each step is tested alone on small literals. The expected lists
 * fix the order too, since the file carries no weights and its order is all that tells of use.
 */
#include "tools/pinyintable/PinyinTable.h"

#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using lumivox::PinyinReading;

std::vector<std::string> lines(const std::vector<PinyinReading>& Readings)
{
  std::vector<std::string> Out;
  // The cast drops the fraction, so 1446.88 shows as 1446.
  for (const PinyinReading& r : Readings)
    Out.push_back(r.character + r.pinyin + ":" + std::to_string(static_cast<long>(r.weight)));
  return Out;
}

TEST(RimeReadings, TakesTheSingleCharacterLinesWithTheirWeights)
{
  const std::string Table = "# syllabary:\n# - a\n"
                            "中\tzhong\t243870\n"
                            "中国\tzhong guo\t1000\n" // a phrase
                            "的\tde\t4.82148e+06\r\n"
                            "的\tdi\t1446.88\n"
                            "〇\tling\n"      // no weight
                            "国\tGuo\t5\n"    // no pinyin of a..z
                            "国\tguo\tmany\n" // a weight that is none
                            "\n";
  EXPECT_EQ(lines(lumivox::rimeReadings(Table)),
            (std::vector<std::string>{"中zhong:243870", "的de:4821480", "的di:1446", "〇ling:0",
                                      "国guo:0"}));
}

TEST(SimplifiedReadings, AddsUpWhatBecameOneCharacterAndOrdersByUse)
{
  const std::map<std::string, std::string> Simplified = {{"國", "国"}, {"過", "过"}, {"馬", "马"}};
  // A character the map lacks is returned unchanged, so 国 and the converted 國 meet under one key.
  auto convert = [&](const std::string& c) {
    auto it = Simplified.find(c);
    return it == Simplified.end() ? c : it->second;
  };
  // 國 11114 and 国 100 add up to 11214, and 马 50 and 馬 3000 to 3050. That ties with 吗 and 妈, and
  // ties keep the order of first appearance. The 9e9 weights would come first if their characters
  // were not left out.
  const std::vector<PinyinReading> Readings = {
      {"國", "guo", 11114}, {"马", "ma", 50},    {"国", "guo", 100}, {"過", "guo", 20000},
      {"馬", "ma", 3000},   {"〇", "ling", 9e9}, {"ㄓ", "zhi", 9e9}, // no GB2312 ideographs
      {"碁", "qi", 9e9},    {"吗", "ma", 3050},  {"妈", "ma", 3050},
  };
  EXPECT_EQ(lines(lumivox::simplifiedReadings(Readings, convert)),
            (std::vector<std::string>{"过guo:20000", "国guo:11214", "马ma:3050", "吗ma:3050",
                                      "妈ma:3050"}));
}

TEST(GB2312Ideographs, AreTheCommonSimplifiedOnesOnly)
{
  EXPECT_TRUE(lumivox::isGb2312Ideograph("国"));
  EXPECT_TRUE(lumivox::isGb2312Ideograph("的"));
  EXPECT_FALSE(lumivox::isGb2312Ideograph("國")); // GBK has it, GB2312 not
  EXPECT_FALSE(lumivox::isGb2312Ideograph("，"));
  EXPECT_FALSE(lumivox::isGb2312Ideograph("a"));
  EXPECT_FALSE(lumivox::isGb2312Ideograph("中国"));
  // The first two of the three UTF-8 bytes of 中: a cut-off character is refused.
  EXPECT_FALSE(lumivox::isGb2312Ideograph("\xE4\xB8"));
}

TEST(FrequencyFile, IsUtf16WithItsMarkALinePerReading)
{
  // The weights 9 and 8 do not reach the file; the lines follow the order given.
  const std::string Bytes = lumivox::frequencyFile({{"的", "de", 9}, {"了", "le", 8}});
  ASSERT_TRUE(lumivox::hasByteOrderMark(Bytes));
  EXPECT_EQ(Bytes.substr(0, 2), std::string("\xFF\xFE"));
  EXPECT_EQ(lumivox::toUtf8(lumivox::decodeTextFile(Bytes, lumivox::CP_LATIN1)),
            "的de\r\n了le\r\n");
}

} // namespace
