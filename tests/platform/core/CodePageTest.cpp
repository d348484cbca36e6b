/*
 * Checks the conversions between UTF-16 and bytes in a code page or UTF-8, and the search for
 * character boundaries in double-byte text. Most calls name their code page; the ansi functions
 * use a process-wide one, which the last test changes and leaves at CP_LATIN1. Boundary results
 * are compared with a plain scan from the start of the text, since a byte alone does not tell
 * whether it begins a character.
 */
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

using namespace lumivox;

namespace {
struct RoundTrip {
  const char* what;
  int codePage;
  std::string bytes;
  std::u16string wide;
};
} // namespace

TEST(CodePage, EachCodePageRoundTripsItsOwnText)
{
  // The five bytes that 1252 leaves unassigned map to the control characters of the same number,
  // 0x81 to U+0081, so they survive the way there and back.
  const RoundTrip cases[] = {
      {"Danish letters in 1252", CP_LATIN1, "\xE6\xF8\xE5\xC6\xD8\xC5", u"æøåÆØÅ"},
      {"euro and the C1 holes of 1252", CP_LATIN1, "\x80\x81\x8D\x8F\x90\x9D",
       u"€\u0081\u008D\u008F\u0090\u009D"},
      {"a kanji in 932", CP_SHIFTJIS, "\x8A\xBF", u"漢"},
      {"backslash stays a backslash in 932", CP_SHIFTJIS, "a\\~", u"a\\~"},
      {"a hanzi in 936", CP_GBK, "\xD6\xD0", u"中"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(toWide(c.bytes, c.codePage), c.wide);
    EXPECT_EQ(fromWide(c.wide, c.codePage), c.bytes);
  }
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks)
{
  EXPECT_EQ(fromWide(u"a漢b", CP_LATIN1), "a?b");
  EXPECT_EQ(fromWide(u"ø", CP_SHIFTJIS), "?");
  // A character beyond U+FFFF is two UTF-16 units, and each of them becomes its own question mark.
  EXPECT_EQ(fromWide(u"\U0001F600x", CP_LATIN1), "??x");
}

TEST(CodePage, Utf8RoundTripsAndRepairsBadBytes)
{
  EXPECT_EQ(fromUtf8(toUtf8(u"æ漢\U0001F600")), u"æ漢\U0001F600");
  // The literal is split because b is a hexadecimal digit and would be taken into the escape.
  EXPECT_EQ(fromUtf8("a\xFF"
                     "b"),
            u"a\uFFFDb");
  EXPECT_EQ(ansiToUtf8("\xE6", CP_LATIN1), "æ");
}

TEST(CodePage, Utf8OffsetsPointAtTheBytesOfEachUnit)
{
  struct Case {
    const char* what;
    std::u16string wide;
    // One entry for each UTF-16 unit and a last one for the total length. For "aæ漢" the characters
    // take 1, 2 and 3 bytes, which gives 0, 1, 3 and the end at 6.
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {"empty", u"", {0}},
      {"one, two and three bytes", u"aæ漢", {0, 1, 3, 6}},
      {"both halves of a pair start at the pair", u"x\U0001F600y", {0, 1, 1, 5, 6}},
      {"a lone surrogate takes the three bytes of U+FFFD",
       std::u16string(u"a") + char16_t(0xD800) + u"b",
       {0, 1, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Old entries are put in so that a call which added to the list instead of replacing it would
    // fail.
    std::vector<int> offsets{7, 7};
    const std::string utf8 = toUtf8(c.wide, offsets);
    EXPECT_EQ(utf8, toUtf8(c.wide));
    EXPECT_EQ(offsets, c.offsets);
  }
}

TEST(CodePage, ShiftJisBoundariesAreFoundFromTheStart)
{
  // "ア" is 0x83 0x41: its trail byte looks like "A", so a step back from the
  // end must not be taken for a one-byte character.
  const std::string text = "\x83\x41\x83\x41"
                           "A";
  // Byte 3 is the second half of the pair that starts at 2. Byte 4 is an "A" of its own, though it
  // equals the trail bytes before it.
  EXPECT_EQ(charStartOf(text, 3, CP_SHIFTJIS), 2u);
  EXPECT_EQ(charStartOf(text, 4, CP_SHIFTJIS), 4u);
  EXPECT_EQ(charLengthAt(text, 0, CP_SHIFTJIS), 2u);
  EXPECT_EQ(charLengthAt(text, 4, CP_SHIFTJIS), 1u);
  EXPECT_EQ(charStartOf(text, 3, CP_LATIN1), 3u);
  EXPECT_TRUE(isLeadByte(0x83, CP_SHIFTJIS));
  EXPECT_FALSE(isLeadByte(0xA1, CP_SHIFTJIS)); // half-width katakana is one byte
  EXPECT_FALSE(isLeadByte(0x83, CP_LATIN1));
}

TEST(CodePage, CharacterStartsAgreeWithAScanFromTheStart)
{
  // The scan from the start, as the boundaries are defined.
  auto reference = [](const std::string& text, std::size_t pos, int codePage) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t len = charLengthAt(text, start, codePage);
      if (pos < start + len)
        return start;
      start += len;
    }
    // Reached when pos is the length of the text, which therefore counts as its own boundary.
    return pos;
  };
  // In a run of bytes that can both lead and trail, the position within the run decides. In the
  // first text the pairs start at 0 and 2, so byte 3 belongs to 2 and the last byte stands alone.
  const std::string texts[] = {
      "\x83\x83\x83\x83\x41",       // pairs whose second byte could lead one
      "a\x83\x41\x83\x83\x83 \x83", // a lead byte before a blank, one at the end
      "\xE0\xFC\xFC\x81\x81\x40\xA1"
      "b", // long runs of lead-range bytes
      "plain text, no pairs",
  };
  for (int codePage : {CP_SHIFTJIS, CP_GBK, CP_LATIN1}) {
    for (const std::string& text : texts) {
      for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        SCOPED_TRACE(testing::Message()
                     << "code page " << codePage << ", text " << &text - texts << ", byte " << pos);
        EXPECT_EQ(charStartOf(text, pos, codePage), reference(text, pos, codePage));
      }
    }
  }
}

TEST(CodePage, TheAnsiCodePageSwitchesConversions)
{
  // The same two bytes are one kanji under 932 and two characters under 1252.
  setAnsiCodePage(CP_SHIFTJIS);
  EXPECT_EQ(ansiToWide("\x8A\xBF"), u"漢");
  setAnsiCodePage(CP_LATIN1);
  EXPECT_EQ(ansiToWide("\x8A\xBF"), u"Š¿");
}
