/*
 * Checks that a language model built from texts and word lists can be read back by the program's
 * own predictors and language reader. LanguageModelBuilder collects texts, words, corrections and
 * banned words and writes them as a folder of files; the tests load that folder or read single
 * files of it. The readers share the global dictionary mdict, which has to be emptied after each
 * load so that ids from one folder do not reach the next test. The CorpusText tests cover the step
 * before: turning file bytes into lines, records, code page 1252 text and single words.
 */
#include "tools/langbuild/LanguageModelBuilder.h"

#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/KqLanguage.h"
#include "language/Strfuncs.h"
#include "language/charset.h"
#include "language/mdict.h"
#include "platform/os/Files.h"
#include "tools/langbuild/CorpusText.h"

#include "language/ModelFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using lumivox::LanguageModelBuilder;
using lumivox::test::LogRecorder;
using lumivox::test::TempDir;

// The project's own corpus of a language, converted as the build converts it.
std::vector<AnsiString> corpus(const std::string& name)
{
  std::string bytes;
  // A failed read is just recorded, since the ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(lumivox::readFile(std::string(LUMIVOX_SOURCE_DIR) + "/data/corpus/" + name, bytes));
  std::vector<AnsiString> units;
  for (const std::string& l : lumivox::textLines(bytes))
    units.push_back(lumivox::corpusToAnsi(l));
  return units;
}

// The file starts with the number of words, followed by the words. A word's place in the result is
// its id, which is how the tests turn the ids in branches and leaves back into text.
std::vector<AnsiString> dictWords(const std::filesystem::path& folder)
{
  std::string bytes;
  EXPECT_TRUE(lumivox::readFile(folder / "dict.factory", bytes));
  std::istringstream in(bytes);
  std::size_t n = 0;
  in >> n;
  std::vector<AnsiString> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  EXPECT_EQ(words.size(), n);
  return words;
}

// The order of the result matters: some tests take front() as the word offered first.
std::vector<AnsiString> predict(TBigWordPred& wp, const AnsiString& text)
{
  std::vector<AnsiString> result;
  wp.Predict(text, static_cast<unsigned>(text.size()), result, 100, 0);
  return result;
}

bool contains(const std::vector<AnsiString>& v, const AnsiString& s)
{
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Compares bytes as 0 to 255. Where char is signed, '\xE6' would otherwise count as -26 and sort
// before "a" instead of after "z".
bool unsignedLess(const AnsiString& a, const AnsiString& b)
{
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

class LanguageFolder : public ::testing::Test {
protected:
  // The small texts here have every word count, each seen once or twice;
  // minTexts shows the leaving out of rare words.
  void build(const std::vector<AnsiString>& units, const std::vector<AnsiString>& words = {},
             std::uint32_t trigramIdLimit = 0x10000, std::uint32_t minTexts = 1)
  {
    // With the default limit of 0x10000, ids up to 65535 may enter the pair table, so the small
    // texts are not cut unless a test passes a lower limit.
    LanguageModelBuilder b(trigramIdLimit, minTexts);
    for (const AnsiString& u : units)
      b.addText(u);
    for (const AnsiString& w : words)
      b.addWord(w);
    // These two entries go into each folder built here; the test of data9.kq and ikkegodkendte.kq
    // expects exactly them.
    b.addCorrection("teh", "the");
    b.addNotApproved("Darn");
    b.write(folder);
  }
  void load()
  {
    // Shipped and learned data share one temporary folder. The paths have to be set before Load
    // reads from them.
    wp.Path = folder.string();
    wp.UserPath = folder.string();
    wp.clear();
    wp.Load();
  }
  // Runs even when an ASSERT ends a test early, so the words and ids of this folder do not stay in
  // the global dictionary.
  ~LanguageFolder() override { mdict.clear(); }

  TempDir temp;
  // Must stay below temp: members are initialised in the order of declaration, and this path is
  // made from temp.
  std::filesystem::path folder = temp / "english";
  TBigWordPred wp;
};

TEST_F(LanguageFolder, TheEnglishCorpusGivesAFolderEveryReaderLoadsWithoutComplaint)
{
  build(corpus("english.txt"), {"cupboard", "zebra"});
  // Made before the readers load, so that it records what they complain about.
  LogRecorder log;
  load();
  TBigCharPred cp;
  cp.Path = folder.string();
  // The character predictor works with the word predictor's data, so wp is loaded first and has to
  // outlive cp.
  cp.WordPred = &wp;
  cp.Load();
  TKqLanguage lang(nullptr);
  lang.Path = folder.string();
  lang.UserPath = (temp / "user").string();
  std::filesystem::create_directories(temp / "user");
  // An empty user list: nothing but the "#" that also closes data2.kq and data9.kq.
  lumivox::writeFileAtomic(temp / "user" / "data6.kq", "#\r\n");
  lang.Load();
  // front() is safe on an empty list here, because the message after << is evaluated only when the
  // check fails.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_TRUE(lang.loadProblems().empty());

  // Lower bounds, so that the corpus can change without breaking the test.
  EXPECT_GT(wp.factoryunigrams().leaves.size(), 500u);
  EXPECT_GT(wp.factorybigrams().branches.size(), 100u);
  EXPECT_GT(wp.factorytrigrams().branches.size(), 100u);
  EXPECT_TRUE(contains(predict(wp, "I would like a cu"), "cup"));
  EXPECT_TRUE(contains(predict(wp, "Thank you for "), "coming"));
  EXPECT_TRUE(
      contains(predict(wp, "Please give me a cupb"), "cupboard")); // from the word list only
  EXPECT_NE(lang.findwordnoadd("coffee"), Dunknown);
  EXPECT_NE(lang.findwordnoadd("Manchester"), Dunknown);
  // data2.kq numbers its words from 4, as a later test shows with "cat 4", hence the bound. The
  // word comes from the list alone.
  EXPECT_GE(lang.findwordnoadd("zebra"), 4);

  AnsiString letters;
  // 16 is the length of the text, so the prediction is for the letter after the "c".
  cp.Predict("I would like a c", 16, letters);
  EXPECT_GE(letters.size(), 6u);
  // Emptied so that the next check counts just the letters offered without any context.
  letters.clear();
  cp.Predict("", 0, letters);
  EXPECT_GE(letters.size(), 6u);
}

TEST_F(LanguageFolder, ContextsAreLowerCaseWithTheSentenceEndAsAWordOfItsOwn)
{
  build(corpus("english.txt"));
  load();
  const std::vector<AnsiString> words = dictWords(folder);
  EXPECT_EQ(std::count(words.begin(), words.end(), "."), 1);
  // A set drops duplicates, so equal sizes mean that no word has two ids.
  EXPECT_EQ(std::set<AnsiString>(words.begin(), words.end()).size(), words.size());

  const auto& bigrams = wp.factorybigrams();
  ASSERT_NE(bigrams.findatom("."), nullptr);
  EXPECT_GT(bigrams.findatom(".")->leafcount, 50u);
  // Contexts follow each other in strictly rising byte order of their words, not of their ids.
  // Strictly, because an equal neighbour would be the same context twice.
  for (std::size_t i = 0; i < bigrams.branches.size(); ++i) {
    const AnsiString& w = words[bigrams.branches[i].id];
    EXPECT_EQ(w, lowerstring(w));
    if (i > 0) {
      EXPECT_TRUE(unsignedLess(words[bigrams.branches[i - 1].id], w)) << w;
    }
  }
  const auto& trigrams = wp.factorytrigrams();
  ASSERT_NE(trigrams.findatom(".", "i"), nullptr); // "I" opening a sentence
  for (const auto& b : trigrams.branches) {
    EXPECT_EQ(words[b.id1], lowerstring(words[b.id1]));
    EXPECT_EQ(words[b.id2], lowerstring(words[b.id2]));
    EXPECT_NE(words[b.id2], "."); // a sentence end is only ever the older word
  }
  // "." is a context, never a word to offer.
  for (const auto& l : wp.factoryunigrams().leaves)
    EXPECT_NE(words[l.id], ".");
}

TEST_F(LanguageFolder, TheModelTheLearningAndThePredictionReadAWordWithAnApostropheAlike)
{
  build({"I don't know.", "I don't care.", "We don't know the mid-air rules.", "They don't know."});
  load();
  // The shipped contexts hold the whole word, as learning does.
  ASSERT_NE(wp.factorybigrams().findatom("don't"), nullptr);
  EXPECT_EQ(wp.factorybigrams().findatom("t"), nullptr);
  EXPECT_NE(wp.factorytrigrams().findatom("i", "don't"), nullptr);
  EXPECT_NE(wp.factorybigrams().findatom("mid-air"), nullptr);
  // "know" follows "don't" in three of the texts and "care" in one, so "know" comes first.
  EXPECT_EQ(predict(wp, "You don't ").front(), "know");
  // The apostrophe does not end the word: "don'" is completed as the beginning of "don't", not
  // read as "don" and a new word.
  EXPECT_EQ(predict(wp, "You don'").front(), "don't");
  // Learning adds to the same contexts, never a fragment.
  wp.Train("You don't care ", 15);
  // findatom gives null for a context that is not there, so the two checks show that the word was
  // learned whole and not split at the apostrophe.
  ASSERT_NE(wp.userbigrams().findatom("don't"), nullptr);
  EXPECT_EQ(wp.userbigrams().findatom("t"), nullptr);
}

TEST_F(LanguageFolder, WordsAreOfferedInTheCaseTheyHaveInsideASentence)
{
  build({"The dog and I met Anna in Leeds.", "Anna said the dog was mine.",
         "I think so. Dogs bark.", "We saw the NASA film."},
        {"dogs", "Bill", "bill", "Leeds"});
  load();
  const std::vector<AnsiString> words = dictWords(folder);
  struct Case {
    const char* what;
    AnsiString offered;
    AnsiString absent;
  } cases[] = {
      {"a capital after a sentence end is not the word's own", "the", "The"},
      {"a name inside a sentence keeps its capital", "Anna", "anna"},
      {"I stays upper-case", "I", ""},
      {"a word seen only at a sentence start takes the list's spelling", "dogs", "Dogs"},
      {"a lower-case entry of the list wins over a capitalised one", "bill", "Bill"},
      {"an upper-case word inside a sentence stays so", "NASA", "nasa"},
  };
  // A capitalised word has two entries in the dictionary, its own spelling and its lower-case
  // context. The leaves tell which one is offered, so the test collects from them.
  std::set<AnsiString> offered;
  for (const auto& l : wp.factoryunigrams().leaves)
    offered.insert(words[l.id]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(offered.count(c.offered));
    // An empty absent means that the row has no second spelling to rule out.
    if (!c.absent.empty()) {
      EXPECT_FALSE(offered.count(c.absent));
    }
  }
  // The context of a capitalised word is its lower-case form.
  EXPECT_NE(wp.factorybigrams().findatom("anna"), nullptr);
  EXPECT_TRUE(contains(predict(wp, "I met "), "Anna"));
}

TEST_F(LanguageFolder, AWordOfNoListIsLearnedOnlyFromAFewSeparateTexts)
{
  // minTexts is 3 here. "wibble" reaches it in the last three texts, capitalised, in brackets and
  // before a comma, while the four "jkzxdjkl" stand in one text and count once.
  build(
      {
          "h myxbl cd. H is here.",                         // one text only
          "jkzxdjkl jkzxdjkl jkzxdjkl and jkzxdjkl again.", // often, but in one text
          "<BenC> heh. A self-evident truth. L'uomo.",
          "<BenC> heh. Wibble and a half-baked qzx-vvv plan. L'acqua.",
          "<BenC> heh. The [wibble] is here. L'amore.",
          "Wibble, said the cat.",
      },
      {"h", "is", "here", "cd", "and", "again", "a", "self", "evident", "truth", "the", "half",
       "baked", "plan", "said", "cat", "uomo", "acqua"},
      0x10000, 3);
  load();
  const std::vector<AnsiString> words = dictWords(folder);
  std::set<AnsiString> offered;
  for (const auto& l : wp.factoryunigrams().leaves)
    offered.insert(words[l.id]);
  std::string data2;
  ASSERT_TRUE(lumivox::readFile(folder / "data2.kq", data2));
  struct Case {
    const char* what;
    AnsiString word;
    bool learned;
  } cases[] = {
      {"seen in one text", "myxbl", false},
      {"seen four times in one text", "jkzxdjkl", false},
      {"a chat log's speaker in three texts", "BenC", false},
      {"heh, in three texts", "heh", true},
      {"in three texts, once in brackets", "wibble", true},
      {"listed, seen once", "truth", true},
      {"joined of listed words", "self-evident", true},
      {"joined of listed words, seen once", "half-baked", true},
      {"joined of a word no list holds", "qzx-vvv", false},
      {"joined of a listed word and a part seen in three texts", "l'acqua", true},
      {"joined of a part seen in three texts and a rare word", "l'amore", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AnsiString low = lowerstring(c.word);
    // Either spelling counts as learned, since the offered one may keep a capital.
    EXPECT_EQ(offered.count(low) + offered.count(c.word) > 0, c.learned);
    // The line break in front and the blank behind make it match a whole word. The first line has
    // no break before it, so rfind at position 0 tests that one.
    EXPECT_EQ(data2.find("\n" + low + " ") != std::string::npos || data2.rfind(low + " ", 0) == 0,
              c.learned);
  }
  // Nor do they come after the word they followed.
  for (const AnsiString& w : predict(wp, "H ")) {
    EXPECT_NE(w, "myxbl");
    EXPECT_NE(w, "BenC");
  }
  EXPECT_TRUE(contains(predict(wp, "H "), "is"));
  // The text has "The [wibble]", so the brackets must not keep the two words from being a pair.
  EXPECT_TRUE(contains(predict(wp, "The "), "wibble"));
}

TEST_F(LanguageFolder, FrequentWordsGetTheSmallIdsAndOnlyTheyEnterThePairTable)
{
  // "the" occurs eight times in these texts, "cat" four times, "bird" once, and the two listed
  // words not at all. The 6 is the id limit of the pair table, so ids 0 to 5 may enter it.
  build({"the cat sat on the mat.", "the cat ate the fish.", "a dog saw the cat on the mat.",
         "the bird sang to the cat."},
        {"zebra", "aardvark"}, 6);
  load();
  const std::vector<AnsiString> words = dictWords(folder);
  auto idOf = [&](const AnsiString& w) {
    return std::find(words.begin(), words.end(), w) - words.begin();
  };
  ASSERT_GE(words.size(), 6u);
  EXPECT_EQ(words[0], "the");
  EXPECT_LT(idOf("cat"), idOf("bird"));
  EXPECT_LT(idOf("bird"), idOf("zebra")); // listed only: the rarest
  const auto& trigrams = wp.factorytrigrams();
  // Without this, an empty table would pass the loops below with nothing checked.
  ASSERT_FALSE(trigrams.branches.empty());
  for (const auto& b : trigrams.branches) {
    EXPECT_LT(b.id1, 6u);
    EXPECT_LT(b.id2, 6u);
  }
  for (const auto& l : trigrams.leaves)
    EXPECT_LT(l.id, 6u);
  // Pairs with a rarer word still count in the 2-gram table.
  ASSERT_NE(wp.factorybigrams().findatom("bird"), nullptr);
  // "the bird sang" would give this context if the id of "bird" were below the limit.
  EXPECT_EQ(trigrams.findatom("the", "bird"), nullptr);
}

TEST_F(LanguageFolder, TheDanishCorpusGivesLettersWithTheirCountsAndAFullPreviewTable)
{
  // The literal is split after \xE6 because a hex escape takes in each hex digit that follows;
  // unsplit, the "b" would become part of the number.
  build(corpus("danish.txt"), {"\xE6"
                               "ble",
                               "\xF8l", "\xE5"});
  LogRecorder log;
  load();
  TBigCharPred cp;
  cp.Path = folder.string();
  cp.WordPred = &wp;
  cp.Load();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(contains(predict(wp, "Min bror S\xF8ren bor i \xC5r"), "\xC5rhus"));

  // The atoms keep the order the reader relies on, and the Danish letters
  // follow the context they had.
  const auto& atoms = cp.markov.quadgrams;
  ASSERT_FALSE(atoms.empty());
  EXPECT_TRUE(std::is_sorted(atoms.begin(), atoms.end(), quadless));
  // Asks which letters follow a blank, "h" and "\xE5", that is, a word beginning with these two
  // letters.
  EXPECT_NE(cp.markov.quadgram(' ', 'h', '\xE5').find('b'), std::string::npos); // håber
  const AnsiString common = cp.markov.unigram();
  EXPECT_GE(common.size(), 6u);
  for (char c : {'\xE6', '\xF8', '\xE5'})
    EXPECT_NE(common.find(c), std::string::npos);

  std::string table;
  ASSERT_TRUE(lumivox::readFile(folder / "charPredictTable.txt", table));
  std::istringstream rows(table);
  std::set<char> seen;
  // getline removes the line feed but leaves the carriage return, which is why a row has ten
  // characters: 1 + 8 + 1.
  for (std::string row; std::getline(rows, row);) {
    SCOPED_TRACE(row);
    // ASSERT, because the lines below take the row apart by fixed positions.
    ASSERT_EQ(row.size(), 10u); // letter, eight followers, CR
    EXPECT_EQ(row.back(), '\r');
    const std::string next = row.substr(1, 8);
    // Eight different characters, so no follower is listed twice.
    EXPECT_EQ(std::set<char>(next.begin(), next.end()).size(), 8u);
    seen.insert(row[0]);
  }
  for (char c : std::string("aeinorst\xE6\xF8\xE5"))
    EXPECT_TRUE(seen.count(c)) << c;
}

TEST_F(LanguageFolder, CorrectionsAndBannedWordsAreWrittenAsTheirReadersExpect)
{
  build({"the cat sat."});
  std::string data9, banned, data2;
  ASSERT_TRUE(lumivox::readFile(folder / "data9.kq", data9));
  ASSERT_TRUE(lumivox::readFile(folder / "ikkegodkendte.kq", banned));
  ASSERT_TRUE(lumivox::readFile(folder / "data2.kq", data2));
  EXPECT_EQ(data9, "teh the\r\n#\r\n");
  EXPECT_EQ(banned, "Darn\r\n");
  // The words stand in alphabetical order with numbers rising from 4. Unlike data9.kq, the file
  // ends right after the "#", with no line break.
  EXPECT_EQ(data2, "cat 4\r\nsat 5\r\nthe 6\r\n#");
}

TEST(LanguageModelBuilder, TooFewLettersForTheCharacterPreviewAreRefusedAndNothingIsWritten)
{
  TempDir temp;
  struct Case {
    // What counts is the number of different letters. "abc", "de" and "cab" have eight letters but
    // five different ones, a to e, and are refused; "abc" and "def" have six.
    const char* what;
    std::vector<AnsiString> words;
    bool refused;
  } cases[] = {
      {"nothing at all", {}, true},
      {"five letters", {"abc", "de", "cab"}, true},
      {"six letters", {"abc", "def"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageModelBuilder b;
    for (const AnsiString& w : c.words)
      b.addWord(w);
    const std::filesystem::path folder = temp / c.what;
    if (c.refused) {
      EXPECT_THROW(b.write(folder), std::invalid_argument);
      // The refusal has to come before the first file is written, or a half-made folder would be
      // left behind.
      EXPECT_FALSE(std::filesystem::exists(folder / "dict.factory"));
    } else {
      b.write(folder);
      LogRecorder log;
      TBigWordPred wp;
      TBigCharPred cp;
      cp.WordPred = &wp;
      wp.Path = cp.Path = folder.string();
      wp.clear();
      wp.Load();
      cp.Load();
      AnsiString letters;
      cp.Predict("", 0, letters);
      // With six letters known, a prediction without context offers them all.
      EXPECT_EQ(letters.size(), 6u);
      EXPECT_TRUE(log.lines.empty());
      // This test has no fixture to empty the dictionary, so it does so before the next row.
      mdict.clear();
    }
  }
}

TEST(CorpusText, OfferableWordsLoseTheirPunctuationAndHoldOnlyLetters)
{
  // Digits make a token no word, so "3rd 10:15 2-1" gives none. Angle brackets hide a word only
  // when they touch it: "<info>" is dropped, "< spaced >" is kept, and so is a name followed by a
  // colon.
  struct Case {
    AnsiString text;
    std::vector<AnsiString> words;
  } cases[] = {
      {"Hello, world!", {"Hello", "world"}},
      {"(don't) e-mail 'quoted'", {"don't", "e-mail", "quoted"}},
      {"3rd 10:15 2-1 -- ?!", {}},
      // As the predictor reads them: a full stop or a slash ends a word.
      {"e.g. U.S. and/or end.", {"e", "g", "U", "S", "and", "or", "end"}},
      {"rock-'n'-roll x-ray -dash- don't'", {"rock", "n", "roll", "x-ray", "dash", "don't"}},
      // Brackets and emphasis marks at a word's edges are not part of it;
      // inside a word they make it none.
      {"snake_case #tag [x] a|b $HOME \xA9 na\xEFve \xC5rhus", {"x", "na\xEFve", "\xC5rhus"}},
      {"[chorus] _the_ `you' |rain| {x}[y] is] ~[do]",
       {"chorus", "the", "you", "rain", "is", "do"}},
      // A word in angle brackets is a chat log's speaker or an address.
      {"<BenC> heh <info> <sage>: well <b>bold</b> < spaced > BenC:",
       {"heh", "well", "bold", "b", "spaced", "BenC"}},
      {"  caf\xE9   \xE6"
       "ble\t\xF8l  ",
       {"caf\xE9",
        "\xE6"
        "ble",
        "\xF8l"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<AnsiString> got;
    // corpusWords gives positions in the text, so the words are cut out of the original bytes.
    for (const lumivox::CorpusWord& w : lumivox::corpusWords(c.text))
      got.push_back(c.text.substr(w.start, w.length));
    EXPECT_EQ(got, c.words);
  }
}

TEST(CorpusText, FortunesLoseOverstrikingAndSplitAtPercentLines)
{
  // In "B\bB" and "_\bu" the character after the backspace stays. The two "%" lines in a row
  // enclose nothing and give no record, and "Last" counts without a closing "%".
  const std::string file =
      "First one,\nover two lines.\n%\nB\bBold and _\bu_\bn_\bd_\be_\br.\r\n%\n%\nLast";
  const std::vector<std::string> records = lumivox::fortuneRecords(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], "First one, over two lines.");
  EXPECT_EQ(records[1], "Bold and under.");
  EXPECT_EQ(records[2], "Last");
}

TEST(CorpusText, TypographicPunctuationBecomesTheKeyboardsAndLettersCodePage1252)
{
  // Code page 1252 has codes of its own for curly quotes, the dash and the ellipsis, yet the plain
  // characters are expected, so "It's" has the apostrophe a user types. The ellipsis becomes three
  // dots.
  EXPECT_EQ(lumivox::corpusToAnsi(
                "It\u2019s \u201Cfine\u201D \u2013 \u00E6\u00F8\u00E5 \u00C5rhus\u2026"),
            "It's \"fine\" - \xE6\xF8\xE5 \xC5rhus...");
}

TEST(CorpusText, EveryLineOfATextIsTextAndOnlyListsHaveComments)
{
  // A fortune or a sentence may begin with "#".
  const std::string text = "# 1 on the list\r\nfirst\r\n\r\n   \n#second";
  // Empty lines and lines of blanks are dropped, and the carriage return is cut off.
  EXPECT_EQ(lumivox::textLines(text),
            (std::vector<std::string>{"# 1 on the list", "first", "#second"}));
  EXPECT_EQ(lumivox::listLines(text), (std::vector<std::string>{"first"}));
}

TEST(CorpusText, TextUnitsTakeTheFirstLinesInCodePage1252OrAllWhenNoLimit)
{
  const std::string file = "#hashtag\n\u00C5rhus\nsecond\nthird\n";
  // The limit counts units, and the "#" line is one of them; 0 means no limit, which gives four
  // here.
  EXPECT_EQ(lumivox::textUnits(file, 2), (std::vector<AnsiString>{"#hashtag", "\xC5rhus"}));
  EXPECT_EQ(lumivox::textUnits(file, 0).size(), 4u);
}

} // namespace

TEST(CorpusText, AFileThatIsNoUtf8IsReadAsIso88591)
{
  struct Row {
    const char* name;
    std::string bytes;
    std::string utf8;
  };
  // Bytes that are not valid UTF-8 are read as one letter each: the lone \xC3 becomes U+00C3,
  // written \xC3\x83. The overlong form is refused as well, so its two bytes become two letters.
  const Row rows[] = {
      {"ascii", "hvordan\n", "hvordan\n"},
      {"utf-8 stays", "v\xC3\xA4lkommen\n", "v\xC3\xA4lkommen\n"},
      {"latin-1 letters", "v\xE4lkommen\nh\xF8st\n", "v\xC3\xA4lkommen\nh\xC3\xB8st\n"},
      {"a lead byte cut off at the end", "ok\xC3", "ok\xC3\x83"},
      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(lumivox::fileToUtf8(r.bytes), r.utf8);
  }
  // The way to code page 1252 and back gives the same byte, as both code pages have this letter at
  // \xE5.
  EXPECT_EQ(lumivox::corpusToAnsi(lumivox::fileToUtf8("s\xE5")), "s\xE5");
}
