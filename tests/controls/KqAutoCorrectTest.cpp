/*
 * Checks the table of typos and their corrections: reading it from data9.kq, looking words up and
 * writing it back. The file is a run of pairs separated by white space and closed by a lone "#".
 * Each test uses a TableFolder, which points the table at a fresh language folder and records its
 * events; the test writes bytes, calls Load or Save, and compares the pairs held, the events, the
 * saved bytes or Errorlog.txt. Loads add to the table, so a second Load on the same object builds
 * on the first.
 */
#include "controls/KqAutoCorrect.h"

#include "EditorFixture.h"
#include "controls/MyAssert.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using lumivox::test::EditorLanguage;

// The language stands before the table because the table holds a pointer to it and must be
// destroyed first. The handlers capture this, so an object must stay where it was built and not be
// copied.
struct TableFolder {
  EditorLanguage language;
  TKqAutoCorrect table{nullptr};
  std::vector<AnsiString> failed;
  int loads = 0;

  TableFolder()
  {
    table.Language = &language.lang;
    table.Path = language.dir.path().string();
    table.OnLoadFailed = [this](TObject*, const AnsiString& S) { failed.push_back(S); };
    table.OnAfterLoad = [this](TObject*) { ++loads; };
  }
  void write(const std::string& bytes) { language.dir.write("data9.kq", bytes); }
  std::string errorLog() const
  {
    std::string bytes;
    lumivox::readFile(language.dir / "Errorlog.txt", bytes);
    return bytes;
  }
  std::string saved() const
  {
    std::string bytes;
    lumivox::readFile(language.dir / "data9.kq", bytes);
    return bytes;
  }
};

} // namespace

TEST(TKqAutoCorrect, CorrectAnswersForAnyCaseInLowerCase)
{
  TableFolder f;
  f.write("teh the\nadn and\n#\n");
  f.table.Load();
  EXPECT_EQ(f.table.table().size(), 2u);
  EXPECT_EQ(f.loads, 1);
  struct Case {
    AnsiString word;
    bool known;
    AnsiString after;
  };
  // The answer is lower case even for "TEH"; putting a capital back is left to the caller. "the"
  // is known only as a correction, not as a typo, so it gives false and the word stays as it was.
  const Case cases[] = {{"teh", true, "the"},
                        {"Teh", true, "the"},
                        {"TEH", true, "the"},
                        {"the", false, "the"},
                        {"", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    AnsiString w = c.word;
    EXPECT_EQ(f.table.correct(w), c.known);
    EXPECT_EQ(w, c.after);
  }
}

TEST(TKqAutoCorrect, LoadingLowerCasesAddsToWhatIsHeldAndStopsAtTheHash)
{
  TableFolder f;
  // The literals are split after a hex escape because "b" and "e" are hex digits and would be read
  // as part of it. "teh" occurs twice and the later pair wins, giving "thee"; "zz top" stands
  // behind the hash and is not read.
  f.write("Teh The\n\xC6"
          "bel \xE6"
          "ble\tteh thee # zz top\n");
  f.table.Load();
  f.write("adn and\n#");
  f.table.Load(); // no clear: both files' pairs
  const std::map<AnsiString, AnsiString> expected = {{"adn", "and"},
                                                     {"teh", "thee"},
                                                     {"\xE6"
                                                      "bel",
                                                      "\xE6"
                                                      "ble"}};
  EXPECT_EQ(f.table.table(), expected);
  EXPECT_EQ(f.loads, 2);
}

TEST(TKqAutoCorrect, ADamagedFileFailsTheCheckWithItsOwnText)
{
  struct Case {
    const char* what;
    std::string bytes;
    std::string logged;
    std::size_t pairsKept;
  };
  // Pairs read before the damage stay in the table: "teh the adn" keeps one pair and fails on the
  // second. The after-load event does not come in these cases.
  const Case cases[] = {
      {"no closing hash", "teh the\nadn and\n", "TKqAutoCorrect::load - read empty typo\r\n", 2},
      {"an empty file", "", "TKqAutoCorrect::load - read empty typo\r\n", 0},
      {"a typo without its correction", "teh the adn",
       "TKqAutoCorrect::load - read empty correction\r\n", 1},
      {"a hash as correction", "teh #\n",
       "TKqAutoCorrect::load - read # in correction, file is damaged?\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the error log holds just that case's line.
    TableFolder f;
    f.write(c.bytes);
    try {
      f.table.Load();
      ADD_FAILURE() << "no check failed";
    } catch (const Exception& e) {
      // The exception has the same general text for every kind of damage; which kind it was can be
      // seen only in the log.
      EXPECT_EQ(e.Message, lumivox::kMyAssertText);
    }
    EXPECT_EQ(f.errorLog(), c.logged);
    EXPECT_EQ(f.table.table().size(), c.pairsKept);
    EXPECT_EQ(f.loads, 0);
  }
}

TEST(TKqAutoCorrect, AMissingFileIsReportedAndTheHandlerMayCreateIt)
{
  TableFolder f;
  // Writes an empty table from inside the event. Load then tries again, finds the file and
  // finishes normally, so one failure and one completed load are counted.
  f.table.OnLoadFailed = [&](TObject*, const AnsiString& S) {
    f.failed.push_back(S);
    f.write("#\n"); // as the main window's handler does
  };
  f.table.Load();
  ASSERT_EQ(f.failed.size(), 1u);
  EXPECT_EQ(f.failed[0], f.table.Path + "\\data9.kq");
  EXPECT_TRUE(f.table.table().empty());
  EXPECT_EQ(f.loads, 1);
}

TEST(TKqAutoCorrect, AFileThatStaysMissingIsRetriedOnceAndLogged)
{
  TableFolder f;
  // The second try fails as well. The handler is not called again, no exception leaves Load, and
  // the after-load event stays away; the log line is the remaining trace.
  f.table.Load(); // the handler creates nothing
  EXPECT_EQ(f.failed.size(), 1u);
  EXPECT_EQ(f.loads, 0);
  EXPECT_EQ(f.errorLog(),
            "TKqAutoCorrect::Load - unable to open " + f.table.Path + "\\data9.kq\r\n");
}

TEST(TKqAutoCorrect, SaveWritesThePairsInByteOrderThenTheHash)
{
  TableFolder f;
  f.write("zz top \xE6"
          "bel \xE6"
          "ble adn and teh the #");
  f.table.Load();
  ASSERT_TRUE(f.table.Save());
  // Bytes compare as unsigned, so \xE6 sorts after "z"; a signed comparison would put it first.
  EXPECT_EQ(f.saved(), "adn and\r\nteh the\r\nzz top\r\n\xE6"
                       "bel \xE6"
                       "ble\r\n#\r\n");
  // A second table reads the saved file, which shows that what Save writes is what Load accepts.
  TKqAutoCorrect again(nullptr);
  again.Language = &f.language.lang;
  again.Path = f.table.Path;
  again.Load();
  EXPECT_EQ(again.table(), f.table.table());
}

TEST(TKqAutoCorrect, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
  TableFolder f;
  f.write("teh the\n#\n");
  f.table.Load();
  // The folder in this name does not exist, so the save cannot succeed. It answers false and logs
  // instead of raising.
  f.table.File = "missing-folder/data9.kq";
  EXPECT_FALSE(f.table.Save());
  EXPECT_NE(f.errorLog().find("TKqAutoCorrect::Save - "), std::string::npos);
  f.table.File = "data9.kq";
  EXPECT_EQ(f.saved(), "teh the\n#\n");
}
