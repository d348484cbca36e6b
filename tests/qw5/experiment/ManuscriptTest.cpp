/*
 * Runs manuscript text held in memory through Texperiment and checks what comes out. Load has to
 * come first and explains a refusal in its Fault string. After it, Next hands over the items one
 * by one until it returns false, while GetSentences still lists the sentences once Next has passed
 * them. SkipSentences moves the position that Next reads from, so each skip case begins with a
 * freshly loaded object.
 */
#include "qw5/experiment/Experiment.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Drops the result of Load, so a caller sees a refusal only in Fault or in the size of what comes
// back.
Texperiment loaded(const std::string& Text, std::string& Fault)
{
  Texperiment E;
  std::istringstream In(Text);
  E.Load(In, Fault);
  return E;
}

} // namespace

TEST(Texperiment, ReadsSentencesAndMessagesInFileOrder)
{
  std::string Fault;
  // The keyword counts despite the blanks and the \r around it, and blank lines before a keyword
  // are passed over. The sentence loses its \r but not its blanks.
  Texperiment E = loaded("\n  SENTENCE  \r\n  The cat sat. \r\n\n \nMESSAGE\nkept\nShown\n"
                         "SENTENCE\nSecond one.\n",
                         Fault);
  EXPECT_EQ(Fault, "");
  ASSERT_EQ(E.size(), 3u);
  Texperimentatom Item;
  ASSERT_TRUE(E.Next(Item));
  EXPECT_EQ(Item.Kind, 2);
  EXPECT_EQ(Item.Sentence, "  The cat sat. ") << "a sentence keeps its blanks";
  ASSERT_TRUE(E.Next(Item));
  EXPECT_EQ(Item.Kind, 1);
  EXPECT_EQ(Item.FirstLine, "kept");
  EXPECT_EQ(Item.SecondLine, "Shown");
  ASSERT_TRUE(E.Next(Item));
  EXPECT_EQ(Item.Sentence, "Second one.");
  EXPECT_FALSE(E.Next(Item));
  std::vector<AnsiString> Sentences;
  ASSERT_TRUE(E.GetSentences(Sentences));
  EXPECT_EQ(Sentences, (std::vector<AnsiString>{"  The cat sat. ", "Second one."}));
}

TEST(Texperiment, AFaultyManuscriptIsRefusedWholeAndSaysWhere)
{
  struct Case {
    const char* what;
    std::string text;
    const char* fault;
  } cases[] = {
      {"a stray keyword", "SENTENCE\nOne.\nSENTENCES\nTwo.\n",
       "line 3 is neither SENTENCE nor MESSAGE: \"SENTENCES\""},
      {"text where a keyword belongs", "One.\n",
       "line 1 is neither SENTENCE nor MESSAGE: \"One.\""},
      {"a sentence cut off", "SENTENCE\nOne.\nSENTENCE",
       "the file ends inside the SENTENCE of line 3"},
      {"a message cut off", "MESSAGE\nfirst\n", "the file ends inside the MESSAGE of line 2"},
      {"a line too long", "SENTENCE\n" + std::string(1001, 'a') + "\n",
       "line 2 is longer than 1000 characters"},
      {"nothing but blanks", " \n\n  \n", ""},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string Fault;
    Texperiment E;
    std::istringstream In(c.text);
    // The return value decides, not Fault: a text without any item is refused with an empty Fault.
    EXPECT_FALSE(E.Load(In, Fault));
    EXPECT_EQ(Fault, c.fault);
    EXPECT_TRUE(E.empty()) << "no item of a damaged manuscript is run";
  }
  std::string Fault;
  EXPECT_EQ(loaded("SENTENCE\n" + std::string(1000, 'a') + "\n", Fault).size(), 1u)
      << "a line of the limit is taken";
}

TEST(Texperiment, SkippingSentencesLandsOnTheNextSentence)
{
  std::string Fault;
  const std::string Text = "MESSAGE\na\nHello\nSENTENCE\nOne\nMESSAGE\nb\nRest\nSENTENCE\nTwo\n";
  struct Case {
    unsigned skip;
    bool left;
    // Skipping 0 still passes the leading message and lands on "One". Skipping 1 passes "One" and
    // the message after it, so "Two" follows. From 2 on no sentence is left and the result is
    // false.
    const char* next;
  } cases[] = {{0, true, "One"}, {1, true, "Two"}, {2, false, ""}, {5, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    Texperiment E = loaded(Text, Fault);
    EXPECT_EQ(E.SkipSentences(c.skip), c.left);
    Texperimentatom Item;
    if (c.left) {
      ASSERT_TRUE(E.Next(Item));
      EXPECT_EQ(Item.Sentence, c.next);
    }
  }
}
