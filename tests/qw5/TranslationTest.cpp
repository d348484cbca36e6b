/*
 * Checks that MyTranslation reads a language's numbered texts from the program's locale folder and
 * hands them out by position with a default, and that PickText chooses between three given texts
 * by the language last set. The table tests write or copy a file into a ProgramFolders first, then
 * Load() and Get().
 */
#include "qw5/Translation.h"

#include "Qw5TestSupport.h"

#include <gtest/gtest.h>

using lumivox::test::ProgramFolders;
using lumivox::test::utf16Table;

TEST(MyTranslation, TheNthNonEmptyLineLessItsPrefixIsTextN)
{
  ProgramFolders folders;
  folders.writeProgramFile("locale/Danish.txt",
                           utf16Table("001 Ja tak\r\n\r\n002 Nej\r\n003\r\n004 Stop alarmen!\r\n"));
  MyTranslation table;
  table.Load(Danish);
  // The empty line counts here although Get() skips it: five lines, but only four texts, so text 5
  // below is the default.
  EXPECT_EQ(table.count(), 5);
  struct Case {
    int n;
    const char16_t* expected;
  } cases[] = {
      {1, u"Ja tak"},
      {2, u"Nej"},
      {3, u""}, // a line of the prefix alone gives an empty text, not the default
      {4, u"Stop alarmen!"},
      {5, u"default"},
      {0, u"default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(table.Get(c.n, u"default"), WideString(c.expected));
  }
}

TEST(MyTranslation, ALanguageWithoutATableKeepsTheTextsReadBefore)
{
  ProgramFolders folders;
  folders.writeProgramFile("locale/Danish.txt", utf16Table("001 Ja\r\n"));
  MyTranslation table;
  EXPECT_EQ(table.Get(1, u"Yes"), u"Yes");
  table.Load(Danish);
  // No German file was written, so this load finds nothing and must leave the Danish texts in
  // place.
  table.Load(German);
  EXPECT_EQ(table.Get(1, u"Yes"), u"Ja");
}

TEST(MyTranslation, TablesAreFoundWhateverTheCaseOfTheirNameAndReadWithLfEnds)
{
  ProgramFolders folders;
  folders.writeProgramFile("locale/english.TXT", utf16Table("088 Lumivox five\n089 Dasher?\n"));
  MyTranslation table;
  table.Load(English);
  // The position decides, not the printed number: the line marked 088 comes first and is text 1.
  EXPECT_EQ(table.Get(1, u"x"), u"Lumivox five");
  EXPECT_EQ(table.Get(2, u"x"), u"Dasher?");
  EXPECT_EQ(table.count(), 2);
}

TEST(MyTranslation, TheShippedEnglishTableGivesEachNumberItsEnglishText)
{
  ProgramFolders folders;
  // copy_file creates no directories, so ProgramFolders must already have made the locale folder.
  std::filesystem::copy_file(std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data/locale/English.txt",
                             folders.program() / "locale/English.txt");
  MyTranslation table;
  table.Load(English);
  struct Case {
    int n;
    const char16_t* text;
  } cases[] = {
      {1, u"The experiment is over. Lumivox will shut down, Thanks."},
      {23, u"Yes"},
      {24, u"No"},
      {35, u"File name for reports"},
      {37, u"Could not find the layout file. Use Config.exe to set layout."},
      {88, u"Lumivox 5"},
      {94, u"OK"},
      {172, u"Wrong email address"},
      {185, u"Period: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(table.Get(c.n, u"missing"), WideString(c.text));
  }
  // A line added or lost anywhere would shift the number of each text after it; the total guards
  // the stretches between the samples above.
  EXPECT_EQ(table.textCount(), 185);
}

TEST(PickText, ChoosesByTheUserInterfaceLanguage)
{
  ProgramFolders folders;
  // Has to run before the loop, which changes the language.
  EXPECT_EQ(PickText("da", "en", "ja"), "da"); // Danish until a layout is loaded
  struct Case {
    std::uint8_t language;
    // Only 0 and 2 pick the Danish and the Japanese text; the other values tried, even 200, fall
    // back to English.
    const char* expected;
  } cases[] = {{0, "da"}, {1, "en"}, {2, "ja"}, {3, "en"}, {8, "en"}, {16, "en"}, {200, "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.language));
    SetTextLanguage(c.language);
    EXPECT_EQ(PickText("da", "en", "ja"), c.expected);
  }
}
