/*
 * Exercises a dictionary that reads pairs of word and index up to a closing hash, finds and
 * completes words, and keeps its sorted words and its key list in step while words are added and
 * replaced. All but the static canhold check build a Loaded, which hands the dictionary its broker
 * and preset index, reads the text and records whether that went well. Results are then compared
 * with literal values, or with a second dictionary read from the first one's output. Cases that
 * expect an exception make a temporary folder current first, because the error text is written to
 * Errorlog.txt there.
 */
#include "language/dict.h"
#include "language/Transducer.h"

#include "platform/vcl/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A dictionary with its broker, read from the given file text.
struct Loaded {
  explicit Loaded(const std::string& text, int presetMax = 0, Tkeygenerators k = mgNEUTRAL)
      : broker(k)
  {
    // Broker and preset go in before Input, because Input builds the key list through the broker
    // and starts its index range from the preset.
    dict.settransducerbroker(&broker);
    dict.setmaxidx(presetMax);
    ok = dict.Input(text);
  }
  // Declared before dict so that it is destroyed after it: dict was given this object's address.
  TTransducerBroker broker;
  Tdict dict;
  bool ok = false;
};

std::vector<AnsiString> keyWords(const Tdict& d)
{
  std::vector<AnsiString> out;
  // A key entry names its word by position in words(), not by its text. Adding or removing a word
  // shifts the positions behind it, and an entry that was not shifted along would show up here as
  // a key beside the wrong word.
  for (const auto& r : d.keys())
    out.push_back(d.words()[r.word].first + "=" + r.key);
  return out;
}

using Words = std::vector<AnsiString>;

} // namespace

TEST(Tdict, ReadsPairsKeepsTheFirstIndexOfARepeatedWordAndWritesThemInWordOrder)
{
  // The second b keeps index 5, yet its 9 still raises maxIdx, so the next word added could not
  // receive an index the file has already used. Both kinds of line end are read; Output writes
  // CRLF, with none after the hash.
  Loaded l("b 5\na 7\r\nb 9\n#\n");
  EXPECT_TRUE(l.ok);
  EXPECT_EQ(l.dict.find("a"), 7);
  EXPECT_EQ(l.dict.find("b"), 5);
  EXPECT_EQ(l.dict.maxIdx(), 9);
  EXPECT_EQ(l.dict.minIdx(), 5);
  EXPECT_EQ(l.dict.wordCount(), 2);
  EXPECT_EQ(l.dict.Output(), "a 7\r\nb 5\r\n#");
}

TEST(Tdict, AHashAloneGivesAnEmptyDictionaryAtThePresetIndex)
{
  for (const std::string text : {"#\r\n", "#", "  \t#  more words 12 are never read"}) {
    SCOPED_TRACE(text);
    Loaded l(text, 1000000);
    EXPECT_TRUE(l.ok);
    EXPECT_TRUE(l.dict.words().empty());
    // With no word read, both ends of the range rest on the preset.
    EXPECT_EQ(l.dict.minIdx(), 1000000);
    EXPECT_EQ(l.dict.maxIdx(), 1000000);
    EXPECT_EQ(l.dict.Output(), "#");
  }
  // The preset is a lower limit for maxIdx only: 5 and 7 leave it at 1000000, while minIdx follows
  // the words down to 5.
  Loaded higher("b 5 a 7 #", 1000000);
  EXPECT_EQ(higher.dict.maxIdx(), 1000000);
  EXPECT_EQ(higher.dict.minIdx(), 5);
}

TEST(Tdict, ADamagedFileIsReportedAndReadingGoesOnWithoutTheBadEntry)
{
  struct Case {
    const char* what;
    std::string text;
    Words words; // "word=index" in word order
    // Null where only the failure and the size of the key list are checked. That is the binary
    // case, whose length of 14 is passed because the zero byte inside it would otherwise end the
    // string early.
    const char* problem;
  };
  // After a bad index, reading resumes at that same token, now taken as a word. In "a 1 b x7 c 3
  // #" the pair b x7 fails, then x7 c fails, then c 3 is read well. That is also why a missing
  // index costs only its own word, and why a hash in the place of an index still closes the file
  // before c 3.
  const Case cases[] = {
      {"index not a number", "a 1 b x7 c 3 #", {"a=1", "c=3"}, "index is not a number"},
      {"index with trailing letters", "a 1 b 12abc c 3 #", {"a=1", "c=3"}, "index is not a number"},
      {"index out of range", "a 99999999999 c 3 #", {"c=3"}, "index is not a number"},
      {"a missing index reads the next word as the word",
       "a 1 b c 3 #",
       {"a=1", "c=3"},
       "index is not a number"},
      {"no closing hash ends at the end", "a 1 b 2", {"a=1", "b=2"}, "before reading word"},
      {"ends after a word", "a 1 b", {"a=1"}, "before reading idx"},
      {"empty file", "", {}, "EOF before loop"},
      {"blanks only", " \r\n\t ", {}, "EOF before loop"},
      {"a hash as the index ends the file", "a 1 b # c 3", {"a=1"}, "index is not a number"},
      {"binary garbage", std::string("\x01\xFF\x00 5 x\x80y -2 z", 14), {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l(c.text);
    EXPECT_FALSE(l.ok);
    Words got;
    for (const auto& [w, idx] : l.dict.words())
      got.push_back(w + "=" + std::to_string(idx));
    if (c.problem) {
      EXPECT_EQ(got, c.words);
      ASSERT_FALSE(l.dict.inputProblems().empty());
      EXPECT_NE(l.dict.inputProblems().front().find(c.problem), AnsiString::npos)
          << l.dict.inputProblems().front();
    }
    // The key list is built for what was read.
    EXPECT_EQ(l.dict.keys().size(), l.dict.words().size());
  }
}

TEST(Tdict, AFileFullOfBadEntriesReportsABoundedList)
{
  // No token here is a number, so every pair fails. The list must stop at 21 entries all the same,
  // the last of them standing for the rest.
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "w" + std::to_string(i) + " x ";
  Loaded l(text);
  EXPECT_FALSE(l.ok);
  EXPECT_LE(l.dict.inputProblems().size(), 21u);
  EXPECT_NE(l.dict.inputProblems().back().find("more damaged entries"), AnsiString::npos);
}

TEST(Tdict, FindGivesPunctuationItsKindAndMatchesSpellingExactly)
{
  Loaded l(". 40 , 41 # 42");
  // "#" as a word closes the file, so only . and , were read.
  EXPECT_EQ(l.dict.find("."), Dsentenceend);
  EXPECT_EQ(l.dict.find(","), Ddelimiter);
  // Neither mark was in the file, so the kind comes from the character itself; for the two that
  // were, the stored 40 and 41 do not come back either.
  EXPECT_EQ(l.dict.find("!"), Dsentenceend);
  EXPECT_EQ(l.dict.find("-"), Ddelimiter);

  Loaded words("Hans 10 hat 11 \xE5 12 z 13 #");
  EXPECT_EQ(words.dict.find("hat"), 11);
  EXPECT_EQ(words.dict.find("Hat"), Dunknown);
  EXPECT_EQ(words.dict.find("hans"), Dunknown);
  EXPECT_EQ(words.dict.find("#"), Dunknown);
  // Unsigned byte order: capitals first, å after z.
  Words order;
  for (const auto& [w, idx] : words.dict.words())
    order.push_back(w);
  EXPECT_EQ(order, (Words{"Hans", "hat", "z", "\xE5"}));
}

TEST(Tdict, AnEmptyWordIsACheckedCallerError)
{
  lumivox::test::TempDir dir;
  // Made after dir and therefore destroyed before it, while the folder still exists.
  lumivox::test::CurrentDir cd(dir.path());
  Loaded l("a 1 #");
  EXPECT_THROW(l.dict.find(""), Exception);
  EXPECT_EQ(dir.read("Errorlog.txt"), "find: attempt to convert an empty std::string\r\n");
}

TEST(Tdict, GetmatchingWalksFromThePrefixAndStopsAtTheFirstMismatch)
{
  Loaded l("Hans 1 Ib 2 hat 3 have 4 hus 5 #");
  struct Case {
    AnsiString prefix;
    int n;
    Words before, after;
    int count;
  };
  // The count covers newly added words only: with hat already in the result, "ha" adds have and
  // returns 1. An empty prefix matches from the first word on, and n then ends the walk.
  const Case cases[] = {
      {"ha", 10, {}, {"hat", "have"}, 2},
      {"Ha", 10, {}, {"Hans"}, 1},
      {"ha", 1, {}, {"hat"}, 1},
      {"ha", 10, {"hat"}, {"hat", "have"}, 1},
      {"x", 10, {}, {}, 0},
      {"", 2, {}, {"Hans", "Ib"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix + " n=" + std::to_string(c.n));
    Words result = c.before;
    EXPECT_EQ(l.dict.getmatching(c.prefix, result, c.n), c.count);
    EXPECT_EQ(result, c.after);
  }
}

TEST(Tdict, GetpartialmatchingbykeyFindsEveryWordTheKeysCanStandFor)
{
  Loaded l("hej 1 faf 2 gig 3 Hej 4 ja 5 #", 0, mgT9);
  Words result;
  // Keys: ja fa, Hej faf, faf faf, hej faf, gig fff.
  EXPECT_EQ(l.dict.getpartialmatchingbykey("fa", result, 10), 4);
  // Entries with equal keys follow in word order, so Hej comes before faf and hej. The key of gig
  // is fff, which does not begin with fa.
  EXPECT_EQ(result, (Words{"ja", "Hej", "faf", "hej"}));

  // Under mgT9 the letters of HE give the same keys as fa. The walk takes ja and Hej and has its
  // two before it reaches faf, so the list grows from one to three.
  Words limited{"faf"};
  EXPECT_EQ(l.dict.getpartialmatchingbykey("HE", limited, 2), 2);
  EXPECT_EQ(limited.size(), 3u);

  Words none;
  EXPECT_EQ(l.dict.getpartialmatchingbykey("zz", none, 5), 0);
}

TEST(Tdict, AddGivesTheNextIndexAndKeepsTheKeyListSorted)
{
  Loaded l("mus 1000004 #", 1000000, mgT9);
  EXPECT_EQ(l.dict.add("abe"), 1000005);
  EXPECT_EQ(l.dict.add("zebra"), 1000006);
  EXPECT_EQ(l.dict.find("abe"), 1000005);
  EXPECT_EQ(l.dict.wordCount(), 3);
  // The key of zebra begins with byte E5 and sorts last only if bytes compare as unsigned. The
  // literal is split because the a's after the escape are hex digits and would be read as part of
  // it.
  EXPECT_EQ(keyWords(l.dict), (Words{"abe=aaa", "mus=kup",
                                     "zebra=\xE5"
                                     "aapa"}));
  EXPECT_EQ(l.dict.findbyidx(1000006), "zebra");
  // An index above maxIdx gives an empty string, whereas a gap inside the range, such as 7 between
  // 5 and 9, throws.
  EXPECT_EQ(l.dict.findbyidx(1000007), "");
}

TEST(Tdict, FindbyidxOfAnIndexNoWordHasIsACheckedError)
{
  lumivox::test::TempDir dir;
  lumivox::test::CurrentDir cd(dir.path());
  Loaded l("a 5 b 9 #");
  EXPECT_THROW(l.dict.findbyidx(7), Exception);
  EXPECT_EQ(dir.read("Errorlog.txt"), "Find by IDX did not succeed!\r\n");
}

TEST(Tdict, ReplaceOfTheWordWithTheMinimumIndexSucceeds)
{
  lumivox::test::TempDir dir;
  lumivox::test::CurrentDir cd(dir.path());
  Loaded l("peter 1000001 ole 1000002 #", 1000000);
  ASSERT_EQ(l.dict.minIdx(), 1000001);
  EXPECT_EQ(l.dict.replace("peter", "Peter"), 1000001);
  EXPECT_EQ(l.dict.find("Peter"), 1000001);
  EXPECT_EQ(l.dict.find("peter"), Dunknown);
  EXPECT_FALSE(std::filesystem::exists(dir / "Errorlog.txt"));
}

TEST(Tdict, ReplaceUpdatesTheKeyListSoCompletionOffersTheNewSpelling)
{
  Loaded l("peter 1000001 per 1000002 #", 1000000);
  l.dict.replace("peter", "Peter");
  Words result;
  l.dict.getpartialmatchingbykey("pe", result, 10);
  // Keys are in lower case, so per precedes peter (r before t), although the word order used by
  // Output puts the capital P first.
  EXPECT_EQ(result, (Words{"per", "Peter"}));
  EXPECT_EQ(keyWords(l.dict), (Words{"per=per", "Peter=peter"}));
  EXPECT_EQ(l.dict.wordCount(), 2);
  EXPECT_EQ(l.dict.Output(), "Peter 1000001\r\nper 1000002\r\n#");
}

TEST(Tdict, WordsAddedAndReplacedAnywhereKeepTheirKeysAndIndexes)
{
  // Every change lands between, before or after the words already there, and
  // the key list must still name each word by its own key: as a dictionary
  // read afresh from the same file has them.
  Loaded l("bil 1000001 hus 1000002 sol 1000003 #", 1000000);
  const int abe = l.dict.add("abe");
  const int kat = l.dict.add("kat");
  const int zoo = l.dict.add("zoo");
  EXPECT_EQ(l.dict.replace("hus", "Hus"), 1000002);
  // The word bil gives up its own 1000001 and takes the index of zoo. Six words thereby become
  // five.
  EXPECT_EQ(l.dict.replace("zoo", "bil"), zoo); // onto a word there already
  EXPECT_EQ(l.dict.replace("abe", "ugle"), abe);

  EXPECT_EQ(l.dict.Output(), "Hus 1000002\r\nbil " + std::to_string(zoo) + "\r\nkat " +
                                 std::to_string(kat) + "\r\nsol 1000003\r\nugle " +
                                 std::to_string(abe) + "\r\n#");
  EXPECT_EQ(l.dict.wordCount(), 5);
  Loaded fresh(l.dict.Output(), 1000000);
  Words mine = keyWords(l.dict), theirs = keyWords(fresh.dict);
  // Both lists are sorted, so the comparison is about which key belongs to which word and not
  // about the order of the entries.
  std::sort(mine.begin(), mine.end());
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(mine, theirs);
  for (const auto& [w, idx] : fresh.dict.words()) {
    SCOPED_TRACE(w);
    EXPECT_EQ(l.dict.find(w), idx);
    Words found;
    // The limit of 10 is above the five words held, so it cannot be the reason for a word not
    // being found.
    l.dict.getpartialmatchingbykey(w, found, 10);
    EXPECT_NE(std::find(found.begin(), found.end(), w), found.end());
  }
}

TEST(Tdict, AFailedReplaceChangesNothing)
{
  lumivox::test::TempDir dir;
  lumivox::test::CurrentDir cd(dir.path());
  Loaded l("peter 1000001 #", 1000000);
  struct Case {
    AnsiString o, n;
    const char* log;
  };
  const Case cases[] = {
      {"", "x", "replace: Trying to replace an empty std::string is probably a bug"},
      {"peter", "", "replace: Trying to replace with an empty std::string is probably a bug"},
      {"ole", "Ole", "replace: Couldn't find o"},
  };
  std::string expectedLog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_THROW(l.dict.replace(c.o, c.n), Exception);
    // The log is appended to, so the expected text grows with each failure and is compared once at
    // the end.
    expectedLog += std::string(c.log) + "\r\n";
    EXPECT_EQ(l.dict.Output(), "peter 1000001\r\n#");
    EXPECT_EQ(keyWords(l.dict), (Words{"peter=peter"}));
  }
  EXPECT_EQ(dir.read("Errorlog.txt"), expectedLog);
}

TEST(Tdict, ClearReturnsToTheConstructedState)
{
  Loaded l("a 5 b 9 #", 100);
  l.dict.clear();
  // The preset of 100 is gone as well: both ends of the range are back at 0.
  EXPECT_EQ(l.dict.wordCount(), 0);
  EXPECT_EQ(l.dict.maxIdx(), 0);
  EXPECT_EQ(l.dict.minIdx(), 0);
  EXPECT_TRUE(l.dict.words().empty());
  EXPECT_TRUE(l.dict.keys().empty());
}

TEST(Tdict, CanholdRefusesWordsTheFileCannotCarry)
{
  // A word is stored as one token between blanks, and a token that is exactly # ends the file. So
  // ## can be stored, while an empty word, a lone # or a word with a blank, tab or line end could
  // not be read back.
  EXPECT_TRUE(Tdict::canhold("ord"));
  EXPECT_TRUE(Tdict::canhold("##"));
  EXPECT_FALSE(Tdict::canhold(""));
  EXPECT_FALSE(Tdict::canhold("#"));
  EXPECT_FALSE(Tdict::canhold("new york"));
  EXPECT_FALSE(Tdict::canhold("a\tb"));
  EXPECT_FALSE(Tdict::canhold("a\r\n"));
}
