/*
 * Tests word prediction, next-letter prediction and learning on a small language folder. The
 * fixture writes a word list and shipped count tables, loads them, and offers helpers that
 * predict, ask for letters or train with the caret at the end of the text. Predictions go from the
 * longest context to the shortest, adding the user's counts to the shipped ones, so expected lists
 * can be worked out from the numbers in the constructor. Loading also fills the global mdict,
 * which is why predictors are cleared when a test is done with them. Further tests cover saving,
 * reloading and faulty files.
 */
#include "language/BigWordPred.h"

#include "ModelFolder.h"
#include "language/TopLeaves.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lumivox::test::LogRecorder;
using lumivox::test::ModelFolder;
using lumivox::test::TempDir;
using lumivox::test::WordCounts;
using lumivox::test::Words;
using lumivox::test::wordsAndCounts;

// Holds all words that the fixture's tables mention, including "." as the context of a sentence
// end. Words such as zebra, flew and don't are left out on purpose of the tables, so tests can use
// them as words only the user wrote.
const Words kWords = {"the",  "cat",   "sat", "on",   "mat",   "dog",   "ran", "a",    "this",
                      "that", "there", "i",   "love", "thing", "think", "th",  "thus", "."};

// A language folder with every shipped table, and a predictor loaded from it.
class TBigWordPred : public ::testing::Test {
protected:
  // The files must be complete before load() reads them. The fixture shares its name with the
  // class under test, which is therefore written with a leading :: in this namespace.
  TBigWordPred() : folder(dir / "lang", kWords)
  {
    folder.writeDict();
    folder.writeUnigrams({{"the", 50},
                          {"a", 40},
                          {"cat", 30},
                          {"on", 20},
                          {"i", 15},
                          {"love", 12},
                          {"this", 11},
                          {"that", 10},
                          {"there", 9},
                          {"thing", 8},
                          {"think", 7},
                          {"mat", 6},
                          {"dog", 5},
                          {"sat", 4},
                          {"ran", 3}});
    folder.writeBigrams(
        {{"cat", {{"dog", 3}, {"mat", 9}, {"sat", 1}}},
         {"dog", {{"on", 3}, {"a", 3}, {"mat", 3}}},
         {"love", {{"thus", 4}, {"think", 2}}},
         {"the", {{"cat", 1}}},
         {".", {{"the", 9}, {"this", 4}, {"a", 7}, {"cat", 2}}}}); // after a sentence end
    folder.writeTrigrams({{"the", "cat", {{"sat", 4}, {"on", 5}}},
                          {"i", "love", {{"th", 5}, {"there", 1}, {"thing", 3}}}});
    load();
  }
  ~TBigWordPred() override { pred.clear(); }

  void load()
  {
    // Clearing first lets a test call this again to act out a restart. Learned words that were not
    // saved are lost by it.
    pred.clear();
    pred.Path = folder.path.string();
    pred.UserPath = folder.path.string();
    pred.Load();
  }

  // n limits the length of the whole list, and minlength is the shortest word offered.
  Words predict(const AnsiString& text, unsigned n = 100, unsigned minlength = 0)
  {
    Words result;
    pred.Predict(text, static_cast<unsigned>(text.size()), result, n, minlength);
    return result;
  }

  AnsiString letters(const AnsiString& text, AnsiString start = "")
  {
    pred.PredictLetters(text, static_cast<unsigned>(text.size()), start);
    return start;
  }

  // A call learns the newest finished word, so the text normally ends in a blank; a word still
  // being typed is not counted.
  void train(const AnsiString& text, int times = 1)
  {
    for (int i = 0; i < times; ++i)
      pred.Train(text, static_cast<unsigned>(text.size()));
  }

  TempDir dir;
  ModelFolder folder;
  ::TBigWordPred pred;
};

TEST_F(TBigWordPred, LongerContextsComeFirstAndTheUsersCountsAddToTheShippedOnes)
{
  train("the cat sat ", 2);
  train("the cat ran ");
  // (the, cat): sat 4 + 2, on 5, ran 0 + 1; cat: mat 9, dog 3 (sat, ran are
  // listed); then the single words by count.
  EXPECT_EQ(predict("the cat "), (Words{"sat", "on", "ran", "mat", "dog", "the", "a", "cat", "i",
                                        "love", "this", "that", "there", "thing", "think"}));
  // The limit cuts the ranking short without changing the order of what remains.
  EXPECT_EQ(predict("the cat ", 4), (Words{"sat", "on", "ran", "mat"}));
}

TEST_F(TBigWordPred, AWordTheUserWroteOnceDoesNotPushAFrequentShippedWordAside)
{
  train("the cat ran ");
  // on has 5 and sat has 4, while ran has just the user's 1 and finds no place among two.
  EXPECT_EQ(predict("the cat ", 2), (Words{"on", "sat"}));
  EXPECT_EQ(predict("I love th", 1), (Words{"th"}));
  train("I love that ");
  EXPECT_EQ(predict("I love th", 1), (Words{"th"}));
  // What the user writes often rises above it.
  train("the cat ran ", 5);
  // ran now has 1 + 5 = 6 and passes on with 5. In the same way that reaches 6 below and passes th
  // with 5.
  EXPECT_EQ(predict("the cat ", 2), (Words{"ran", "on"}));
  train("I love that ", 5);
  EXPECT_EQ(predict("I love th", 2), (Words{"that", "th"}));
  // A word only the user wrote is offered too, each word once.
  train("the cat flew ");
  // flew has a count of 1 but stands before mat with 9, because it comes from the two-word context
  // and mat only from the context of cat.
  EXPECT_EQ(predict("the cat ", 5), (Words{"ran", "on", "sat", "flew", "mat"}));
}

TEST_F(TBigWordPred, PunctuationTypedBeforeAWordLeavesItsCompletions)
{
  // Under (i, love) the pattern th matches th 5, thing 3 and there 1. The same list must come back
  // whatever punctuation stands directly before the pattern.
  const Words plain = predict("I love th", 3);
  ASSERT_EQ(plain, (Words{"th", "thing", "there"}));
  for (const char* text : {"I love \"th", "I love (th", "I love 'th", "I love -th"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(predict(text, 3), plain);
  }
  // Right after the punctuation the next word is predicted.
  EXPECT_EQ(predict("the cat \"", 2), predict("the cat ", 2));
}

TEST_F(TBigWordPred, LearningTakesAWordWithAnApostropheOrAHyphenWhole)
{
  train("I don't know ");
  train("a mid-air stop ");
  // Stops the test here if the context is absent, since the next check dereferences the result.
  ASSERT_NE(pred.userbigrams().findatom("don't"), nullptr);
  EXPECT_EQ(wordsAndCounts(pred.userbigrams().findatom("don't")->leaves),
            (WordCounts{{"know", 1}}));
  ASSERT_NE(pred.usertrigrams().findatom("i", "don't"), nullptr);
  ASSERT_NE(pred.userbigrams().findatom("mid-air"), nullptr);
  for (const AnsiString fragment : {"don", "t", "mid", "air"}) {
    SCOPED_TRACE(fragment);
    EXPECT_EQ(pred.userbigrams().findatom(fragment), nullptr);
    // The fragments must not have been counted as single words either, not just be absent as
    // contexts.
    for (const auto& l : pred.userunigrams().leaves)
      EXPECT_NE(mdict.getword(l.id), fragment);
  }
  // The learned word completes after its apostrophe.
  train("you don't ");
  EXPECT_EQ(predict("we don'", 1), (Words{"don't"}));
}

TEST_F(TBigWordPred, OnEqualCountsTheEarlierLeafKeepsItsPlaceAndTheLaterIsListedFirst)
{
  // After dog: a 3, mat 3, on 3 in key order; two places.
  EXPECT_EQ(predict("dog ", 2), (Words{"mat", "a"}));
}

TEST_F(TBigWordPred, ASentenceStartAsksTheContextOfTheSentenceEnd)
{
  // The context "." gives the 9, a 7, this 4 and cat 2. The fifth place goes to on, the most
  // frequent single word not yet listed.
  EXPECT_EQ(predict("", 5), (Words{"the", "a", "this", "cat", "on"}));
  EXPECT_EQ(predict("Done. ", 3), (Words{"the", "a", "this"}));
}

TEST_F(TBigWordPred, ACapitalisedPatternCompletesByKeyAndCapitalisesTheList)
{
  // The list is not empty at the start, to show that words already in it are capitalised along
  // with the new ones. The context "." supplies The and This; the single words that start with th
  // follow by count.
  Words result{"hej"};
  pred.Predict("Hi. Th", 6, result, 100, 0);
  EXPECT_EQ(result, (Words{"Hej", "The", "This", "That", "There", "Thing", "Think"}));
}

TEST_F(TBigWordPred, MinimumLengthKeepsShortWordsOutAndRebuildsTheFrequentWords)
{
  // From the context "." a is too short and drops out; from the single words on and i do.
  EXPECT_EQ(predict("", 100, 3), (Words{"the", "this", "cat", "love", "that", "there", "thing",
                                        "think", "mat", "dog", "sat", "ran"}));
  // No context at all: only the frequent words answer.
  EXPECT_EQ(predict("zebra ", 5, 3), (Words{"the", "cat", "love", "this", "that"}));
  // The call before asked for words of at least 3 letters. Its selection of frequent words must
  // not be reused here, or a, on and i would be missing.
  EXPECT_EQ(predict("zebra ", 5, 0), (Words{"the", "a", "cat", "on", "i"}));
}

TEST_F(TBigWordPred, AFullListGetsNothingMore)
{
  // Entries already in the list count towards the limit, so two words use up a limit of 2.
  Words result{"x", "y"};
  pred.Predict("the cat ", 8, result, 2, 0);
  EXPECT_EQ(result, (Words{"x", "y"}));
}

TEST_F(TBigWordPred, LettersComeFromTheSameContextsInBackOffOrder)
{
  train("I love this ");
  train("I love that ", 2);
  // (i, love), the user's counts added to the shipped ones: i = this 1 +
  // thing 3, a = that 2, e = there 1 (th adds nothing); then love: thus -> u.
  // What the user wrote twice does not push the shipped thing's i aside.
  EXPECT_EQ(letters("I love th"), "iaeu");
  EXPECT_EQ(letters("I love th", "e"), "eiau");
  // Without a pattern: the first letters of the words after the context.
  EXPECT_EQ(letters("the cat "), "osmd");
}

TEST_F(TBigWordPred, TrainingCountsTheNewestWordUnderEachContextOnce)
{
  train("the cat sat ", 2);
  ASSERT_NE(pred.usertrigrams().findatom("the", "cat"), nullptr);
  EXPECT_EQ(wordsAndCounts(pred.usertrigrams().findatom("the", "cat")->leaves),
            (WordCounts{{"sat", 2}}));
  // Only sat is counted: cat gets no count under the, though the trained text holds that pair as
  // well.
  EXPECT_EQ(wordsAndCounts(pred.userbigrams().findatom("cat")->leaves), (WordCounts{{"sat", 2}}));
  EXPECT_EQ(wordsAndCounts(pred.userunigrams().leaves), (WordCounts{{"sat", 2}}));

  // Key collection stops at a sentence end, so "." is the sole key and gets a count without any
  // context.
  train("Hello there. ");
  EXPECT_EQ(wordsAndCounts(pred.userunigrams().leaves), (WordCounts{{".", 1}, {"sat", 2}}));
  train("Hello");
  // The unfinished word added nothing: the single words are still "." and sat, and the sole
  // two-word context is still cat.
  EXPECT_EQ(pred.userunigrams().leaves.size(), 2u);
  EXPECT_EQ(pred.userbigrams().atoms.size(), 1u);
}

TEST_F(TBigWordPred, LearnedWordsAreSavedByWordAndReadBackAfterAReload)
{
  train("the zebra ", 1);
  train("Zebras eat grass ");
  ASSERT_TRUE(pred.Save());
  // Contexts are written in word order, eat before the, although the was trained first. The file
  // holds words instead of ids, so words missing from the shipped list can be read back.
  EXPECT_EQ(dir.read("lang/2gram.user"), "2\r\neat 1 grass 1 -1\r\nthe 1 zebra 1 -1\r\n");
  const Words before = predict("the ");
  load();
  EXPECT_EQ(predict("the "), before);
  EXPECT_EQ(wordsAndCounts(pred.usertrigrams().findatom("zebras", "eat")->leaves),
            (WordCounts{{"grass", 1}}));
}

TEST_F(TBigWordPred, AMissingUserFolderIsLoggedAndTheOldFilesStay)
{
  train("the cat sat ");
  pred.UserPath = (dir / "gone").string();
  LogRecorder log;
  EXPECT_FALSE(pred.Save());
  EXPECT_TRUE(log.contains("TBigWordPred::Save"));
  // Save reports the failure instead of creating the folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST_F(TBigWordPred, WithoutALoadSaveLeavesTheUsersFilesAlone)
{
  train("the zebra ");
  ASSERT_TRUE(pred.Save());
  const std::string taught = dir.read("lang/2gram.user");
  pred.clear();    // as a layout without a language folder leaves it
  LogRecorder log; // training without a word list is logged
  train("the cat sat ");
  // Without a load there is nothing to save, which is a success, not an error. Writing the empty
  // tables out would wipe what the user taught in earlier sessions.
  EXPECT_TRUE(pred.Save());
  EXPECT_EQ(dir.read("lang/2gram.user"), taught);

  ::TBigWordPred fresh;
  fresh.UserPath = folder.path.string();
  EXPECT_TRUE(fresh.Save());
  EXPECT_EQ(dir.read("lang/2gram.user"), taught);
}

TEST_F(TBigWordPred, AUserFileThatCouldNotBeReadIsKeptBySave)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads files without read permission";
  train("the zebra ");
  ASSERT_TRUE(pred.Save());
  const auto path = folder.path / "2gram.user";
  const std::string taught = dir.read("lang/2gram.user");
  // Write permission stays while read permission goes. The system would thus let Save overwrite
  // the file, and it is the predictor that has to refuse, since its tables lack what it could not
  // read.
  chmod(path.c_str(), 0200);
  load();
  train("the cat sat ");
  LogRecorder log;
  EXPECT_FALSE(pred.Save());
  EXPECT_TRUE(log.contains("2gram.user could not be read and is kept"));
  // Makes the file readable again for the comparison below.
  chmod(path.c_str(), 0600);
  EXPECT_EQ(dir.read("lang/2gram.user"), taught);
}

TEST_F(TBigWordPred, ClearThenLoadGivesTheSameTablesAsTheFirstLoad)
{
  const Words first = predict("the cat ");
  // A leaf count that grew on the second load would reveal data left over from the first one.
  const auto leaves = pred.factorybigrams().numleaves;
  load();
  EXPECT_EQ(predict("the cat "), first);
  EXPECT_EQ(pred.factorybigrams().numleaves, leaves);
}

TEST_F(TBigWordPred, AFolderWithoutModelFilesPredictsNothingAndSaysWhy)
{
  // These locals hide the fixture's members of the same name, so the test runs on a predictor that
  // has never had a model.
  TempDir dir;
  LogRecorder log;
  ::TBigWordPred pred;
  pred.Path = (dir / "empty").string();
  pred.Load();
  EXPECT_TRUE(log.contains("dict.factory is missing"));
  Words result{"kept"};
  // One call has a context and a pattern, the other has neither; both must leave the list as it
  // was.
  pred.Predict("the ca", 6, result, 100, 0);
  pred.Predict("", 0, result, 100, 0);
  EXPECT_EQ(result, (Words{"kept"}));
  AnsiString letters;
  pred.PredictLetters("the ca", 6, letters);
  EXPECT_EQ(letters, "");
  pred.clear();
}

TEST_F(TBigWordPred, AnEmptyShippedFileIsLoggedAndLeavesItsTableEmpty)
{
  const char* files[] = {"dict.factory", "1gram.factory.compressed", "2gram.factory.compressed2",
                         "3gram.factory.compressed2"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    TempDir other;
    ModelFolder copy(other / "lang", kWords);
    copy.writeDict();
    copy.writeUnigrams({{"the", 5}});
    copy.writeBigrams({{"the", {{"cat", 1}}}});
    copy.writeTrigrams({{"the", "cat", {{"sat", 1}}}});
    // Replaces one of the four valid files, so anything else that turns out empty does so as a
    // consequence.
    copy.write(name, "");
    LogRecorder log;
    ::TBigWordPred empty;
    empty.Path = copy.path.string();
    empty.Load();
    EXPECT_TRUE(log.contains(std::string(name) + " is empty"));
    // Table entries refer to words by id. Without the word list no id is valid and all three
    // tables end up empty; an empty table file affects just its own table.
    const bool dictGone = std::string(name) == "dict.factory";
    EXPECT_EQ(empty.factoryunigrams().leaves.empty(),
              dictGone || std::string(name) == "1gram.factory.compressed");
    EXPECT_EQ(empty.factorybigrams().numbranches == 0,
              dictGone || std::string(name) == "2gram.factory.compressed2");
    EXPECT_EQ(empty.factorytrigrams().numbranches == 0,
              dictGone || std::string(name) == "3gram.factory.compressed2");
    empty.clear();
  }
}

TEST_F(TBigWordPred, ShippedTablesWhoseIdsTheWordListLacksAreDropped)
{
  // A word list that lost its words: every table names ids it does not have.
  TempDir dir;
  ModelFolder folder(dir / "lang", kWords);
  folder.writeUnigrams({{"the", 5}});
  folder.writeBigrams({{"the", {{"cat", 1}}}});
  folder.writeTrigrams({{"the", "cat", {{"sat", 1}}}});
  // A well-formed list of zero words, unlike the zero-byte file in the test above: the list itself
  // loads and the tables fail on their ids.
  folder.write("dict.factory", "0\r\n");
  LogRecorder log;
  ::TBigWordPred pred;
  pred.Path = folder.path.string();
  pred.Load();
  EXPECT_EQ(pred.factoryunigrams().leaves.size(), 0u);
  EXPECT_EQ(pred.factorybigrams().numbranches, 0);
  EXPECT_EQ(pred.factorytrigrams().numbranches, 0);
  EXPECT_TRUE(log.contains("T2gstaticmarkov::Input"));
  EXPECT_TRUE(log.contains("T3gstaticmarkov::Input"));
  EXPECT_TRUE(log.contains("T1gmarkov::Input"));
  pred.clear();
}

TEST_F(TBigWordPred, WithTheSixKeyGeneratorAPatternFindsEveryWordItsKeysCanStandFor)
{
  // Keys under the six groups: hus fup, fyr fup, ivy fuu, gud fua, hej faf.
  TempDir other;
  ModelFolder six(other / "lang", {"hus", "fyr", "ivy", "gud", "hej", "."});
  six.writeDict();
  six.writeBigrams({{".", {{"hus", 1}, {"fyr", 5}, {"ivy", 2}, {"gud", 3}, {"hej", 9}}}});
  ::TBigWordPred t9;
  t9.KeyGenerator = mgT9;
  t9.Path = six.path.string();
  t9.Load();
  Words result;
  t9.Predict("hu", 2, result, 100, 0);
  // The pattern hu has the key fu, which also fits fyr, ivy and gud, so they are ranked by count:
  // 5, 3, 2, 1. hej has the highest count, 9, but its key begins with fa.
  EXPECT_EQ(result, (Words{"fyr", "gud", "ivy", "hus"}));
  AnsiString letters;
  t9.PredictLetters("gu", 2, letters); // the third letter of each word of key fu..
  EXPECT_EQ(letters, "rdys");
  t9.clear();
}

TEST_F(TBigWordPred, UserFilesComeFromUserPathElsePathElseTheCurrentFolder)
{
  struct Case {
    const char* what;
    const char* path;
    const char* userPath;
    const char* userFolder; // where "1gram.user" is read
  };
  const Case cases[] = {
      {"both set", "lang", "mine", "mine"},
      {"user path empty", "lang", "", "lang"},
      {"user path blank", "lang", "  ", "lang"},
      {"both empty", "", "", "."},
      {"both blank", " ", " ", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Makes "." mean the temporary folder. It is declared after dir, so it is destroyed before it.
    lumivox::test::CurrentDir here(dir.path());
    std::filesystem::create_directories(dir / "lang");
    std::filesystem::create_directories(dir / "mine");
    // An empty or blank Path means the current folder, so the word list has to be written there
    // for those cases.
    const std::string factoryFolder = *c.path && std::string(c.path) != " " ? c.path : ".";
    dir.write(factoryFolder + "/dict.factory", "1 ord");
    dir.write(std::string(c.userFolder) + "/1gram.user", "1 mit 3 -1");
    ::TBigWordPred pred;
    pred.Path = c.path;
    pred.UserPath = c.userPath;
    pred.Load();
    EXPECT_EQ(mdict.getword(0), "ord");
    // mit is not in the shipped list, which holds just ord, so it can only have come from the user
    // file in the expected folder.
    EXPECT_EQ(wordsAndCounts(pred.userunigrams().leaves), (WordCounts{{"mit", 3}}));
    pred.clear();
  }
}

TEST(lettersbycount, HigherCountsFirstAndOnTiesTheGreaterSignedByte)
{
  struct Case {
    std::vector<std::pair<char, std::uint32_t>> counts;
    const char* start;
    const char* result;
  };
  // On equal counts b beats a, but o beats \xF8, because that byte is -8 as a signed char. Letters
  // already in the start string keep their place and are not repeated, and a letter added with a
  // count of 0 is still listed.
  const Case cases[] = {
      {{{'a', 5}, {'b', 5}}, "", "ba"},
      {{{'o', 5}, {'\xF8', 5}}, "", "o\xF8"},
      {{{'a', 1}, {'z', 7}, {'e', 3}}, "e", "eza"},
      {{{'q', 0}}, "", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Tcounts counts;
    for (auto [letter, n] : c.counts)
      counts.add(letter, n);
    AnsiString res = c.start;
    lettersbycount(res, counts);
    EXPECT_EQ(res, c.result);
  }
}

TEST(Tcounts, ASumStopsAtTheLargest32BitValue)
{
  Tcounts counts;
  counts.add('a', 0xFFFFFFF0u);
  // The true sum is 0x100000010. Wrapped to 32 bits it would be 0x10, and a very frequent letter
  // would drop to the end of the list.
  counts.add('a', 0x20u);
  EXPECT_EQ(counts.count['a'], 0xFFFFFFFFu);
}

} // namespace
