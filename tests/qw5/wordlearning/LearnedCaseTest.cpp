// What the word model learns from finished words: the case a word was typed
// in, and user tables written before still read as they were.
#include "language/BigWordPred.h"
#include "language/Strfuncs.h"
#include "language/mdict.h"
#include "platform/os/Files.h"
#include "qw5/TextEntryTestSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::TempDir;
using lumivox::test::Typing;

namespace {

// The words come back in the order Predict ranked them, which the checks on front() further down
// rely on.
std::vector<AnsiString> predict(TBigWordPred& wp, const AnsiString& text)
{
  std::vector<AnsiString> result;
  wp.Predict(text, static_cast<unsigned>(text.size()), result, 100, 0);
  return result;
}

// Compares exactly, so "Zorblat" and "zorblat" are two different words here; the checks for an
// absent form depend on that.
bool contains(const std::vector<AnsiString>& v, const AnsiString& s)
{
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Presses a letter button for each character, the space button for a blank.
// The word model loaded on an empty folder: it learns from nothing shipped.
void loadEmptyWordModel(Typing& t)
{
  // Both paths name the same folder under the desk's work folder. The clear comes before Load so
  // that nothing the form had already read stays in the model.
  TBigWordPred& wp = *t.form->WordPred;
  wp.Path = wp.UserPath = t.p.folders.work().string() + "/english";
  wp.clear();
  wp.Load();
}

// Shift is set before each capital and not taken back by hand, so the text comes out right because
// a shift lasts for one letter: "McKay" needs it twice, "NASA" four times. The letter buttons are
// looked up by their lower-case character.
void typeOnGrid(Typing& t, const std::string& Text)
{
  for (char c : Text) {
    if (c == ' ') {
      t.pressType(bSPACE);
      continue;
    }
    // A capital is the shift and then the letter.
    if (std::isupper(static_cast<unsigned char>(c)))
      t.form->Editor->SetShiftState(ON);
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    t.pressChar(WideString(1, static_cast<char16_t>(static_cast<unsigned char>(letter))));
  }
}

} // namespace

TEST(WordLearning, AWordTypedInsideASentenceIsOfferedInItsOwnCase)
{
  Desk desk;
  Typing t(desk, "[General]\r\nAskForStat=0\r\nSaveUserLanguage=1\r\n");
  t.form->SaveUserLanguage->Load();
  t.on(wsEDITOR);
  // With the automatic shift off, a capital in the text can come only from typeOnGrid.
  t.form->Editor->Autoshift = false;
  loadEmptyWordModel(t);
  // The first "Zorblat" opens a sentence, so its capital says nothing about the word; the second
  // stands inside one and does. The blank at the end finishes "McKay", which would otherwise still
  // be a word in progress.
  typeOnGrid(t, "Zorblat came. we met Zorblat and NASA and McKay ");
  TBigWordPred& wp = *t.form->WordPred;
  struct Case {
    const char* what;
    AnsiString text;
    AnsiString offered;
    AnsiString absent;
  } cases[] = {
      {"after the word it followed", "we met ", "Zorblat", "zorblat"},
      {"all capitals", "Zorblat and ", "NASA", "nasa"},
      {"a capital inside", "NASA and ", "McKay", "mckay"},
      {"completing its start", "he saw zor", "Zorblat", "zorblat"},
      {"completing a capitalised start", "he saw Zor", "Zorblat", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<AnsiString> got = predict(wp, c.text);
    EXPECT_TRUE(contains(got, c.offered));
    // The last case has no absent form, and an empty text would be pointless to look for.
    if (!c.absent.empty()) {
      EXPECT_FALSE(contains(got, c.absent));
    }
  }
  // One leaf a word: the sentence start's lower case took the capital later.
  std::size_t leaves = 0;
  for (const Tunileaf& l : wp.userunigrams().leaves)
    leaves += lowerstring(l.word()) == "zorblat" ? 1 : 0;
  EXPECT_EQ(leaves, 1u);
}

TEST(WordLearning, ACapitalAtASentenceStartIsNotLearned)
{
  Desk desk;
  Typing t(desk, "[General]\r\nAskForStat=0\r\nSaveUserLanguage=1\r\n");
  t.form->SaveUserLanguage->Load();
  t.on(wsEDITOR);
  t.form->Editor->Autoshift = false;
  loadEmptyWordModel(t);
  // Both times the word opens a sentence, so there is no evidence for the capital. The comparison
  // with a one-element list also shows that the second sighting adds no second entry.
  typeOnGrid(t, "Wibbly is here. Wibbly went. ");
  std::vector<AnsiString> learned;
  for (const Tunileaf& l : t.form->WordPred->userunigrams().leaves)
    if (lowerstring(l.word()) == "wibbly")
      learned.push_back(l.word());
  EXPECT_EQ(learned, std::vector<AnsiString>{"wibbly"});
}

TEST(WordLearning, UserTablesWrittenInLowerCaseLoadAsBeforeAndLearnOn)
{
  TempDir temp;
  const std::filesystem::path folder = temp / "english";
  std::filesystem::create_directories(folder);
  // What earlier versions wrote: every word lower-cased.
  lumivox::writeFileAtomic(folder / "1gram.user", "3 anna 2 met 2 we 2 -1\r\n");
  lumivox::writeFileAtomic(folder / "2gram.user", "2\r\nmet 1 anna 2 -1\r\nwe 1 met 2 -1\r\n");
  lumivox::writeFileAtomic(folder / "3gram.user", "1\r\nwe met 1 anna 2 -1\r\n");

  TBigWordPred wp;
  wp.Path = wp.UserPath = folder.string();
  wp.clear();
  wp.Load();
  EXPECT_EQ(predict(wp, "we met ").front(), "anna");
  // The 14 characters include the closing blank, which ends "Anna". The text has "met Anna" but
  // not "we met Anna", yet the next check asks after "we met ": the new case must also show in
  // word sequences that were not trained here.
  wp.Train("so I met Anna ", 14);
  EXPECT_EQ(predict(wp, "we met ").front(), "Anna");
  ASSERT_TRUE(wp.Save());
  // The dictionary is shared by the models, so it is emptied before the second one loads; what
  // that model offers then has to come from the saved files.
  mdict.clear();

  TBigWordPred again;
  again.Path = again.UserPath = folder.string();
  again.clear();
  again.Load();
  EXPECT_EQ(predict(again, "we met ").front(), "Anna");
  const auto* met = again.userbigrams().findatom("met");
  ASSERT_NE(met, nullptr);
  ASSERT_EQ(met->leaves.size(), 1u);
  // The old table gave "anna" 2 after "met" and the training adds 1, which makes 3 in a single
  // leaf. A second leaf for "Anna" would have split the count.
  EXPECT_EQ(met->leaves[0].freq, 3u);
  mdict.clear();
}
