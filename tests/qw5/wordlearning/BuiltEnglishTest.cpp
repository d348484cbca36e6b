// The shipped English layout started on the English folder the build makes:
// what the suggestion button offers once "H " is typed by dwelling on the
// letter buttons.
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/CodePage.h"
#include "qw5/GridTestSupport.h"
#include "qw5/PressTestSupport.h"
#include "qw5/StartupPointerHold.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

// The cells of the shipped English layout.
constexpr int kSuggestions = 1;
constexpr int kLettersGToL = 3;
constexpr int kLetterH = 2; // on the state the g-l button opens
constexpr int kSpace = 8;

void dwellOn(Desk& desk, int Cell)
{
  desk.moveTo(0, 0);
  desk.round();
  TUCLabelComponent* Label = MainForm->UCLabel[static_cast<std::size_t>(Cell)];
  desk.moveTo(Label);
  desk.advance(Label->EyePauseToClick + 50);
}

} // namespace

TEST(BuiltEnglishFolder, HAndABlankByDwellOfferOnlyWordsNoNoiseOfTheCorpus)
{
  const std::filesystem::path Source(LUMIVOX_SOURCE_DIR);
  const std::filesystem::path Built =
      std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / "english";
  ASSERT_TRUE(std::filesystem::exists(Built / "dict.factory")) << "the build makes " << Built;
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout="
                                      "layouts\\English.qwl\r\n[Voice]\r\nOutputDevice=1\r\n");
  std::filesystem::remove_all(folders.work() / "english");
  std::filesystem::copy(Built, folders.work() / "english",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(folders.work() / "layouts");
  std::filesystem::copy(Source / "data" / "layouts" / "English.qwl",
                        folders.work() / "layouts" / "English.qwl");
  Desk desk;
  lumivox::qw5::unitFiles().openAtStart();
  desk.app().CreateForm(MainForm);
  desk.app().CreateForm(YNform);
  desk.app().CreateForm(MessageForm);
  MainForm->Startup();
  MainForm->Show();
  desk.round();
  desk.advance(lumivox::qw5::StartupPointerHold::HoldMs); // past the start's hold of the pointer
  ASSERT_EQ(desk.modalsShown(), 0);

  dwellOn(desk, kLettersGToL);
  dwellOn(desk, kLetterH);
  dwellOn(desk, kSpace);
  desk.round();
  ASSERT_EQ(MainForm->Editor->GetText(), "H ");

  std::vector<std::string> Shown;
  std::string List;
  for (int i = 0; i < 8; ++i) {
    Shown.push_back(lumivox::ansiToUtf8(suggestionAt(MainForm->TextEntry.MLWSuggestions, i), 1252));
    List += Shown.back() + "|";
  }
  const std::string Caption = lumivox::toUtf8(MainForm->UCLabel[kSuggestions]->Caption());
  for (const char* Noise : {"myxbl", "jkzxdjkl", "BenC"}) {
    SCOPED_TRACE(Noise);
    for (const std::string& W : Shown)
      EXPECT_NE(W, Noise) << List;
    EXPECT_EQ(Caption.find(Noise), std::string::npos) << Caption;
  }
  EXPECT_NE(Caption.find("is"), std::string::npos) << Caption;
  lumivox::qw5::unitFiles().closeAll();
}
