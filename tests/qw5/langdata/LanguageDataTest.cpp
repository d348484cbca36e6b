// The main window started on a Finnish, Japanese or Chinese layout with the
// data the build makes: the language's folder or pinyin table is loaded and
// what the buttons offer is of that language.
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "language/BigWordPred.h"
#include "platform/os/CodePage.h"
#include "qw5/CharPredictTable.h"
#include "qw5/GridTestSupport.h"
#include "qw5/PressTestSupport.h"
#include "qw5/textentry/ChineseInput.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

// The tests copy from here into a work folder of their own and start the program there.
const std::filesystem::path Built = std::filesystem::path(LUMIVOX_BINARY_DIR) / "data";

// The folders, a layout of the language as the default and the main window
// started on it.
class LanguageData : public ::testing::Test {
protected:
  // Copied names folders or files below Built, and First becomes state 0 of the saved layout.
  // Settings, data and layout are all written before Startup runs, since the settings name own.qwl
  // as the default layout and SaveProgram has to have made it by then.
  void start(Tlayoutlanguage Language, const std::vector<std::string>& Copied,
             const Tstate& First = lumivox::test::plainState(), Twindowstate Area = wsEDITOR)
  {
    m_folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout="
                                          "own.qwl\r\n[Voice]\r\nOutputDevice=1\r\n");
    for (const std::string& c : Copied) {
      ASSERT_TRUE(std::filesystem::exists(Built / c)) << "the build makes " << Built / c;
      // A single file such as locale/frequency.txt needs its parent folder before it can be
      // copied. For a folder such as finnish the parent is the work folder itself, and the
      // recursive copy makes the rest.
      std::filesystem::create_directories((m_folders.work() / c).parent_path());
      std::filesystem::copy(Built / c, m_folders.work() / c,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
    Tprogram p;
    p.Language = Language;
    p.Predictor = ptNORMAL;
    p.States[0] = First;
    p.Layouts[0] = Area;
    p.SaveProgram(u"own.qwl");
    lumivox::qw5::unitFiles().openAtStart();
    m_desk.app().CreateForm(MainForm);
    m_desk.app().CreateForm(YNform);
    m_desk.app().CreateForm(MessageForm);
    MainForm->Startup();
    MainForm->Show();
    m_desk.round();
  }
  // Runs before the members are destroyed, so the files are closed while m_folders still exists.
  void TearDown() override { lumivox::qw5::unitFiles().closeAll(); }

  // Declared before m_desk and therefore destroyed after it: the folders outlast the desk that
  // works in them.
  ProgramFolders m_folders;
  Desk m_desk;
};

// Gives the eight suggestions for a text as if it had just been typed, in UTF-8 for comparing. It
// works on the global MainForm, so start() has to come first.
std::vector<std::string> suggestionsAfter(const char* TypedUtf8)
{
  MainForm->SuggestionsOnWordButton->SetValue(8);
  // The editor takes one byte per letter. "käyttöliit" is 12 bytes in UTF-8 but 10 in code page
  // 1252, so Typed.size() puts the caret exactly behind the last letter.
  const AnsiString Typed = lumivox::utf8ToAnsi(TypedUtf8, 1252);
  MainForm->Editor->SetText(Typed);
  MainForm->Editor->SetSelStart(static_cast<int>(Typed.size()));
  MainForm->Editor->SetShiftState(OFF);
  // UpdatePredictions takes no arguments and works from the state of the form, so text, caret,
  // shift state and this flag all have to be set before it is called.
  MainForm->TextEntry.TextChanged = true;
  MainForm->UpdatePredictions();
  std::vector<std::string> Words;
  for (int i = 0; i < 8; ++i)
    Words.push_back(lumivox::ansiToUtf8(suggestionAt(MainForm->TextEntry.MLWSuggestions, i), 1252));
  return Words;
}

// Makes the list readable in a failure message. Each word ends with a bar, so an empty suggestion
// shows as two bars side by side.
std::string joined(const std::vector<std::string>& Words)
{
  std::string List;
  for (const std::string& W : Words)
    List += W + "|";
  return List;
}

TEST_F(LanguageData, AFinnishLayoutStartsOnTheFinnishFolderAndSuggestsFinnishWords)
{
  start(Finnish, {"finnish"});
  EXPECT_EQ(m_desk.modalsShown(), 0) << "the start tells of nothing missing";
  EXPECT_EQ(MainForm->WordPred->Path, "finnish");
  struct Row {
    const char* Typed;
    const char* Expected; // a word beginning so among the suggestions
  };
  // Expected is only the beginning of a word, so inflected forms count as well: "ohjelm" is met by
  // "ohjelma" or "ohjelman". In the last row the word is already typed in full and still has to be
  // among the suggestions.
  for (const Row& r : {Row{"käyttöliit", "käyttöliittymä"}, Row{"Tämä ohj", "ohjelm"},
                       Row{"pake", "paketti"}, Row{"Jos haluat", "haluat"}}) {
    SCOPED_TRACE(r.Typed);
    const std::vector<std::string> Shown = suggestionsAfter(r.Typed);
    bool Found = false;
    for (const std::string& W : Shown)
      Found = Found || W.rfind(r.Expected, 0) == 0;
    EXPECT_TRUE(Found) << joined(Shown);
  }
}

TEST_F(LanguageData, AJapaneseLayoutStartsOnTheJapaneseFolderWithARomajiPreview)
{
  start(Japanese, {"japanese"});
  EXPECT_EQ(m_desk.modalsShown(), 0) << "the start tells of nothing missing";
  EXPECT_EQ(MainForm->Editor->LanguageCode, LC_JAP);
  EXPECT_EQ(MainForm->WordPred->Path, "japanese");
  // After a consonant of romaji come the vowels (and y of kya, kyu, kyo).
  for (char Consonant : {'k', 'm', 'r'}) {
    SCOPED_TRACE(Consonant);
    // Only the first six letters of the row count. The five vowels must all be among them, which
    // leaves one place for another letter such as y.
    const AnsiString Next = PreviewRowLetters(Consonant).substr(0, 6);
    for (char Vowel : {'a', 'i', 'u', 'e', 'o'})
      EXPECT_NE(Next.find(Vowel), AnsiString::npos) << Next;
  }
  // No letter of another language's alphabet is ever previewed.
  for (const PredictItem& Row : CharPredictTable)
    for (char c : Row.next)
      EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-') << int(static_cast<unsigned char>(c));
}

TEST_F(LanguageData, AChineseLayoutFindsTheBuiltPinyinTableWithItsCharactersMostUsedFirst)
{
  // A Chinese layout is given the English folder here, with the pinyin table beside it.
  start(Chinese, {"english", "locale/frequency.txt"});
  EXPECT_EQ(m_desk.modalsShown(), 0) << "no \"Missing file frequency.txt\"";
  lumivox::qw5::ChineseInput& Chinese = MainForm->m_textEntry.chinese();
  ASSERT_GT(Chinese.PinyinTable.size(), 300u) << "every syllable of Mandarin";
  struct Row {
    const char* Pinyin;
    const char* First; // the most used character of that reading, simplified
    const char* Also;  // one more among the first six
  };
  for (const Row& r : {Row{"zhong", "中", "种"}, Row{"guo", "过", "国"}, Row{"de", "的", "得"},
                       Row{"lv", "率", "绿"}, Row{"shuo", "说", "硕"}}) {
    SCOPED_TRACE(r.Pinyin);
    // The result is an index into PinyinTable and negative for an unknown reading, so it is
    // checked before the cast to an unsigned type.
    const int At = Chinese.FindPinyin(lumivox::fromUtf8(r.Pinyin));
    ASSERT_GE(At, 0);
    const std::string Characters =
        lumivox::toUtf8(Chinese.PinyinTable[static_cast<std::size_t>(At)].GetCharacters());
    EXPECT_EQ(Characters.rfind(r.First, 0), 0u) << Characters;
    // Cut as wide text, because substr on UTF-8 counts bytes and one of these characters takes
    // three: six bytes would hold two characters instead of six.
    EXPECT_NE(lumivox::toUtf8(lumivox::fromUtf8(Characters).substr(0, 6)).find(r.Also),
              std::string::npos)
        << Characters;
    // Only characters the editor can write in GB2312.
    const WideString Wide = lumivox::fromUtf8(Characters);
    // Goes to the code page and back. A character without a code there would return as something
    // else and break the equality.
    EXPECT_EQ(lumivox::toWide(lumivox::fromWide(Wide, lumivox::CP_GBK), lumivox::CP_GBK), Wide);
  }
  // The readings come by use: "de" (的) before "zhuo" (的 is no zhuo, 着 is).
  EXPECT_LT(Chinese.FindPinyin(u"de"), Chinese.FindPinyin(u"zhuo"));
}

TEST_F(LanguageData, AChineseStateShowsAllSixLetterGroupsFromItsFirstPicture)
{
  // Six candidate buttons that stay in their state, as a Chinese layout has them.
  Tstate Candidates = lumivox::test::plainState();
  for (int k = 0; k < 6; ++k) {
    // Buttons 4 to 9 get the parameters 1 to 6. Each is reset first, so nothing plainState put
    // there remains, and NextState 0 is the very state they stand in.
    Tqwbutton& B = Candidates[4 + k];
    B = Tqwbutton();
    B.Buttontype = bCHINESE;
    B.Intparameter = k + 1;
    B.NextState = 0;
  }
  start(Chinese, {"english", "locale/frequency.txt"}, Candidates, wsCHINESE);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // Checked right after the start, with no press before it: button 4 with parameter 1 shows
    // LetterGroups[0], button 9 with parameter 6 shows LetterGroups[5].
    EXPECT_EQ(lumivox::toUtf8(MainForm->UCLabel[static_cast<std::size_t>(4 + k)]->Caption()),
              lumivox::toUtf8(LetterGroups[static_cast<std::size_t>(k)]));
  }
}

// Starts the program once per language inside one test, which is why it builds its own folders and
// desk in the loop instead of using the fixture. A letter passes when it has a preview row and
// also appears as a follower in some row.
TEST(LanguageLetters, TheLettersOfFinnishSwedishAndGermanHaveTheirOwnPreviewAndAreForeseen)
{
  struct Row {
    Tlayoutlanguage Language;
    const char* Folder;
    const char* Letters; // UTF-8: letters of the language the default alphabet lacks
  };
  for (const Row& r : {Row{Finnish, "finnish", "äö"}, Row{Swedish, "swedish", "äö"},
                       Row{German, "german", "äöü"}}) {
    SCOPED_TRACE(r.Folder);
    ProgramFolders Folders;
    ASSERT_TRUE(std::filesystem::exists(Built / r.Folder / "charset.txt"));
    std::filesystem::copy(Built / r.Folder, Folders.work() / r.Folder,
                          std::filesystem::copy_options::recursive);
    Folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout="
                                        "own.qwl\r\n[Voice]\r\nOutputDevice=1\r\n");
    Tprogram p;
    p.Language = r.Language;
    p.States[0] = lumivox::test::plainState();
    p.Layouts[0] = wsEDITOR;
    p.SaveProgram(u"own.qwl");
    Desk desk;
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    MainForm->Startup();
    MainForm->Show();
    desk.round();
    // Converted to code page 1252 so that each char is a whole letter: "äöü" gives three rounds,
    // where its UTF-8 form would give six halves.
    for (char Letter : lumivox::utf8ToAnsi(r.Letters, 1252)) {
      SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(Letter)));
      // "fghytl" is taken as the answer for a letter without a row, so any other answer counts as
      // a row of its own.
      EXPECT_NE(PreviewRowLetters(Letter), "fghytl") << "no preview row of its own";
      bool Followed = false;
      // One occurrence in any row is enough, since a letter need not follow every other.
      for (const PredictItem& Item : CharPredictTable)
        Followed = Followed || Item.next.find(Letter) != AnsiString::npos;
      EXPECT_TRUE(Followed) << "never foreseen after any letter";
    }
    // Closed before the folders of this round go away and before the next round opens the files
    // again.
    lumivox::qw5::unitFiles().closeAll();
  }
}

} // namespace
