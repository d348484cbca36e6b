/*
 * Checks the step from digit strings to spoken words, mostly from tables whose rows hold an input
 * and the exact text expected. Danish and Norwegian words come from texttonumber, while
 * texttonumber_no keeps digits and cuts them into groups. The words are also sent through
 * ParseWordsAndIndexes, because they are read aloud by way of that parser. SplitNumber is checked
 * on tokens with and without a decimal separator.
 */
#include "speech/NumberWords.h"
#include "speech/VoiceParser.h"

#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

TEST(texttonumber, ComposesDanishNumberWords)
{
  // With og set, 1 and 7 get the joining word in front, while 20 stays " tyve". Leading zeros
  // bring it in without the flag: 005 gives " og fem". Zero written with one, two or three digits
  // gives no words.
  struct Case {
    const char* digits;
    bool og;
    const char* words;
  } cases[] = {
      {"1", false, " et"},
      {"1", true, " og en"},
      {"7", true, " og syv"},
      {"19", false, " nitten"},
      {"20", true, " tyve"},
      {"21", false, " en og tyve"},
      {"22", false, " to og tyve"},
      {"99", false, " ni og halvfems"},
      {"100", false, " et hundrede"},
      {"101", false, " et hundrede og en"},
      {"105", false, " et hundrede og fem"},
      {"110", false, " et hundrede og ti"},
      {"120", false, " et hundrede tyve"},
      {"121", false, " et hundrede en og tyve"},
      {"005", false, " og fem"},
      {"1000", false, " et tusinde"},
      {"1005", false, " et tusinde og fem"},
      {"1050", false, " et tusinde halvtreds"},
      {"1100", false, " et tusinde et hundrede"},
      {"21000", false, " en og tyve tusinde"},
      {"1000000", false, " en million"},
      {"2000000", false, " to millioner"},
      {"1500000", false, " en million fem hundrede tusinde"},
      {"12000000", false, " tolv millioner"},
      {"1000000000", false, " en milliard"},
      {"3000000005", false, " tre milliarder og fem"},
      {"1000000000000", false, " et tusinde milliarder "},
      {" 42 ", false, " to og fyrre"},
      {"0", false, ""},
      {"00", false, ""},
      {"000", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(texttonumber("da", c.digits, c.og), c.words);
  }
}

TEST(texttonumber, ATextThatIsNotMadeOfDigitsFailsTheCheck)
{
  // Blanks around the digits are accepted, as " 42 " shows above; a letter among them throws.
  EXPECT_THROW(texttonumber("da", "3D", false), Exception);
  EXPECT_THROW(texttonumber_no("x12"), Exception);
}

TEST(texttonumber_no, KeepsDigitGroups)
{
  // 1984 stays whole, but 2345 is cut into 2000, 300 and 45. A round 300 keeps the joining word at
  // its end, while 100 stays bare.
  struct Case {
    const char* digits;
    const char* text;
  } cases[] = {
      {"1984", "1984"},
      {"100", "100"},
      {"45", "45"},
      {"345", "300 og 45"},
      {"300", "300 og "},
      {"2345", "2000 og 300 og 45"},
      {"12005", "12 tusen  og 5"},
      {"1000000", " en million "},
      {"0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(texttonumber_no(c.digits), c.text);
  }
}

// Reading a number aloud reads its words again through the parser: a word
// that is a number again would be converted again, without end.
TEST(texttonumber, NumberWordsOfEveryLanguageHoldNoNumberToSpeakAgain)
{
  const char* numbers[] = {
      "1",      "45",      "100",     "345",        "1984",           "2345",      "12005",
      "999999", "1000000", "7654321", "1234567890", "98765432101234", "3000000005"};
  // No number word is an entry here, so IdNumber could only come from the form of a token.
  const Tminidict index{"", "x"};
  for (const char* language : {"da", "no", "NO"}) {
    for (const char* digits : numbers) {
      SCOPED_TRACE(std::string(language) + " " + digits);
      const AnsiString words = texttonumber(language, digits, false);
      // Ends the test on an empty result, since the next check reads the first character.
      ASSERT_FALSE(words.empty());
      EXPECT_EQ(words[0], ' ');
      std::list<AnsiString> tokens;
      std::list<unsigned> ids;
      ParseWordsAndIndexes(words, tokens, ids, index);
      for (unsigned id : ids)
        EXPECT_NE(id, IdNumber) << words;
    }
  }
  // Norwegian puts og after the hundreds even before units and tens; Danish 121 above has none
  // there.
  EXPECT_EQ(texttonumber("no", "345", false), " tre hundrede og fem og fyrre");
  EXPECT_EQ(texttonumber("no", "12005", false), " tolv tusen og fem");
}

TEST(SplitNumber, AcceptsDigitsWithOneSeparatorAfterADigit)
{
  struct Case {
    const char* token;
    bool number;
    const char* integer;
    const char* fraction;
  } cases[] = {
      {"3.5", true, "3", "5"},  {"3,25", true, "3", "25"}, {"12", true, "12", ""},
      {"12.", true, "12", ""},  {"1,2,3", false, "", ""},  {"1.2.3", false, "", ""},
      {".5", false, "", ""},    {"3D", false, "", ""},     {"", false, "", ""},
      {"12-14", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // Preset so that an untouched output shows: for 12 the fraction has to be cleared. After a
    // refusal the outputs are not checked.
    AnsiString integer = "?";
    AnsiString fraction = "?";
    EXPECT_EQ(SplitNumber(c.token, integer, fraction), c.number);
    if (c.number) {
      EXPECT_EQ(integer, c.integer);
      EXPECT_EQ(fraction, c.fraction);
    }
  }
}
