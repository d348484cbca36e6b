// The main window started on a layout of each built language: the folder of
// that language is loaded, its suggestions are words of that language, and
// the user's word tables are written into it.
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "language/BigWordPred.h"
#include "platform/os/CodePage.h"
#include "qw5/GridTestSupport.h"
#include "qw5/PressTestSupport.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

struct Case {
  Tlayoutlanguage Language;
  const char* Folder;
  const char* Typed;    // UTF-8, the start of a word
  // Found as a prefix of a suggestion, so "Mädchen" would also accept a longer form that starts
  // with it.
  const char* Expected; // UTF-8, a word of the language among the suggestions
};

const Case Cases[] = {
    {German, "german", "Mädch", "Mädchen"},
    {Italian, "italian", "perch", "perché"},
    {Swedish, "swedish", "välkomm", "välkommen"},
    {Norwegian, "norwegian", "spørsm", "spørsmål"},
};

// Saves under the same name that DefaultLayout gives in Qw5.ini, so it has to run before Startup
// for the window to start on this language.
void saveLayout(Tlayoutlanguage Language)
{
  Tprogram p;
  p.Language = Language;
  p.Predictor = ptNORMAL;
  p.States[0] = lumivox::test::plainState();
  p.Layouts[0] = wsEDITOR;
  p.SaveProgram(u"own.qwl");
}

// The suggestions are held in code page 1252 while the expected words are UTF-8 literals, so each
// is converted first. Unconverted, "ä" would be the one byte E4 against the two bytes C3 A4 and no
// such word would match.
std::vector<std::string> suggestions(int Count)
{
  std::vector<std::string> Words;
  for (int i = 0; i < Count; ++i)
    Words.push_back(lumivox::ansiToUtf8(suggestionAt(MainForm->TextEntry.MLWSuggestions, i), 1252));
  return Words;
}

} // namespace

TEST(BuiltLanguageFolders, ALayoutOfTheLanguageStartsOnItsFolderAndSuggestsItsWords)
{
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Folder);
    const std::filesystem::path Built =
        std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / c.Folder;
    // A failed ASSERT leaves the whole test, so the languages after this one are not tried either.
    ASSERT_TRUE(std::filesystem::exists(Built / "dict.factory")) << "the build makes " << Built;
    // Declared before the desk, so the folders outlive it at the end of each turn. A new set for
    // each language keeps one language's files out of the next one's start.
    ProgramFolders folders;
    folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout="
                                        "own.qwl\r\n[Voice]\r\nOutputDevice=1\r\n");
    // The window works on a copy, so the user tables written at the end of the turn do not end up
    // in the build's own data folder.
    std::filesystem::copy(Built, folders.work() / c.Folder,
                          std::filesystem::copy_options::recursive);
    saveLayout(c.Language);
    Desk desk;
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    MainForm->Startup();
    MainForm->Show();
    desk.round();
    EXPECT_EQ(desk.modalsShown(), 0) << "the start tells of nothing missing";
    // The cast relies on both enumerations giving a language the same number.
    EXPECT_EQ(MainForm->Editor->LanguageCode, static_cast<TLanguageCode>(c.Language));
    EXPECT_EQ(MainForm->WordPred->Path, c.Folder);

    MainForm->SuggestionsOnWordButton->SetValue(8);
    // The caret counts bytes of the 1252 text. "Mädch" is 6 bytes in UTF-8 but 5 here, so the
    // caret below is set to 5, the end of the word.
    const AnsiString Typed = lumivox::utf8ToAnsi(c.Typed, 1252);
    MainForm->Editor->SetText(Typed);
    MainForm->Editor->SetSelStart(static_cast<int>(Typed.size()));
    MainForm->Editor->SetShiftState(OFF);
    MainForm->TextEntry.TextChanged = true;
    MainForm->UpdatePredictions();
    const std::vector<std::string> Shown = suggestions(8);
    std::string List;
    for (const std::string& W : Shown)
      List += W + "|";
    bool Found = false;
    // rfind from position 0 can match only at the start of the suggestion, so the expected word
    // inside a longer one does not count.
    for (const std::string& W : Shown)
      Found = Found || W.rfind(c.Expected, 0) == 0;
    EXPECT_TRUE(Found) << List;
    // What the user taught is written into the folder the build made.
    MainForm->SaveUserLanguage->SetValue(true);
    MainForm->saveUserLanguage();
    EXPECT_TRUE(std::filesystem::exists(folders.work() / c.Folder / "1gram.user"));
    // Closed in each turn because the next one calls openAtStart again on its own folders.
    lumivox::qw5::unitFiles().closeAll();
  }
}
