/*
 * Pins the character set byte by byte: which bytes are blanks, sentence ends, delimiters, letters
 * and capitals, how case is converted, and what Shift and AltGr make of a key. Text is one byte
 * per character, with the Danish and Swedish letters above 0x7F. A hand-written table covers
 * chosen bytes, and sweeps over all 256 values then make sure that nothing beyond it is classed or
 * converted unexpectedly. The free string functions are checked beside the class because both must
 * give the same results.
 */
#include "language/charset.h"
#include "language/Strfuncs.h"

#include <gtest/gtest.h>

namespace {

// Values from 0x80 up become negative where char is signed. Passing them through here checks that
// the class copes with such chars, for instance when it looks them up.
char b(int value)
{
  return static_cast<char>(value);
}

// The flags stand in the order of the table columns. Separator has no column because it is derived
// from the first three flags.
struct ClassCase {
  int byte;
  bool space, sentenceEnd, delimiter, letter, upper;
};

} // namespace

TEST(Tcharset, ClassifiesEveryByteAsTheTableSays)
{
  const Tcharset cs;
  // 0xA0, the no-break space, is deliberately not a blank. \xE9, \xFC and \xDF are not letters
  // here, since the alphabet has just a to z and five accented pairs.
  const ClassCase cases[] = {
      {0x00, true, false, false, false, false},  {0x09, true, false, false, false, false},
      {0x0A, true, false, false, false, false},  {0x0D, true, false, false, false, false},
      {0x20, true, false, false, false, false},  {0xA0, false, false, false, false, false},
      {'!', false, true, false, false, false},   {'.', false, true, false, false, false},
      {':', false, true, false, false, false},   {'?', false, true, false, false, false},
      {'"', false, false, true, false, false},   {'%', false, false, true, false, false},
      {'\'', false, false, true, false, false},  {'(', false, false, true, false, false},
      {')', false, false, true, false, false},   {'*', false, false, true, false, false},
      {'+', false, false, true, false, false},   {',', false, false, true, false, false},
      {'-', false, false, true, false, false},   {'/', false, false, true, false, false},
      {';', false, false, true, false, false},   {'<', false, false, true, false, false},
      {'>', false, false, true, false, false},   {'#', false, false, false, false, false},
      {'@', false, false, false, false, false},  {'&', false, false, false, false, false},
      {'=', false, false, false, false, false},  {'$', false, false, false, false, false},
      {'_', false, false, false, false, false},  {'0', false, false, false, false, false},
      {'9', false, false, false, false, false},  {'A', false, false, false, true, true},
      {'Z', false, false, false, true, true},    {'a', false, false, false, true, false},
      {'z', false, false, false, true, false},   {0xC4, false, false, false, true, true},
      {0xC5, false, false, false, true, true},   {0xC6, false, false, false, true, true},
      {0xD6, false, false, false, true, true},   {0xD8, false, false, false, true, true},
      {0xE4, false, false, false, true, false},  {0xE5, false, false, false, true, false},
      {0xE6, false, false, false, true, false},  {0xF6, false, false, false, true, false},
      {0xF8, false, false, false, true, false},  {0xE9, false, false, false, false, false},
      {0xFC, false, false, false, false, false}, {0xDF, false, false, false, false, false},
      {0xC9, false, false, false, false, false}, {0x7F, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << c.byte);
    EXPECT_EQ(cs.isspace(b(c.byte)), c.space);
    EXPECT_EQ(cs.issentenceend(b(c.byte)), c.sentenceEnd);
    EXPECT_EQ(cs.isdelimiter(b(c.byte)), c.delimiter);
    // A separator is any byte in one of the three classes before it, so a change to one class
    // changes this answer as well.
    EXPECT_EQ(cs.isseparator(b(c.byte)), c.space || c.sentenceEnd || c.delimiter);
    EXPECT_EQ(cs.isletter(b(c.byte)), c.letter);
    EXPECT_EQ(cs.isupper(b(c.byte)), c.upper);
  }
}

TEST(Tcharset, CountsSixtyTwoLettersAndThirtyOneCapitals)
{
  const Tcharset cs;
  int letters = 0, uppers = 0, delimiters = 0;
  for (int v = 0; v < 256; ++v) {
    // The bool results add as 0 or 1.
    letters += cs.isletter(b(v));
    uppers += cs.isupper(b(v));
    delimiters += cs.isdelimiter(b(v));
    if (v >= 0x80) {
      EXPECT_FALSE(cs.isspace(b(v))) << v;
    }
  }
  // 26 + 5 letters in two cases make 62, and half of them, 31, are capitals. The five are \xC4,
  // \xC5, \xC6, \xD6 and \xD8 with their small forms.
  EXPECT_EQ(letters, 62);
  EXPECT_EQ(uppers, 31);
  // The table in the test above lists exactly these 13, so the total rules out further ones.
  EXPECT_EQ(delimiters, 13);
}

TEST(Tcharset, ConvertsCaseOnlyWithinTheCasePairs)
{
  const Tcharset cs;
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    const char c = b(v);
    // Three cases: a capital must survive lowering and raising again, a small letter the reverse,
    // and other bytes must pass through both conversions unchanged.
    if (cs.isupper(c)) {
      EXPECT_TRUE(cs.isletter(cs.tolower(c)));
      EXPECT_FALSE(cs.isupper(cs.tolower(c)));
      EXPECT_EQ(cs.toupper(cs.tolower(c)), c);
    } else if (cs.isletter(c)) {
      EXPECT_TRUE(cs.isupper(cs.toupper(c)));
      EXPECT_EQ(cs.tolower(cs.toupper(c)), c);
    } else {
      EXPECT_EQ(cs.toupper(c), c);
      EXPECT_EQ(cs.tolower(c), c);
    }
    // The free functions and the class must agree on all bytes; otherwise a word lowered by one
    // might not match a key lowered by the other.
    EXPECT_EQ(lowerchar(c), cs.tolower(c));
    EXPECT_EQ(upperchar(c), cs.toupper(c));
  }
  EXPECT_EQ(cs.toupper(b(0xF6)), b(0xD6)); // ö → Ö
  EXPECT_EQ(cs.tolower(b(0xD8)), b(0xF8)); // Ø → ø
  EXPECT_EQ(cs.toupper(b(0xDF)), b(0xDF)); // ß stays
  EXPECT_EQ(cs.toupper(b(0xE9)), b(0xE9)); // é stays
}

TEST(Tcharset, LowersAndUppersWholeStringsByteByByte)
{
  const Tcharset cs;
  struct Case {
    const char* what;
    AnsiString in, lower, upper;
  };
  // The last case gives the length explicitly, because a string built from a plain literal would
  // end at the zero byte.
  const Case cases[] = {
      {"empty", "", "", ""},
      {"Danish capitals", "\xC6R\xD8 \xC5rhus", "\xE6r\xF8 \xE5rhus", "\xC6R\xD8 \xC5RHUS"},
      {"Swedish letters", "\xC4\xD6\xE4\xF6", "\xE4\xF6\xE4\xF6", "\xC4\xD6\xC4\xD6"},
      {"other accents unchanged", "\xC9t\xE9 \xDC\xFC\xDF", "\xC9t\xE9 \xDC\xFC\xDF",
       "\xC9T\xE9 \xDC\xFC\xDF"},
      {"digits and signs", "A1-b#@", "a1-b#@", "A1-B#@"},
      {"a zero byte is kept", AnsiString("A\0B", 3), AnsiString("a\0b", 3), AnsiString("A\0B", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lowerstring(c.in), c.lower);
    EXPECT_EQ(cs.lower(c.in), c.lower);
    EXPECT_EQ(cs.upper(c.in), c.upper);
    EXPECT_EQ(lowerstring(c.in).size(), c.in.size());
  }
}

TEST(Tcharset, ShiftAndAltGrGiveTheDanishKeyboardLayers)
{
  const Tcharset cs;
  // Keys are kept as ints and converted by b, so a failing case is traced by its number. Keys
  // without a second sign, such as # and the blank, come back unchanged, and so does a capital.
  const std::pair<int, int> shifted[] = {
      {'\'', '*'},  {'+', '?'},   {',', ';'},  {'-', '_'},  {'.', ':'},   {'0', '='}, {'1', '!'},
      {'2', '"'},   {'3', '#'},   {'4', 0xA4}, {'5', '%'},  {'6', '&'},   {'7', '/'}, {'8', '('},
      {'9', ')'},   {'<', '>'},   {0xA8, '^'}, {0xB4, '`'}, {0xBD, 0xA7}, {'a', 'A'}, {'A', 'A'},
      {0xE5, 0xC5}, {0xC5, 0xC5}, {'#', '#'},  {' ', ' '},  {0xE9, 0xE9},
  };
  for (const auto& [key, out] : shifted) {
    SCOPED_TRACE(key);
    EXPECT_EQ(cs.shift(b(key)), b(out));
  }
  // The pairs 1, a and 5 have no AltGr sign and must be returned as they are.
  const std::pair<int, int> altgr[] = {
      {'0', '}'},  {'2', '@'},  {'3', 0xA3}, {'4', '$'}, {'7', '{'}, {'8', '['}, {'9', ']'},
      {'<', '\\'}, {0xA8, '~'}, {0xB4, '|'}, {'1', '1'}, {'a', 'a'}, {'5', '5'},
  };
  for (const auto& [key, out] : altgr) {
    SCOPED_TRACE(key);
    EXPECT_EQ(cs.altgr(b(key)), b(out));
  }
}

TEST(Strfuncs, TrimRemovesSpacesOnlyAndLongtostringPrintsDecimal)
{
  // Tabs and line ends are not trimmed, and they shield what lies behind them: in " a\r\n" just
  // the leading space goes.
  const std::pair<AnsiString, AnsiString> trims[] = {
      {"  a b  ", "a b"}, {"    ", ""}, {"", ""}, {"\ta ", "\ta"}, {" a\r\n", "a\r\n"},
  };
  for (const auto& [in, out] : trims) {
    SCOPED_TRACE(in);
    EXPECT_EQ(trim(in), out);
  }
  EXPECT_EQ(longtostring(0), "0");
  EXPECT_EQ(longtostring(-42), "-42");
  EXPECT_EQ(longtostring(2147483647L), "2147483647");
  // Written as a subtraction because 2147483648 does not fit a 32-bit long, so the smallest value
  // cannot be spelled as one negated literal.
  EXPECT_EQ(longtostring(-2147483647L - 1), "-2147483648");
}
