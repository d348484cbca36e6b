/*
 * Tests letter prediction against small hand-made letter models. A test fills count tables through
 * chained calls, the fixture writes them as a model file into a temporary folder, loads it and
 * asks for the letters that may follow a text. The answers are strings in ranking order, so one
 * comparison checks which letters are offered, their order and that none comes twice. Later tests
 * feed the reader damaged, empty or missing files, and the last ones use the tables and the
 * merging function without any file.
 */
#include "language/BigCharPred.h"

#include "ModelFolder.h"
#include "language/BigWordPred.h"

#include <gtest/gtest.h>

namespace {

using lumivox::test::LogRecorder;
using lumivox::test::ModelFolder;
using lumivox::test::TempDir;

// Positions of the default alphabet: blank 0, a..z 1..26, æ ø å 27..29, A.. 30.
int at(char c)
{
  return Tcmarkov().index(c);
}

// Setters return the object itself so that a whole model can be written as one expression. Letters
// are turned into table positions with the default alphabet, whatever alphabet the folder under
// test declares.
class LetterModel {
public:
  LetterModel& unigram(char c, std::uint32_t n)
  {
    m.unigrams[at(c)] = n;
    return *this;
  }
  LetterModel& bigram(char a, char c, std::uint32_t n)
  {
    m.bigramat(at(a), at(c)) = n;
    return *this;
  }
  LetterModel& trigram(char a, char b, char c, std::uint32_t n)
  {
    m.trigramat(at(a), at(b), at(c)) = n;
    return *this;
  }
  LetterModel& quadgram(char a, char b, char c, char next, std::uint32_t n)
  {
    // Atoms hold the letters themselves, not alphabet positions, so a letter outside the alphabet
    // can be stored here.
    m.quadgrams.push_back({a, b, c, next, n});
    return *this;
  }
  std::string bytes() const { return lumivox::letterModelBytes(m); }

  Tcmarkov m;
};

class TBigCharPred : public ::testing::Test {
protected:
  // Path and WordPred must be set before Load. Tests that need a charset.txt write it before
  // calling this, since the alphabet is read during the load.
  void load(const LetterModel& model)
  {
    std::filesystem::create_directories(dir / "lang");
    dir.write("lang/charpred.compressed", model.bytes());
    pred.Path = (dir / "lang").string();
    pred.WordPred = &words;
    pred.Load();
  }
  // The caret is the end of the text. Letters passed in stay at the front of the answer and are
  // not offered again.
  AnsiString predict(const AnsiString& text, AnsiString letters = "")
  {
    pred.Predict(text, static_cast<unsigned>(text.size()), letters);
    return letters;
  }

  TempDir dir;
  TBigWordPred words; // not loaded: it offers no letters
  ::TBigCharPred pred;
};

TEST_F(TBigCharPred, AfterABlankTheLettersThatBeginWordsComeFirst)
{
  load(LetterModel()
           .bigram(' ', 'h', 5)
           .bigram(' ', 'd', 3)
           .unigram('e', 10)
           .unigram('t', 4)
           .unigram('h', 1));
  // The row after a blank gives h 5 and d 3, then the single letters give e 10 and t 4; h is
  // already listed. An empty text is treated like one that ends in a blank.
  EXPECT_EQ(predict("hej "), "hdet");
  EXPECT_EQ(predict(""), "hdet");
}

TEST_F(TBigCharPred, TheLastThreeLettersOfAWordAskTheLongestContextFirst)
{
  // For "hus" the contexts answer in turn: h-u-s gives k and e, u-s adds t (its e is taken), s
  // adds a (its k is taken), and the single letters add z. The count of 9 under h-u-t belongs to
  // another context and must not show up.
  load(LetterModel()
           .quadgram('h', 'u', 's', 'e', 2)
           .quadgram('h', 'u', 's', 'k', 2)
           .quadgram('h', 'u', 't', 'x', 9)
           .trigram('u', 's', 't', 3)
           .trigram('u', 's', 'e', 1)
           .bigram('s', 'k', 1)
           .bigram('s', 'a', 1)
           .trigram(' ', 'i', 'n', 4)
           .bigram('i', 'g', 2)
           .bigram('i', 'n', 1)
           .unigram('e', 9)
           .unigram('z', 1));
  // 4-gram: equal counts, the greater letter first; 2-gram: equal counts, the
  // higher alphabet position first; no letter twice.
  EXPECT_EQ(predict("et hus"), "ketaz");
  EXPECT_EQ(predict("mit hus", "z"), "zketa");
  // A one-letter word is predicted with its start.
  EXPECT_EQ(predict("i"), "ngez");
  // A long word: only its last three letters count.
  EXPECT_EQ(predict("skrivehus"), "ketaz");
}

TEST_F(TBigCharPred, DanishLettersAreFoundAsContextAndOfferedAsNextLetters)
{
  load(LetterModel()
           .quadgram(' ', 'k', '\xF8', 'e', 1)
           .quadgram(' ', 'k', '\xF8', '\xE5', 3)
           .quadgram(' ', 'k', 'a', 'x', 5)
           .quadgram('\xE5', 'a', 'b', 'c', 5)
           .quadgram('z', 'z', 'z', 'z', 5));
  // The literal is split because e is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(predict("k\xF8"), "\xE5"
                              "e");
  EXPECT_EQ(predict("\xE5"
                    "ab"),
            "c");
}

TEST_F(TBigCharPred, TheWordPredictorsLettersComeFirst)
{
  ModelFolder folder(dir / "words", {"hus", "hugge", "."});
  folder.writeDict();
  folder.writeBigrams({{".", {{"hus", 3}, {"hugge", 1}}}});
  words.Path = folder.path.string();
  words.Load();
  load(LetterModel().trigram(' ', 'h', 'u', 1).bigram('u', 'n', 1).unigram('e', 1));
  // After "hu" the word list offers s (hus, 3) and g (hugge, 1). The letter model then adds n from
  // the row of u and e from the single letters; its trigram has the context blank-h, so it does
  // not answer here.
  EXPECT_EQ(predict("hu"), "sgne");
  words.clear();
}

TEST_F(TBigCharPred, TheLastNonEmptyLineOfCharsetTxtIsTheAlphabetAndOnlyItsLettersAreOffered)
{
  // Counts for rows past the end of the folder's alphabet (a table made for
  // a longer one) and an atom whose letter is not in it offer nothing.
  LetterModel model;
  // In the alphabet "abc" position 0 is a, while position 5 lies past its end.
  model.m.unigrams[0] = 1;
  model.m.unigrams[5] = 7;
  model.quadgram(' ', 'a', 'b', '!', 5).quadgram(' ', 'a', 'b', 'c', 1);
  dir.write("lang/charset.txt", "xyz\r\nabc\r\n\r\n");
  load(model);
  EXPECT_EQ(pred.markov.charset, "abc");
  EXPECT_EQ(predict(""), "a");
  // The atom with "!" has the higher count but is dropped, so c comes first; a follows from the
  // single letters.
  EXPECT_EQ(predict("ab"), "ca");

  // A folder without "charset.txt" has the default alphabet, not the last
  // folder's.
  std::filesystem::create_directories(dir / "other");
  dir.write("other/charpred.compressed", model.bytes());
  pred.Path = (dir / "other").string();
  pred.Load();
  EXPECT_EQ(pred.markov.charset, DefaultLetterAlphabet);
}

TEST_F(TBigCharPred, AMissingModelFileGivesNoLettersOfTheLanguageBeforeAndIsLogged)
{
  load(LetterModel().unigram('e', 3).bigram(' ', 'e', 2).quadgram('a', 'b', 'c', 'd', 1));
  // Shows that the first model really answered, so the empty answers below can only come from the
  // failed second load.
  ASSERT_EQ(predict(""), "e");
  pred.Path = (dir / "nothing").string();
  LogRecorder log;
  pred.Load();
  EXPECT_EQ(predict(""), "");
  EXPECT_EQ(predict("abc"), "");
  EXPECT_TRUE(log.contains("charpred.compressed is missing"));
}

TEST_F(TBigCharPred, ADamagedModelFileGivesNoCountsAndALoggedError)
{
  const std::string good = LetterModel()
                               .unigram('e', 3)
                               .quadgram('a', 'b', 'c', 'd', 1)
                               .quadgram('b', 'b', 'c', 'd', 1)
                               .bytes();
  std::string swapped = good;
  // An atom takes 8 bytes, so this exchanges the last two and puts b-b-c before a-b-c.
  std::swap_ranges(swapped.end() - 16, swapped.end() - 8, swapped.end() - 8);
  // The atom count is the last 4 bytes of the fixed-size part. Replacing it with the largest
  // 32-bit value announces atoms that do not follow.
  std::string huge = good.substr(0, Tcmarkov::filesize - 4);
  lumivox::putU32(huge, 0xFFFFFFFF);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut inside the tables", good.substr(0, 1000)},
      {"cut inside the atoms", good.substr(0, good.size() - 3)},
      {"more atoms announced than the file holds", huge},
      {"atoms out of order", swapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tcmarkov m;
    // A count from before the read: a failed Input must clear it too, not just refuse the new
    // data.
    m.unigrams[1] = 4;
    LogRecorder log;
    m.Input(c.bytes);
    EXPECT_EQ(m.unigram(), "");
    EXPECT_TRUE(m.quadgrams.empty());
    EXPECT_TRUE(log.contains("Tcmarkov::Input"));
  }
}

TEST_F(TBigCharPred, AnEmptyModelFileIsLoggedAndClearsTheCounts)
{
  load(LetterModel().unigram('e', 3));
  dir.write("lang/charpred.compressed", "");
  LogRecorder log;
  pred.Load();
  EXPECT_EQ(pred.markov.unigram(), "");
  EXPECT_TRUE(log.contains("charpred.compressed is empty"));
}

TEST_F(TBigCharPred, WithoutAWordPredictorTheLetterModelAloneAnswersAndTheMisuseIsLogged)
{
  load(LetterModel().unigram('e', 3));
  pred.WordPred = nullptr;
  LogRecorder log;
  EXPECT_EQ(predict("x"), "e");
  EXPECT_TRUE(log.contains("TBigCharPred::Predict"));
}

TEST(Tcmarkov, LettersOutsideTheAlphabetHaveNoRowAndTheAtomsNeedNone)
{
  Tcmarkov m;
  m.setcharset("ab");
  // With the alphabet "ab", a is position 0 and b is position 1, so this is the count of b after
  // a.
  m.bigramat(0, 1) = 1;
  m.quadgrams.push_back({'#', '#', '#', '!', 2});
  EXPECT_EQ(m.bigram('a'), "b");
  EXPECT_EQ(m.bigram('q'), "");
  EXPECT_EQ(m.trigram('a', 'q'), "");
  EXPECT_EQ(m.quadgram('#', '#', '#'), ""); // "!" is no letter of the alphabet
  m.quadgrams.push_back({'#', '#', '#', 'a', 1});
  EXPECT_EQ(m.quadgram('#', '#', '#'), "a");
  EXPECT_EQ(m.letterat(2), '\xFF');
}

TEST(appendnewletters, AppendsOnlyLettersNotYetHeldInSourceOrder)
{
  AnsiString res = "ab";
  appendnewletters(res, "cbdc");
  EXPECT_EQ(res, "abcd");
}

} // namespace
