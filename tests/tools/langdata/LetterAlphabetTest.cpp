/*
 * Checks that an alphabet given to the model builder is written out as charset.txt and limits the
 * letters of the preview table. The test builds the files in memory and rowFor picks single rows
 * out of the table. A second builder, given no alphabet, must produce no such file.
 */
#include "tools/langbuild/CorpusText.h"
#include "tools/langbuild/LanguageModelBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The preview table's rows, each "letter: followers".
std::string rowFor(const std::string& Table, char Letter)
{
  // In "ab\r\ncd" the row for c starts at 4 and, with no line end left, runs to 6, giving "d". A
  // letter without a row gives an empty string.
  for (std::size_t At = 0; At < Table.size();) {
    std::size_t End = Table.find("\r\n", At);
    if (End == std::string::npos)
      End = Table.size();
    if (Table[At] == Letter)
      return Table.substr(At + 1, End - At - 1);
    At = End + 2;
  }
  return {};
}

TEST(LetterAlphabet, IsWrittenForThePredictorAndGivesThePreviewItsOwnLetters)
{
  const AnsiString Alphabet =
      lumivox::corpusToAnsi(" abcdefghijklmnopqrstuvwxyzäöåABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÅ");
  lumivox::LanguageModelBuilder Builder;
  Builder.setLetterAlphabet(Alphabet);
  // Three times: a word of no list is learned only once it is seen in a few texts.
  for (int k = 0; k < 3; ++k)
    Builder.addText(lumivox::corpusToAnsi("Äiti ääni öljy sää. Tämä on hyvä päivä, äläkä mökötä."));
  const auto Files = Builder.build();
  ASSERT_EQ(Files.count("charset.txt"), 1u);
  EXPECT_EQ(Files.at("charset.txt"), Alphabet + "\r\n");
  const std::string Table = Files.at("charPredictTable.txt");
  EXPECT_EQ(rowFor(Table, '\xE4').size(), 8u) << "a row for ä";
  // Either of the first two places passes, so a tie for the first does not fail the test.
  EXPECT_NE(rowFor(Table, '\xE4').substr(0, 2).find('\xE4'), std::string::npos)
      << "ä follows ä as often as any letter";
  EXPECT_EQ(rowFor(Table, '\xE6'), "") << "no row for æ";
  for (char c : Table)
    EXPECT_TRUE(c == '\r' || c == '\n' || Alphabet.find(c) != AnsiString::npos)
        << "a letter the alphabet lacks: " << int(static_cast<unsigned char>(c));

  // The text has ä and ö here too: the file depends on setLetterAlphabet being called, not on the
  // letters seen.
  lumivox::LanguageModelBuilder Plain;
  for (int k = 0; k < 3; ++k)
    Plain.addText(lumivox::corpusToAnsi("Tämä on hyvä päivä ja mökki on pieni."));
  EXPECT_EQ(Plain.build().count("charset.txt"), 0u) << "the default alphabet needs no file";
}

} // namespace
