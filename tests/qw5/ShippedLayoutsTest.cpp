/*
 * Holds the layouts and settings under the data folder against the code that makes and reads them.
 * Two tests go through shippedLayouts(), comparing bytes and then loading each file. The other two
 * copy the shipped files into temporary program folders, start the main window from them and press
 * buttons with the pointer. There the files must be in place before openAtStart, and the three
 * forms made before Startup.
 */
#include "tools/makelayouts/ShippedLayouts.h"

#include "PressTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/StringIniFileItem.h"
#include "layout/LayoutValidation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

const std::filesystem::path Shipped = std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data";

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
// string and no error.
std::string bytesOf(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

} // namespace

TEST(ShippedLayouts, TheCommittedFilesAreWhatTheMakerWritesToday)
{
  for (const lumivox::tools::ShippedLayout& L : lumivox::tools::shippedLayouts()) {
    SCOPED_TRACE(L.fileName);
    const std::filesystem::path File = Shipped / "layouts" / L.fileName;
    ASSERT_TRUE(std::filesystem::exists(File)) << "run makelayouts data/layouts";
    // Compared inside EXPECT_TRUE, so a difference does not print the binary contents of both.
    EXPECT_TRUE(L.layout.saveToBytes() == bytesOf(File))
        << "the shipped file is out of date: run makelayouts data/layouts";
  }
}

TEST(ShippedLayouts, EachReadsBackWholeAndPassesTheLayoutTest)
{
  for (const lumivox::tools::ShippedLayout& L : lumivox::tools::shippedLayouts()) {
    SCOPED_TRACE(L.fileName);
    Tprogram Read;
    Read.LoadProgram((Shipped / "layouts" / L.fileName).string());
    EXPECT_TRUE(Read.sameLayout(L.layout));
    EXPECT_EQ(Read.Version, lumivox::layoutFileVersion);
    AnsiString Report;
    EXPECT_TRUE(ValidateProgram(Read, Report)) << Report;
    // Every state the buttons name is there, and the start state shows the editor.
    EXPECT_EQ(Read.Layouts.at(Read.StartState), wsEDITOR);
  }
}

TEST(ShippedLayouts, TheShippedSettingsOpenTheEnglishLayoutAtStart)
{
  // Declared before the Desk and so destroyed after it: the temporary folders outlast the windows
  // that use them.
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", bytesOf(Shipped / "Qw5.ini"));
  std::filesystem::create_directories(folders.work() / "layouts");
  // Both layouts are there to choose from, so it is the setting that decides for the English one.
  for (const char* Name : {"English.qwl", "Danish.qwl"})
    folders.writeWorkFile(std::string("layouts/") + Name, bytesOf(Shipped / "layouts" / Name));
  Desk desk;
  lumivox::qw5::unitFiles().openAtStart();
  desk.app().CreateForm(MainForm);
  desk.app().CreateForm(YNform);
  desk.app().CreateForm(MessageForm);
  MainForm->Startup();
  MainForm->Show();
  desk.round();
  // The setting is written with a backslash, yet it has to find the file stored above with a
  // forward slash.
  EXPECT_EQ(MainForm->DefaultLayout->Default, "layouts\\English.qwl");
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_EQ(MainForm->UCLabel[2]->Caption(), u"a b c d e f");
  EXPECT_EQ(MainForm->UCLabel[11]->Caption(), u"Settings");

  // Letters and a back-space, pressed as a user would. (A space would teach
  // the word to a language, and the test has no language folder.)
  MainForm->Editor->SetShiftState(OFF);
  // The first press opens a group of six letters, and the second takes one by its place: h is
  // second in its group, on button 2, and r sixth, on button 6.
  desk.click(MainForm->UCLabel[3]); // "g h i j k l"
  EXPECT_EQ(CurrentStateId, 3);
  desk.click(MainForm->UCLabel[2]); // "h", and back
  desk.click(MainForm->UCLabel[4]); // "m n o p q r"
  desk.click(MainForm->UCLabel[6]); // "r"
  EXPECT_EQ(MainForm->Editor->GetText(), "hr");
  desk.click(MainForm->UCLabel[9]); // Back-space
  EXPECT_EQ(MainForm->Editor->GetText(), "h");
  EXPECT_EQ(CurrentStateId, 0);

  // The settings state steps the dwell time.
  desk.click(MainForm->UCLabel[11]);
  EXPECT_EQ(CurrentStateId, 8);
  EXPECT_EQ(CurrentWindowType, wsCONFIG);
  desk.click(MainForm->UCLabel[7]); // Dwell
  // 750 comes from the shipped settings; More then adds 50, which makes 800.
  EXPECT_EQ(MainForm->CurrentDwell, 750);
  desk.click(MainForm->UCLabel[2]); // Dwell time
  desk.click(MainForm->UCLabel[5]); // More
  EXPECT_EQ(MainForm->CurrentDwell, 800);
  EXPECT_EQ(MainForm->DwellTime->Default, 800);
  lumivox::qw5::unitFiles().closeAll();
}

TEST(ShippedLayouts, AWordAndASpaceEnterTheEditorOnTheBuiltEnglishFolder)
{
  const std::filesystem::path English =
      std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / "english";
  // Stops here with a clear message, since the copy below would throw if the folder were missing.
  ASSERT_TRUE(std::filesystem::exists(English / "data2.kq")) << "the build makes " << English;
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", bytesOf(Shipped / "Qw5.ini"));
  std::filesystem::create_directories(folders.work() / "layouts");
  folders.writeWorkFile("layouts/English.qwl", bytesOf(Shipped / "layouts" / "English.qwl"));
  // The folder "english" already exists, empty, so the recursive copy puts the contents straight
  // into it.
  std::filesystem::copy(English, folders.work() / "english",
                        std::filesystem::copy_options::recursive);
  Desk desk;
  lumivox::qw5::unitFiles().openAtStart();
  desk.app().CreateForm(MainForm);
  desk.app().CreateForm(YNform);
  desk.app().CreateForm(MessageForm);
  MainForm->Startup();
  MainForm->Show();
  desk.round();
  MainForm->Editor->SetShiftState(OFF);
  desk.click(MainForm->UCLabel[3]); // "g h i j k l"
  desk.click(MainForm->UCLabel[2]); // "h"
  desk.click(MainForm->UCLabel[3]); // "g h i j k l"
  // The same button as the press before, but now it is the third letter of the open group.
  desk.click(MainForm->UCLabel[3]); // "i"
  desk.click(MainForm->UCLabel[8]); // Space
  EXPECT_EQ(MainForm->Editor->GetText(), "hi ");
  EXPECT_EQ(CurrentStateId, 0);
  lumivox::qw5::unitFiles().closeAll();
}
