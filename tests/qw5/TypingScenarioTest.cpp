// Writing with word suggestions as a user does it: the program started on a
// shipped layout and the language folder the build makes, switched to dwell
// selection on its settings screen, then letters, a suggestion, a back-space
// and its undo, each chosen by resting the pointer on its button.
#include "Qw5TestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "language/KqLanguage.h"
#include "qw5/StartupPointerHold.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

const std::filesystem::path Shipped = std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data";

// The shipped layouts' grid: the main state, its list of suggestions and the
// button that opens the suggestions state.
constexpr int MainState = 0;
constexpr int WordsState = 1;
constexpr int WordsButton = 1;
constexpr int BackspaceButton = 9;
constexpr int UndoButton = 10; // on the letters states
constexpr int BackButton = 11;
constexpr int SettingsButton = 11;

std::string bytesOf(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

std::vector<AnsiString> linesOf(const WideString& Caption)
{
  std::vector<AnsiString> Lines;
  const AnsiString Text = lumivox::wideToAnsi(Caption);
  std::size_t Start = 0;
  while (Start <= Text.size()) {
    std::size_t End = Text.find("\r\n", Start);
    if (End == AnsiString::npos)
      End = Text.size();
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 2;
  }
  return Lines;
}

// The program as it starts on the layout, over the built language folder.
class Writing {
public:
  Writing(const char* Layout, const char* Folder)
  {
    const std::filesystem::path Built = std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / Folder;
    EXPECT_TRUE(std::filesystem::exists(Built / "data2.kq")) << "the build makes " << Built;
    // The shipped settings, on the layout of the language.
    std::string Settings = bytesOf(Shipped / "Qw5.ini");
    Settings.replace(Settings.find("English.qwl"), 11, Layout);
    folders.writeProgramFile("Qw5.ini", Settings);
    std::filesystem::create_directories(folders.work() / "layouts");
    folders.writeWorkFile(std::string("layouts/") + Layout, bytesOf(Shipped / "layouts" / Layout));
    std::filesystem::copy(Built, folders.work() / Folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
    form->Startup();
    form->Show();
    desk.round();
    desk.advance(lumivox::qw5::StartupPointerHold::HoldMs); // past the start's hold of the pointer
    // Started with the mouse; the settings screen turns dwell selection on.
    desk.click(button(SettingsButton));
    desk.click(button(7));              // Dwell
    desk.click(button(SettingsButton)); // Back
  }
  ~Writing() { lumivox::qw5::unitFiles().closeAll(); }

  TUCLabelComponent* button(int k) const { return form->UCLabel[static_cast<std::size_t>(k)]; }
  WideString caption(int k) const { return button(k)->Caption(); }
  AnsiString text() const { return form->Editor->GetText(); }

  // The gaze comes from the editor and rests on cell k for the dwell time.
  void dwellOn(int k)
  {
    desk.moveTo(form->Editor);
    desk.round();
    desk.moveTo(button(k));
    desk.advance(form->CurrentDwell + 50);
  }
  // A letter: its group on the main state, then the letter on the group's state.
  void letter(int Group, int Letter)
  {
    dwellOn(Group);
    dwellOn(Letter);
    ASSERT_EQ(CurrentStateId, MainState);
  }

  ProgramFolders folders;
  Desk desk;
  TMainForm* form = nullptr;
};

// Each line of the suggestion list starts with Start; there is at least one.
void expectAllStartWith(const std::vector<AnsiString>& List, const AnsiString& Start)
{
  ASSERT_FALSE(List.empty());
  EXPECT_FALSE(List[0].empty()) << "no suggestion for " << Start;
  for (const AnsiString& w : List) {
    if (!w.empty()) {
      EXPECT_EQ(w.substr(0, Start.size()), Start) << w;
    }
  }
}

// Two letters, the first suggestion, a back-space; the suggestions follow the
// text at every step.
void writeAWord(Writing& w, std::pair<int, int> First, std::pair<int, int> Second,
                const AnsiString& Typed)
{
  ASSERT_EQ(w.form->CurrentDwell, 750);
  ASSERT_EQ(CurrentStateId, MainState);
  const WideString AtStart = w.caption(WordsButton);
  for (const AnsiString& s : linesOf(AtStart)) { // a sentence starts with a capital
    if (!s.empty() && w.form->Lang->charset.isletter(s[0])) {
      EXPECT_TRUE(w.form->Lang->charset.isupper(s[0])) << s;
    }
  }

  w.letter(First.first, First.second);
  EXPECT_EQ(w.text(), Typed.substr(0, 1));
  const WideString AfterOne = w.caption(WordsButton);
  EXPECT_NE(AfterOne, AtStart);
  expectAllStartWith(linesOf(AfterOne), Typed.substr(0, 1));

  w.letter(Second.first, Second.second);
  EXPECT_EQ(w.text(), Typed);
  const std::vector<AnsiString> Offered = linesOf(w.caption(WordsButton));
  EXPECT_NE(w.caption(WordsButton), AfterOne);
  expectAllStartWith(Offered, Typed);
  ASSERT_EQ(Offered.size(), 8u); // SuggestionsOnWordButton

  // The suggestions state shows the same words, one a button.
  w.dwellOn(WordsButton);
  ASSERT_EQ(CurrentStateId, WordsState);
  for (int k = 1; k <= 8; ++k)
    EXPECT_EQ(lumivox::wideToAnsi(w.caption(k)), Offered[static_cast<std::size_t>(k - 1)]) << k;

  w.dwellOn(1);
  EXPECT_EQ(CurrentStateId, MainState);
  EXPECT_EQ(w.text(), Offered[0] + " ");
  // After the word the next word is offered, inside the sentence: no shift.
  const std::vector<AnsiString> Next = linesOf(w.caption(WordsButton));
  EXPECT_FALSE(Next[0].empty());
  EXPECT_NE(Next, Offered);
  EXPECT_EQ(w.form->Editor->GetShiftState(), OFF);

  w.dwellOn(BackspaceButton);
  EXPECT_EQ(w.text(), Offered[0]);
  EXPECT_EQ(CurrentStateId, MainState);
  // Back on the word: its completions are offered again.
  expectAllStartWith(linesOf(w.caption(WordsButton)), Offered[0].substr(0, Typed.size()));

  // The letters states have the undo beside their back-space: it puts the
  // blank back.
  w.dwellOn(2);
  ASSERT_NE(CurrentStateId, MainState);
  w.dwellOn(UndoButton);
  EXPECT_EQ(w.text(), Offered[0] + " ");
  w.dwellOn(BackButton);
  EXPECT_EQ(CurrentStateId, MainState);
  EXPECT_EQ(w.text(), Offered[0] + " ");
}

} // namespace

TEST(TypingScenario, EnglishWordChosenFromTheSuggestionsOfTheBuiltFolder)
{
  Writing w("English.qwl", "english");
  // t (s t u v w x), then h (g h i j k l).
  writeAWord(w, {5, 2}, {3, 2}, "Th");
}

TEST(TypingScenario, DanishWordWithALetterAboveAsciiChosenFromTheBuiltFolder)
{
  Writing w("Danish.qwl", "danish");
  // f (a b c d e f), then \xF8 (y z \xE6 \xF8 \xE5 .).
  writeAWord(w, {2, 6}, {6, 4}, "F\xF8");
}
