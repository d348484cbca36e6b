/*
 * Exercises a language component that loads a factory and a user dictionary, learns unknown words
 * into the user one, saves it, searches and completes over both, and splits text into tokens.
 * Tests that need files build a LanguageFolder, which writes both files and points the component
 * at them; they set handlers or a key generator and then call Load. Load puts a transducer broker
 * in force, and clear or initTranduce must take it away before another key generator can be set.
 * Save writes the user file only after a Load, and not over one that exists but could not be read.
 */
#include "language/KqLanguage.h"

#include "platform/os/Files.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/SysUtils.h"
#include "support/TempDir.h"
#include "support/ThrowingAssertions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Words = std::vector<AnsiString>;
namespace fs = std::filesystem;

// A language folder in a fresh temporary folder, which is also the current
// folder (the error log goes there). Path and UserPath point at it.
class LanguageFolder {
public:
  LanguageFolder(const std::string& factory, const std::string& user) : cd(dir.path())
  {
    // The factory dictionary is data2.kq and the user dictionary data6.kq. Both exist from the
    // start; a test that wants one missing removes it before Load.
    dir.write("data2.kq", factory);
    dir.write("data6.kq", user);
    lang.Path = dir.path().string();
    lang.UserPath = dir.path().string();
  }

  // The order of these members matters: cd is initialised from the path of dir, and lang is
  // destroyed first, while the folder is still there and current.
  lumivox::test::TempDir dir;
  lumivox::test::CurrentDir cd;
  TKqLanguage lang{nullptr};
};

using lumivox::test::ThrowingAssertions;

// Factory words have small indexes and learned words start at 1000001, so a returned index also
// tells which dictionary answered.
const char* const kFactory = "hej 10\nHans 11\ndu 12\nhus 13\nhave 14\nhat 15\nKim 16\n#\n";

} // namespace

// ---- Loading and saving ------------------------------------------------------------

TEST(TKqLanguage, LoadReadsBothDictionariesAndFiresOnAfterLoad)
{
  LanguageFolder f(kFactory, "bil 1000001 #");
  int afterLoad = 0;
  f.lang.OnAfterLoad = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &f.lang);
    ++afterLoad;
  };
  f.lang.Load();
  EXPECT_EQ(afterLoad, 1);
  EXPECT_EQ(f.lang.findwordnoadd("hej"), 10);
  EXPECT_EQ(f.lang.findwordnoadd("bil"), 1000001);
  EXPECT_TRUE(f.lang.loadProblems().empty());
  EXPECT_FALSE(fs::exists(f.dir / "Errorlog.txt"));
}

TEST(TKqLanguage, AMissingUserFileIsReportedOnceWhenTheHandlerCreatesIt)
{
  LanguageFolder f(kFactory, "");
  fs::remove(f.dir / "data6.kq");
  Words reported;
  f.lang.OnLoadFailed = [&](TObject* Sender, const AnsiString& S) {
    EXPECT_EQ(Sender, &f.lang);
    reported.push_back(S);
    // The file has to exist by the time the handler returns, since Load then tries the same name
    // once more. A lone hash is a valid empty dictionary, so the second try succeeds, OnAfterLoad
    // still fires, and learning starts at 1000001.
    lumivox::writeFileAtomic(S, "#\r\n"); // as the main window's handler does
  };
  int afterLoad = 0;
  f.lang.OnAfterLoad = [&](TObject*) { ++afterLoad; };
  f.lang.Load();
  EXPECT_EQ(reported, (Words{(f.dir / "data6.kq").string()}));
  EXPECT_EQ(afterLoad, 1);
  EXPECT_EQ(f.lang.findwordoradd("bil"), 1000001);
  EXPECT_EQ(f.lang.findwordoradd("cykel"), 1000002);
}

TEST(TKqLanguage, AFileThatStaysUnloadableIsRetriedOnceAndLoadingGoesOn)
{
  LanguageFolder f(kFactory, "");
  fs::remove(f.dir / "data6.kq");
  fs::remove(f.dir / "data2.kq");
  Words reported;
  f.lang.OnLoadFailed = [&](TObject*, const AnsiString& S) { reported.push_back(S); };
  int afterLoad = 0;
  f.lang.OnAfterLoad = [&](TObject*) { ++afterLoad; };
  f.lang.Load();
  const AnsiString user = (f.dir / "data6.kq").string(), factory = (f.dir / "data2.kq").string();
  // Each file is reported on its first try and again on its single retry, the user file before the
  // factory file. A handler that repairs nothing therefore cannot keep Load going round, but
  // OnAfterLoad stays silent.
  EXPECT_EQ(reported, (Words{user, user, factory, factory}));
  EXPECT_EQ(afterLoad, 0);
  // The component works with empty dictionaries.
  EXPECT_EQ(f.lang.findwordnoadd("hej"), Dunknown);
  // The factory dictionary is empty, so hej is learned as a user word. The numbering from 1000001
  // holds even though the user file never loaded.
  EXPECT_EQ(f.lang.findwordoradd("hej"), 1000001);

  // Without any handler the same holds.
  TKqLanguage bare(nullptr);
  bare.Path = (f.dir / "nowhere").string();
  bare.Load();
  EXPECT_EQ(bare.findwordnoadd("hej"), Dunknown);
}

TEST(TKqLanguage, ADamagedUserFileLosesOnlyItsBadEntriesAndIsReported)
{
  // Two faults in one file: cykel has an index that is no number, and fly stands at the end with
  // neither an index nor a closing hash.
  LanguageFolder f(kFactory, "bil 1000001 cykel x9 tog 1000003 fly");
  Words reported;
  f.lang.OnLoadFailed = [&](TObject*, const AnsiString& S) { reported.push_back(S); };
  f.lang.Load();
  // OnLoadFailed is for a file that cannot be loaded at all. Damage inside a file goes to
  // loadProblems and the error log instead, so a handler that writes a fresh file does not wipe
  // the good entries.
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(f.lang.findwordnoadd("bil"), 1000001);
  EXPECT_EQ(f.lang.findwordnoadd("tog"), 1000003);
  EXPECT_EQ(f.lang.findwordnoadd("cykel"), Dunknown);
  // x9 is read as the next word, whose index is "tog"; then tog is read well.
  ASSERT_EQ(f.lang.loadProblems().size(), 3u);
  EXPECT_NE(f.lang.loadProblems()[0].find("\"x9\" after the word \"cykel\""), AnsiString::npos);
  EXPECT_NE(f.lang.loadProblems()[1].find("\"tog\" after the word \"x9\""), AnsiString::npos);
  EXPECT_NE(f.lang.loadProblems()[2].find("before reading idx"), AnsiString::npos);
  const std::string log = f.dir.read("Errorlog.txt");
  EXPECT_NE(log.find("index is not a number"), std::string::npos);
  EXPECT_NE(log.find("data6.kq"), std::string::npos);
  // Learning and saving go on; the saved file is sound again.
  EXPECT_EQ(f.lang.findwordoradd("skib"), 1000004);
  f.lang.Save();
  // The new word skib got 1000004, one above the highest index read; the unused 1000002 is not
  // filled. The bad entries are gone and the closing hash is back.
  EXPECT_EQ(f.dir.read("data6.kq"), "bil 1000001\r\nskib 1000004\r\ntog 1000003\r\n#");
}

TEST(TKqLanguage, LearnedWordsSurviveSaveAndLoad)
{
  LanguageFolder f(kFactory, "#\r\n");
  f.lang.Load();
  EXPECT_EQ(f.lang.findwordoradd("Peter"), 1000001);
  // findwordoradd stores lower case, so byte C6 (Æ) ends up in the file as E6 (æ). The literal is
  // split because the b that follows is a hex digit and would be taken into the escape.
  EXPECT_EQ(f.lang.findwordoradd("\xC6"
                                 "bler"),
            1000002);
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Oslo"), 1000003);
  EXPECT_EQ(f.lang.findwordoradd("hej"), 10); // known: not learned
  f.lang.Save();
  const std::string saved = f.dir.read("data6.kq");
  // The saved order is by unsigned byte: capital O, then p, then E6. Only addorreplacewordwithcase
  // has kept its capital.
  EXPECT_EQ(saved, "Oslo 1000003\r\npeter 1000001\r\n\xE6"
                   "bler 1000002\r\n#");

  // A second component reads what the first one saved, so nothing can be answered from memory. Its
  // next index, 1000004, follows from the highest one in the file.
  TKqLanguage again(nullptr);
  again.Path = again.UserPath = f.dir.path().string();
  again.Load();
  EXPECT_EQ(again.findwordnoadd("PETER"), 1000001);
  EXPECT_EQ(again.findwordnoaddwithcase("Oslo"), 1000003);
  EXPECT_EQ(again.findwordoradd("ny"), 1000004);
  EXPECT_EQ(again.userdict.replace("ny", "ny"), 1000004); // no change
  again.Save();
  EXPECT_EQ(f.dir.read("data6.kq"), "Oslo 1000003\r\nny 1000004\r\npeter 1000001\r\n\xE6"
                                    "bler 1000002\r\n#");
}

TEST(TKqLanguage, SaveToAFolderThatCannotBeWrittenIsACheckedError)
{
  LanguageFolder f(kFactory, "#");
  f.lang.Load();
  // Changed only after Load, so that loading succeeds and Save alone meets the missing folder,
  // which it does not create.
  f.lang.UserPath = (f.dir / "missing" / "folder").string();
  EXPECT_THROW(f.lang.Save(), Exception);
  EXPECT_EQ(f.dir.read("Errorlog.txt"), "TKqLanguage::Save() - unable to create output file\r\n");
}

TEST(TKqLanguage, AUserFileThatIsThereButUnreadableIsNeverReplaced)
{
  LanguageFolder f(kFactory, "");
  fs::remove(f.dir / "data6.kq");
  // A directory under the file's name exists but cannot be read as a file. This must be told apart
  // from a missing file, which Save may create.
  fs::create_directory(f.dir / "data6.kq"); // there, but no file to read
  fs::create_directory(f.dir / "data6.kq" / "keep");
  f.lang.Load();
  // Learning still works in memory; it is only Save that refuses.
  EXPECT_EQ(f.lang.findwordoradd("bil"), 1000001);
  EXPECT_THROW(f.lang.Save(), Exception);
  EXPECT_TRUE(fs::is_directory(f.dir / "data6.kq" / "keep"));
  EXPECT_NE(f.dir.read("Errorlog.txt").find("could not be read and is kept"), std::string::npos);

  // Once the folder is gone, a new Load and Save write the file again.
  fs::remove_all(f.dir / "data6.kq");
  // The refusal lasts until the next Load looks at the file again. This time it is simply missing,
  // so Save may write it. The word has to be learned a second time because clear dropped it.
  f.lang.clear();
  f.lang.Load();
  f.lang.findwordoradd("bil");
  f.lang.Save();
  EXPECT_EQ(f.dir.read("data6.kq"), "bil 1000001\r\n#");
}

TEST(TKqLanguage, SaveWithoutALoadLeavesTheUserFileAlone)
{
  // The blank before the hash shows whether the file was touched: Save would put CRLF there, so
  // even a rewrite with the same word would differ.
  LanguageFolder f(kFactory, "bil 1000001 #");
  f.lang.Save(); // never loaded
  EXPECT_EQ(f.dir.read("data6.kq"), "bil 1000001 #");
  f.lang.Load();
  // After clear the component counts as not loaded. If it did not, this Save would replace the
  // learned words with an empty dictionary.
  f.lang.clear(); // as a layout change does, before the language is loaded again
  f.lang.Save();
  EXPECT_EQ(f.dir.read("data6.kq"), "bil 1000001 #");
  f.lang.Load();
  f.lang.Save();
  EXPECT_EQ(f.dir.read("data6.kq"), "bil 1000001\r\n#");
}

TEST(TKqLanguage, TheUserFileLiesInUserPathElsePathElseTheCurrentFolder)
{
  struct Case {
    AnsiString userPath, path, userFile;
  };
  // A path of blanks counts as no path, while a single dot is a real one and is kept as written.
  // With neither path set, the bare file name is used, without a separator.
  const Case cases[] = {
      {".", "Danish", ".\\data6.kq"},
      {"", "Danish", "Danish\\data6.kq"},
      {"  ", "Danish", "Danish\\data6.kq"},
      {"", "", "data6.kq"},
      {" ", " ", "data6.kq"},
      {"user", "", "user\\data6.kq"},
  };
  TKqLanguage lang(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.userPath + "] [" + c.path + "]");
    lang.UserPath = c.userPath;
    lang.Path = c.path;
    EXPECT_EQ(lang.UserFileName(), c.userFile);
  }
  lang.Path = "Danish";
  // UserPath still holds "user" from the last case and has no influence on the factory name.
  EXPECT_EQ(lang.FactoryFileName(), "Danish\\data2.kq");
}

TEST(TKqLanguage, LoadingAFolderOfThreeHundredThousandWordsWorks)
{
  std::string factory, user;
  factory.reserve(300000 * 16);
  for (int i = 0; i < 300000; ++i) {
    // Words over the whole alphabet, some with Danish letters.
    std::string w;
    // Writes i in base 29, lowest digit first, with letters as digits: 0 gives a, 29 gives ab and
    // 30 gives bb. The last letter is never a except for 0 itself, so no two numbers give the same
    // word. The exact counts below depend on that, since a repeated word would be stored once.
    for (int n = i;; n /= 29) {
      w += "abcdefghijklmnopqrstuvwxyz\xE6\xF8\xE5"[n % 29];
      if (n < 29)
        break;
    }
    factory += w + " " + std::to_string(i + 10) + "\r\n";
    // Every third number also makes a user word, 100000 in all, with indexes running from 1000001
    // to 1100000 (i = 299997 gives 1000001 + 99999).
    if (i % 3 == 0)
      user += "u" + w + " " + std::to_string(1000001 + i / 3) + "\n";
  }
  factory += "#";
  user += "#";
  LanguageFolder f(factory, user);
  f.lang.setkeygenerator(mgT9);
  f.lang.Load();
  EXPECT_TRUE(f.lang.loadProblems().empty());
  EXPECT_EQ(f.lang.factorydict.words().size(), 300000u);
  EXPECT_EQ(f.lang.factorydict.keys().size(), 300000u);
  EXPECT_EQ(f.lang.userdict.words().size(), 100000u);
  EXPECT_EQ(f.lang.findwordnoadd("a"), 10);
  EXPECT_EQ(f.lang.userdict.maxIdx(), 1000000 + 100000);
  // Generated words have at most five letters, the u included, so seven z's are certain to be new
  // and take the index after 1100000.
  const int learned = f.lang.findwordoradd("zzzzzzz");
  EXPECT_EQ(learned, 1100001);
  f.lang.Save();

  TKqLanguage again(nullptr);
  again.Path = again.UserPath = f.dir.path().string();
  again.setkeygenerator(mgT9);
  again.Load();
  // Compares all words and indexes, including the one just learned, so a single entry lost or
  // changed by Save or Load would fail the test.
  EXPECT_EQ(again.userdict.words(), f.lang.userdict.words());
  EXPECT_EQ(again.findwordnoadd("zzzzzzz"), learned);
  Words result;
  EXPECT_EQ(again.getpartialmatchingbykey("ab", result, 5), 5);
}

// ---- Key generators ----------------------------------------------------------------

TEST(TKqLanguage, EachLoadUsesTheKeyGeneratorOfTheLayoutInForce)
{
  LanguageFolder f("hej 10 faf 11 ja 12 #", "#");
  f.lang.Load(); // the first layout: the ordinary keyboard
  Words neutral;
  f.lang.getpartialmatchingbykey("fa", neutral, 10);
  // On the ordinary keyboard each letter stands for itself, so hej and ja do not answer to fa.
  EXPECT_EQ(neutral, (Words{"faf"}));

  // Another layout with the six-button keyboard, as the main window changes it.
  f.lang.clear();
  // The old broker has to go before setkeygenerator, which asserts that none is in force. Load
  // comes last, because the key lists are built while the files are read.
  f.lang.initTranduce();
  f.lang.setkeygenerator(mgT9);
  f.lang.Load();
  Words t9;
  f.lang.getpartialmatchingbykey("fa", t9, 10);
  // Under mgT9 the key of ja is fa and the other two share faf. The shorter key sorts first, and
  // equal keys follow in word order.
  EXPECT_EQ(t9, (Words{"ja", "faf", "hej"}));
  EXPECT_EQ(f.lang.TransducerBroker()->Transduce("Hej"), "faf");
}

TEST(TKqLanguage, InitTranduceLetsTheDictionariesGoOnUntilTheNextLoad)
{
  LanguageFolder f("hej 10 faf 11 #", "#");
  f.lang.setkeygenerator(mgT9);
  f.lang.Load();
  f.lang.initTranduce();
  EXPECT_EQ(f.lang.TransducerBroker(), nullptr);
  Words result;
  // Two hits show that the mgT9 keys are still in use although the component no longer gives out a
  // broker; with the ordinary keyboard only faf would match.
  EXPECT_EQ(f.lang.getpartialmatchingbykey("fa", result, 10), 2);
  EXPECT_EQ(f.lang.findwordoradd("ny"), 1000001);
  f.lang.setkeygenerator(mgT9tk);
  f.lang.Load();
  // The same word is faf under mgT9 and aaa under mgT9tk, so this Load has made a new broker from
  // the generator set just before it.
  EXPECT_EQ(f.lang.TransducerBroker()->Transduce("hej"), "aaa");
}

TEST(TKqLanguage, SettingTheKeyGeneratorWhileABrokerIsInForceIsAProgrammingError)
{
  LanguageFolder f("#", "#");
  f.lang.Load();
  // While this object lives, a failed assertion arrives as a std::logic_error that the test can
  // catch and read.
  ThrowingAssertions throwing;
  try {
    f.lang.setkeygenerator(mgT9);
    ADD_FAILURE() << "no assertion";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Assertion failed: TransducerBroker==NULL"),
              std::string::npos);
  }
  f.lang.clear();
  f.lang.setkeygenerator(mgT9); // allowed again
  EXPECT_EQ(f.lang.KeyGenerator(), mgT9);
}

// ---- Lookups and learning ----------------------------------------------------------

TEST(TKqLanguage, ContainsnumberIgnoresAWordEndingInASentenceEnd)
{
  const TKqLanguage lang(nullptr);
  // Only the last byte decides the exception: "2." and "12:" end in a sentence end and count as no
  // number, whereas "2.5" and "12!a" have the mark inside and do. A lone hash holds no digit and
  // is false here, although the lookups treat it as Dnumber.
  const std::pair<AnsiString, bool> cases[] = {
      {"a1", true},   {"2.5", true}, {"2.", false},  {"12:", false}, {"3d", true},
      {"abc", false}, {"", false},   {"12!a", true}, {"#", false},
  };
  for (const auto& [word, expected] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(lang.containsnumber(word), expected);
  }
}

TEST(TKqLanguage, FindwordnoaddTriesTheLowerAndTheCapitalisedForm)
{
  LanguageFolder f("hej 10 Hans 11 nasa 12 . 13 #", "bil 1000001 Kim 1000002 #");
  f.lang.Load();
  struct Case {
    AnsiString word;
    int index, withCase;
  };
  // HANS is found because its capitalised form Hans is in the factory file, and NASA because its
  // lower-case form is. The lookup with case takes the word as it stands, so both are unknown to
  // it, as is the bare hash. The full stop has index 13 in the file, yet its kind is what comes
  // back.
  const Case cases[] = {
      {"hej", 10, 10},
      {"HEJ", 10, Dunknown},
      {"Hej", 10, Dunknown},
      {"hans", 11, Dunknown},
      {"HANS", 11, Dunknown},
      {"Hans", 11, 11},
      {"NASA", 12, Dunknown},
      {"BIL", 1000001, Dunknown},
      {"kim", 1000002, Dunknown},
      {"#", Dnumber, Dunknown},
      {" # ", Dnumber, Dunknown},
      {"a1", Dnumber, Dnumber},
      {".", Dsentenceend, Dsentenceend},
      {",", Ddelimiter, Ddelimiter},
      {"ukendt", Dunknown, Dunknown},
      {"", Dunknown, Dunknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(f.lang.findwordnoadd(c.word), c.index);
    EXPECT_EQ(f.lang.findwordnoaddwithcase(c.word), c.withCase);
  }
}

TEST(TKqLanguage, FindwordoraddLearnsUnknownWordsInLowerCaseOnly)
{
  LanguageFolder f(kFactory, "#");
  f.lang.Load();
  EXPECT_EQ(f.lang.findwordoradd("Peter"), 1000001);
  EXPECT_EQ(f.lang.findwordnoadd("PETER"), 1000001);
  EXPECT_EQ(f.lang.userdict.findbyidx(1000001), "peter");
  struct Case {
    AnsiString word;
    int index;
  };
  // Numbers, known words, punctuation, and words that the file could not store because they are
  // empty or contain a blank or tab. The size check after the loop confirms that peter is still
  // the only learned word.
  const Case notLearned[] = {
      {"#", Dnumber}, {"  #", Dnumber},       {"x2", Dnumber},    {"hej", 10},         {"HANS", 11},
      {"", Dunknown}, {"new york", Dunknown}, {"a\tb", Dunknown}, {"!", Dsentenceend},
  };
  for (const auto& c : notLearned) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(f.lang.findwordoradd(c.word), c.index);
  }
  EXPECT_EQ(f.lang.userdict.words().size(), 1u);

  std::vector<int> ids;
  f.lang.convertwordnoadd("ukendt", ids);
  f.lang.convertwordandadd("ukendt", ids);
  f.lang.convertwordnoadd("ukendt", ids);
  // Each call appends one index. The unknown word gives Dunknown until convertwordandadd learns
  // it, after which the call that does not add finds it too.
  EXPECT_EQ(ids, (std::vector<int>{Dunknown, 1000002, 1000002}));
  // The convert methods throw on an empty word, where findwordnoadd and findwordoradd return
  // Dunknown.
  EXPECT_THROW(f.lang.convertwordnoadd("", ids), Exception);
  EXPECT_THROW(f.lang.convertwordandadd("", ids), Exception);
}

TEST(TKqLanguage, AddorreplacewordwithcaseReplacesTheLowerCaseEntryUnderItsIndex)
{
  LanguageFolder f(kFactory, "peter 1000001 per 1000002 #");
  f.lang.Load();
  ASSERT_EQ(f.lang.userdict.minIdx(), 1000001);
  // peter has the lowest index of the file: the replace must still succeed.
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Peter"), 1000001);
  EXPECT_EQ(f.lang.findwordnoaddwithcase("Peter"), 1000001);
  EXPECT_EQ(f.lang.findwordnoaddwithcase("peter"), Dunknown);
  EXPECT_FALSE(fs::exists(f.dir / "Errorlog.txt"));

  // Completion offers the new spelling, by key and by spelling.
  Words byKey, bySpelling;
  f.lang.getpartialmatchingbykey("pet", byKey, 10);
  EXPECT_EQ(byKey, (Words{"Peter"}));
  f.lang.getmatching("Pe", bySpelling, 10);
  // The capital in the query does not shut out per, whereas Tdict::getmatching on its own matches
  // case exactly.
  EXPECT_EQ(bySpelling, (Words{"Peter", "per"}));

  // A name no dictionary knows is added as written; the factory is not touched.
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Kim"), 1000003);
  EXPECT_EQ(f.lang.factorydict.find("Kim"), 16);
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Ib"), 1000004);
  // The same spelling again changes nothing.
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Ib"), 1000004);
  // Neither Bo7 nor Ny York is stored: the first contains a digit and the second a blank. The
  // saved file below has no trace of them.
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Bo7"), Dnumber);
  EXPECT_EQ(f.lang.addorreplacewordwithcase("Ny York"), Dunknown);
  f.lang.Save();
  // Four words remain from six calls and two old entries: Peter took over the entry of peter, and
  // the second Ib found the first. Capitals sort ahead of per.
  EXPECT_EQ(f.dir.read("data6.kq"),
            "Ib 1000004\r\nKim 1000003\r\nPeter 1000001\r\nper 1000002\r\n#");
}

TEST(TKqLanguage, IsnameLooksForTheCapitalisedForm)
{
  LanguageFolder f("Hans 11 hus 13 #", "\xC5"
                                       "se 1000001 #");
  f.lang.Load();
  // The word is brought to one capital followed by lower case before the search, so E5 53 45
  // becomes C5 73 65 and is found in the user file. The word hus is in the factory file, but Hus
  // is not, so it is no name.
  const std::pair<AnsiString, bool> cases[] = {
      {"hans", true},   {"HANS", true},    {"Hans", true}, {"hus", false},
      {"\xE5SE", true}, {"ukendt", false}, {"", false},
  };
  for (const auto& [word, expected] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(f.lang.isname(word), expected);
  }
}

TEST(TKqLanguage, CompletionTakesTheUserWordsFirstAndStopsAtN)
{
  LanguageFolder f("hat 1 have 2 hav 3 #", "haj 1000001 hal 1000002 han 1000003 #");
  f.lang.Load();
  struct Case {
    int n;
    Words expected;
  };
  // The limit n spans both dictionaries. With 5, the three user words come first and the factory
  // adds hat and hav; have stands before hav in the file but after it in word order, so it is the
  // one left out.
  const Case cases[] = {
      {3, {"haj", "hal", "han"}},
      {5, {"haj", "hal", "han", "hat", "hav"}},
      {10, {"haj", "hal", "han", "hat", "hav", "have"}},
      {1, {"haj"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    Words spelling, key;
    EXPECT_EQ(f.lang.getmatching("ha", spelling, c.n), static_cast<int>(c.expected.size()));
    EXPECT_EQ(spelling, c.expected);
    // The query is in capitals on purpose: search by key ignores case and must give the same list
    // as the spelling.
    EXPECT_EQ(f.lang.getpartialmatchingbykey("HA", key, c.n), static_cast<int>(c.expected.size()));
    EXPECT_EQ(key, c.expected);
  }
  Words all;
  f.lang.getdictionary(all);
  EXPECT_EQ(all, (Words{"haj", "hal", "han", "hat", "hav", "have"}));
}

// ---- Parsing ----------------------------------------------------------------------

TEST(TKqLanguage, ParseBackReadsATextBackwardsTokenByToken)
{
  LanguageFolder f("du 12 #", "#");
  f.lang.Load();
  struct Token {
    AnsiString token;
    unsigned idx, pos;
  };
  struct Case {
    const char* what;
    AnsiString text;
    unsigned start;
    std::vector<Token> tokens;
  };
  // Going in, pos is the number of bytes in front of the reading place; coming out, it is the
  // offset where the token begins, which is again the number of bytes still unread. In "Hej, du."
  // a start of 8 gives 7, 5, 3 and 0. Starting at 5 in "hej du" cuts the word and yields only d.
  const Case cases[] = {
      {"words and punctuation",
       "Hej, du.",
       8,
       {{".", Dsentenceend, 7}, {"du", 12, 5}, {",", Ddelimiter, 3}, {"Hej", Dunknown, 0}}},
      {"a hyphen splits a word",
       "e-mail",
       6,
       {{"mail", Dunknown, 2}, {"-", Ddelimiter, 1}, {"e", Dunknown, 0}}},
      {"a number and a hash", "3d # ", 5, {{"#", Dnumber, 3}, {"3d", Dnumber, 0}}},
      {"blanks only", " \t\r\n ", 5, {}},
      {"position 0", "du", 0, {}},
      {"from inside a word", "hej du", 5, {{"d", Dunknown, 4}, {"hej", Dunknown, 0}}},
      {"trailing blanks skipped", "du  ", 4, {{"du", 12, 0}}},
      {"sentence ends",
       "Ja?! Nej:",
       9,
       {{":", Dsentenceend, 8},
        {"Nej", Dunknown, 5},
        {"!", Dsentenceend, 3},
        {"?", Dsentenceend, 2},
        {"Ja", Dunknown, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The values 99 and "old" are leftovers that the first call has to overwrite. From then on pos
    // is carried from call to call unchanged, which is how a caller walks through a text.
    unsigned pos = c.start, idx = 99;
    AnsiString token = "old";
    for (const auto& t : c.tokens) {
      ASSERT_TRUE(f.lang.parse_back(c.text, pos, idx, token)) << t.token;
      EXPECT_EQ(token, t.token);
      EXPECT_EQ(idx, t.idx);
      EXPECT_EQ(pos, t.pos);
    }
    // When nothing but blanks is left, the call fails, empties the token and sets pos to 0, even
    // if it began further on, as with the text of blanks.
    EXPECT_FALSE(f.lang.parse_back(c.text, pos, idx, token));
    EXPECT_EQ(token, "");
    EXPECT_EQ(pos, 0u);
  }
}

TEST(TKqLanguage, ParseForwardFindsTheNextPunctuation)
{
  const TKqLanguage lang(nullptr);
  struct Case {
    AnsiString text;
    unsigned pos;
    bool found;
    AnsiString token;
    unsigned idx, start, after;
  };
  // Positions count from 1 here, unlike the offsets of parse_back. The comma in "ab cd, e" is
  // character 6, so start is 6 and pos moves on to 7. A pos of 0 is treated like 1.
  const Case cases[] = {
      {"a. b", 1, true, ".", Dsentenceend, 2, 3},
      {"a. b", 0, true, ".", Dsentenceend, 2, 3},
      {"a. b", 3, true, ".", Dsentenceend, 3, 4},
      {"a. b", 4, false, "", 0, 0, 4},
      {"a. b", 9, false, "", 0, 0, 9},
      {"ab cd, e", 1, true, ",", Ddelimiter, 6, 7},
      {"abc", 1, false, "", 0, 0, 4},
      {"", 0, false, "", 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " from " + std::to_string(c.pos));
    unsigned pos = c.pos, start = 0, idx = 0;
    AnsiString token;
    EXPECT_EQ(lang.parse_forward(c.text, pos, start, idx, token), c.found);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(pos, c.after);
    // The zeros for start and idx in the failing cases are placeholders and are not compared; a
    // failed call is held only to its empty token and its pos.
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(idx, c.idx);
    }
  }
}

TEST(TKqLanguage, IsonwordIsTrueOnAnyByteButABlank)
{
  lumivox::test::TempDir dir;
  lumivox::test::CurrentDir cd(dir.path());
  const TKqLanguage lang(nullptr);
  const AnsiString text = "a. b,";
  // Indexed by position, with the first character at 1: position 0 lies before the text and is
  // false, and position 3 is the blank. The call after the loop asks for 6, one past the five
  // characters, and throws.
  const bool expected[] = {false, true, true, false, true, true};
  for (int pos = 0; pos <= 5; ++pos) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(lang.isonword(text, pos), expected[pos]);
  }
  EXPECT_THROW(lang.isonword(text, 6), Exception);
  EXPECT_EQ(dir.read("Errorlog.txt"), "isonword: pos is beyond end of S\r\n");
}

TEST(TKqLanguage, GetwordatposGivesTheBlankDelimitedWordAndThePlaceBeforeIt)
{
  const TKqLanguage lang(nullptr);
  struct Case {
    AnsiString text;
    unsigned pos;
    AnsiString word;
    unsigned before;
  };
  // Position 3 of "ab cd" is the blank, and the word that starts right after it is given, with pos
  // left at 3. In "a  b" position 2 is followed by another blank, so the word is empty.
  // Punctuation stays attached, as in "Hej,", and tabs and line ends separate words like blanks.
  const Case cases[] = {
      {"ab cd", 1, "ab", 0},   {"ab cd", 2, "ab", 0}, {"ab cd", 3, "cd", 3},
      {"ab cd", 4, "cd", 3},   {"ab cd", 5, "cd", 3}, {"Hej, du", 2, "Hej,", 0},
      {"Hej, du", 7, "du", 5}, {"ab cd", 0, "", 0},   {"", 1, "", 1},
      {"ab ", 3, "", 3},       {"a  b", 2, "", 2},    {" x", 1, "x", 1},
      {"x\ty\nz", 3, "y", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "] at " + std::to_string(c.pos));
    unsigned pos = c.pos;
    EXPECT_EQ(lang.getwordatpos(c.text, pos), c.word);
    EXPECT_EQ(pos, c.before);
  }
  unsigned beyond = 9;
  // A position past the end surfaces as std::out_of_range, not as the Exception that isonword
  // throws for the same mistake.
  EXPECT_THROW(lang.getwordatpos("ab", beyond), std::out_of_range);
}

TEST(TKqLanguage, ShiftJisTextIsNeverSplitInsideACharacter)
{
  const TKqLanguage lang(nullptr);
  // ソ (83 5C), ア (83 41), 表 (95 5C), 、(81 41), 。(81 42): trail bytes that
  // look like \ A and B in ASCII, between blanks, a comma and a full stop.
  const AnsiString so = "\x83\x5C", a = "\x83\x41", hyo = "\x95\x5C", ten = "\x81\x41",
                   maru = "\x81\x42";
  const AnsiString text = so + a + " " + hyo + ten + maru + ", " + a + ".";
  unsigned pos = static_cast<unsigned>(text.size()), idx = 0;
  AnsiString token;
  Words tokens;
  while (lang.parse_back(text, pos, idx, token))
    tokens.push_back(token);
  // Only the one-byte comma and full stop are split off as tokens. Their two-byte counterparts
  // remain inside the word, and each character keeps both of its bytes.
  EXPECT_EQ(tokens, (Words{".", a, ",", hyo + ten + maru, so + a}));

  unsigned at = 9; // the trail byte of 、
  EXPECT_EQ(lang.getwordatpos(text, at), hyo + ten + maru + ",");
  // Five bytes precede the word: two characters of two bytes each, and the blank.
  EXPECT_EQ(at, 5u);
  for (unsigned p = 1; p <= text.size(); ++p) {
    // Every byte position is tried, so trail bytes are covered too; each must count as part of a
    // word.
    SCOPED_TRACE(p);
    EXPECT_EQ(lang.isonword(text, static_cast<int>(p)), text[p - 1] != ' ');
  }
}

TEST(TKqLanguage, LastGivesTheFinalByte)
{
  lumivox::test::TempDir dir;
  lumivox::test::CurrentDir cd(dir.path());
  EXPECT_EQ(last("abc"), 'c');
  // A byte above 7F must come back unchanged.
  EXPECT_EQ(last("\xF8"), '\xF8');
  EXPECT_THROW(last(""), Exception);
  EXPECT_EQ(dir.read("Errorlog.txt"), "last: s was empty\r\n");
}
