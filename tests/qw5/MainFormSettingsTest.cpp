/*
 * Checks the ini settings of the main window from its construction to their saving. A table of
 * expected settings is compared with the items the window builds; the other tests then ask when
 * stored values are read, which files a save creates and how the volume setting reaches the sound
 * device. The tests make their own program folders first, write the ini files they need, and build
 * the window after that, so a stored value is already there for whatever reads it. Loaded values
 * are judged through each item's Default, which holds the current value once a load or SetValue
 * has run.
 */
#include "qw5/QwUnit.h"

#include "Qw5TestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqIniFile.h"
#include "controls/StringIniFileItem.h"
#include "platform/os/Mmsystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <variant>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

// One expected row, found in the window by its key, which is therefore both the component's name
// and the name in the ini file.
struct Setting {
  const char* file;
  const char* section;
  const char* key;
  // The alternative held also decides which item class is expected. A plain literal selects its
  // own: 0 is an int and asks for a TIntIniFileItem, false is a bool and asks for a
  // TBoolIniFileItem, so a row's literal must be written in the right kind.
  std::variant<bool, int, const char*> value; // kind and default
};

// Every setting of the gaze program: its file, section, key, kind and default.
const Setting AllSettings[] = {
    {"Qw5.ini", "General", "AskForStat", true},
    {"Qw5.ini", "General", "AskForControl", true},
    {"Qw5.ini", "General", "AskForLayout", true},
    {"Qw5.ini", "General", "ControlType", 1},
    {"Qw5.ini", "General", "SaveUserLanguage", false},
    {"Qw5.ini", "General", "SuggestionsOnWordButton", 8},
    {"Qw5.ini", "General", "EditorFontSize", 12},
    {"Qw5.ini", "General", "UseT9", false},
    {"Qw5.ini", "General", "AppendStats", false},
    {"Qw5.ini", "General", "ExperimentInteractive", false},
    {"Qw5.ini", "General", "LongStats", true},
    {"Qw5.ini", "General", "AskToCopyVoice", true},
    {"Qw5.ini", "General", "ZoomOnEnter", true},
    {"Qw5.ini", "General", "DwellTime", 750},
    {"Qw5.ini", "General", "AccumulateDwellTime", 0},
    {"Qw5.ini", "General", "BarAction", 1},
    {"Qw5.ini", "General", "LumivoxHeight", 600},
    {"Qw5.ini", "General", "LumivoxWidth", 800},
    {"Qw5.ini", "General", "CharacterPrev", 1},
    {"Qw5.ini", "General", "AutoScanTime", 500},
    {"Qw5.ini", "General", "ClickPause", 1200},
    {"Qw5.ini", "General", "LayoutScanReverseKey", 16},
    {"Qw5.ini", "General", "UserDefineMinFontSize", 12},
    {"Qw5.ini", "General", "ShowOrHideCursor", 1},
    {"Qw5.ini", "General", "ChangeToScanTime", 60},
    {"Qw5.ini", "General", "EnableChangeToScan", 0},
    {"Qw5.ini", "General", "StatisticTime", 60},
    {"Qw5.ini", "General", "CharPrevMethod", 0},
    {"Qw5.ini", "General", "TextFieldColor", 32},
    {"Qw5.ini", "General", "BreakTimeForDoubleDwell", 500},
    {"Qw5.ini", "General", "EyeRepeat", false},
    {"Qw5.ini", "General", "LumivoxTop", 100},
    {"Qw5.ini", "General", "LumivoxLeft", 100},
    {"Qw5.ini", "General", "UseBrainFinger", 0},
    {"Qw5.ini", "Voice", "ReadEachLetter", false},
    {"Qw5.ini", "Voice", "ReadWhen", 1},
    {"Qw5.ini", "Voice", "ReadUnknown", 0},
    {"Qw5.ini", "Voice", "ExternalVoiceType", 0},
    {"Qw5.ini", "Voice", "OutputDevice", 0},
    {"Qw5.ini", "Voice", "VoiceGender", 0},
    {"Qw5.ini", "Voice", "VoiceTryLoadFromNet", false},
    {"Qw5.ini", "Voice", "InputCaseSensitive", true},
    {"Qw5.ini", "Sound", "Volume", 4},
    {"Qw5.ini", "Printer", "PrinterLeft", 15},
    {"Qw5.ini", "Printer", "PrinterRight", 15},
    {"Qw5.ini", "Printer", "PrinterTop", 15},
    {"Qw5.ini", "Printer", "PrinterBottom", 15},
    {"Qw5.ini", "WWW", "ScanSpeed", 750},
    {"Qw5.ini", "Sentences", "s1", ""},
    {"Qw5.ini", "Sentences", "s2", ""},
    {"Qw5.ini", "Sentences", "s3", ""},
    {"Qw5.ini", "Sentences", "s4", ""},
    {"Qw5.ini", "Sentences", "s5", ""},
    {"Qw5.ini", "Sentences", "s6", ""},
    {"Qw5.ini", "Sentences", "s7", ""},
    {"Qw5.ini", "Sentences", "s8", ""},
    {"Qw5.ini", "Sentences", "s9", ""},
    {"Qw5.ini", "Sentences", "s10", ""},
    {"Qw5.ini", "Sentences", "s11", ""},
    {"Qw5.ini", "Experiment", "DisableMouseInExperiments", true},
    {"Qw5.ini", "Experiment", "DecreaseDwellStart", 2000},
    {"Qw5.ini", "Experiment", "DecreaseDwellStop", 550},
    {"Qw5.ini", "Experiment", "DecreaseDwellOver", 450},
    {"Qw5.ini", "Experiment", "DecreaseDwell", false},
    {"Qw5.ini", "Path", "DasherPath", ""},
    {"Qw5.ini", "Path", "DefaultLayout", ""},
    {"Qw5.ini", "Library", "LibraryServiceAddress",
     "http://archive.lumivox.invalid/xws/RurLumivox"},
    {"Qw5.ini", "Mail", "SMTPusername", ""},
    {"Qw5.ini", "Mail", "SMTPpassword", ""},
    {"Qw5.ini", "Mail", "SMTPservername", ""},
    {"Qw5.ini", "Mail", "SMTPserverport", 25},
    {"Qw5.ini", "Mail", "SMTPauthenticationtype", 0},
    {"Qw5.ini", "Mail", "Pop3ServerName", ""},
    {"Qw5.ini", "Mail", "Pop3ServerUser", ""},
    {"Qw5.ini", "Mail", "Pop3ServerPassword", ""},
    {"Qw5.ini", "Mail", "UseDialup", false},
    {"Qw5.ini", "Mail", "DialupConnection", ""},
    {"Qw5.ini", "Mail", "ReplyToName", "User"},
    {"Qw5.ini", "Mail", "ReplyToMail", ""},
    {"MailStats.ini", "Main", "MailStats", false},
    {"MailStats.ini", "Main", "MailStatsFrom", ""},
    {"MailStats.ini", "Main", "MailStatsRecipient", ""},
};

// The window with the gaze dialogs it needs, as the program start makes them.
struct MainWindow {
  // CreateForm fills in the global form pointers that the program's own code uses, so form is
  // copied from MainForm only after that call. The two dialogs must exist before a test runs
  // anything that asks a question.
  explicit MainWindow(Desk& desk)
  {
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
  }
  TMainForm* form = nullptr;
};

} // namespace

TEST(TMainForm, EverySettingHasItsFileSectionKeyKindAndDefault)
{
  // Declared before the desk and the window, so it is destroyed after them and the folders outlast
  // the window that uses them.
  ProgramFolders folders;
  Desk desk;
  MainWindow main(desk);
  // The loop below only looks up the rows of the table, so an item added to the window without a
  // row would go unnoticed there. This count catches it.
  ASSERT_EQ(main.form->settingsItems().size(), std::size(AllSettings));
  for (const Setting& s : AllSettings) {
    SCOPED_TRACE(s.key);
    // The cast gives null both when no component has this name and when the one found is no ini
    // item; the assertion after it stops the test before the pointer is used.
    auto* item = dynamic_cast<TIniFileItem*>(main.form->FindComponent(s.key));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->IniFile, nullptr);
    EXPECT_EQ(item->IniFile->Filename, s.file);
    EXPECT_EQ(item->IniGroup, s.section);
    EXPECT_EQ(item->IniName, s.key);
    // get_if gives null unless the variant holds the type asked for, so exactly one branch runs
    // for a row. The last branch can use std::get because only the string kind is left.
    if (const bool* b = std::get_if<bool>(&s.value)) {
      auto* typed = dynamic_cast<TBoolIniFileItem*>(item);
      ASSERT_NE(typed, nullptr);
      EXPECT_EQ(typed->Default, *b);
    } else if (const int* i = std::get_if<int>(&s.value)) {
      auto* typed = dynamic_cast<TIntIniFileItem*>(item);
      ASSERT_NE(typed, nullptr);
      EXPECT_EQ(typed->Default, *i);
    } else {
      auto* typed = dynamic_cast<TStringIniFileItem*>(item);
      ASSERT_NE(typed, nullptr);
      EXPECT_EQ(typed->Default, std::get<const char*>(s.value));
    }
  }
}

TEST(TMainForm, BuildingTheWindowReadsAndWritesNoSettingsFile)
{
  ProgramFolders folders;
  // Both stored values differ from the defaults (300 against 750, 2 against 1), so a read during
  // construction would show in the items.
  const std::string stored = "[General]\r\nDwellTime=300\r\nControlType=2\r\n";
  folders.writeProgramFile("Qw5.ini", stored);
  Desk desk;
  MainWindow main(desk);
  EXPECT_EQ(main.form->DwellTime->Default, 750);
  EXPECT_EQ(main.form->ControlType->Default, 1);
  // Comparing the whole text also catches a rewrite that keeps the values but changes their
  // layout.
  EXPECT_EQ(folders.readProgramFile("Qw5.ini"), stored);
  EXPECT_FALSE(std::filesystem::exists(folders.program() / "MailStats.ini"));
}

TEST(TMainForm, StartupReadsTheStartSettingsAndLeavesTheOthersAtTheirDefaults)
{
  ProgramFolders folders;
  // Every value stored here differs from the default in the table, so an item's value alone tells
  // whether it was loaded: PrinterLeft is 40 in the file, and an item still at 15 was not read.
  folders.writeProgramFile(
      "Qw5.ini", "[General]\r\nAskForStat=0\r\nDwellTime=300\r\nSuggestionsOnWordButton=5\r\n"
                 "ZoomOnEnter=0\r\nUseT9=1\r\n"
                 "[Printer]\r\nPrinterLeft=40\r\n"
                 "[Mail]\r\nSMTPserverport=587\r\nUseDialup=1\r\nDialupConnection=Home\r\n"
                 "[Experiment]\r\nDecreaseDwellStart=900\r\n"
                 "[Sentences]\r\ns1=Hello there\r\n[Voice]\r\nOutputDevice=1\r\n");
  folders.writeProgramFile("MailStats.ini", "[Main]\r\nMailStatsRecipient=care@example.org\r\n");
  Desk desk;
  MainWindow main(desk);
  // Must be queued before Startup, because the dialog opens and is answered inside that call.
  desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; }); // no layout file
  main.form->Startup();
  TMainForm& m = *main.form;
  // Read at start.
  EXPECT_EQ(m.DwellTime->Default, 300);
  EXPECT_EQ(m.SuggestionsOnWordButton->Default, 5);
  EXPECT_EQ(m.SMTPserverport->Default, 587);
  EXPECT_EQ(m.MailStatsRecipient->Default, "care@example.org");
  EXPECT_TRUE(m.UseDialup->Default);
  EXPECT_EQ(m.DialupConnection->Default, "Home");
  // Read with the layout that stands in for the missing one, and its language.
  EXPECT_FALSE(m.ZoomOnEnter->Default);
  // The array counts from 0 and the ini keys from 1, so s[0] is the item of the key s1.
  EXPECT_EQ(m.s[0]->Default, "Hello there");
  // Read by other work or never.
  EXPECT_FALSE(m.UseT9->Default);
  // The file says 40 here and 900 for DecreaseDwellStart, so the defaults prove that Startup
  // passed over both.
  EXPECT_EQ(m.PrinterLeft->Default, 15);
  EXPECT_EQ(m.DecreaseDwellStart->Default, 2000);
}

TEST(TMainForm, TheSettingsFileWithThePasswordsIsCreatedForItsOwnerOnly)
{
  ProgramFolders folders;
  Desk desk;
  MainWindow main(desk);
  // One item from each of the two files is saved, which is enough to create both.
  main.form->Volume->Save();
  main.form->MailStats->Save();
  struct stat qw5 {};
  ASSERT_EQ(stat((folders.program() / "Qw5.ini").c_str(), &qw5), 0);
  // The mask drops the file type bits of st_mode and keeps the permissions: 0600 is read and write
  // for the owner, nothing for group or others.
  EXPECT_EQ(qw5.st_mode & 0777, 0600u);
  EXPECT_TRUE(std::filesystem::exists(folders.program() / "MailStats.ini"));
}

TEST(TMainForm, TheVolumeSettingSetsTheWaveMapperVolume)
{
  ProgramFolders folders;
  Desk desk;
  MainWindow main(desk);
  const struct {
    int setting;
    std::uint32_t volume;
  } cases[] = {{0, 0},          {1, 0x44444444}, {2, 0x88888888}, {3, 0xDDDDDDDD},
               {4, 0xFFFFFFFF}, {-3, 0},         {9, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    main.form->Volume->SetValue(c.setting);
    // SetValue changes the setting; this call carries it to the device, so the pair is needed in
    // this order.
    main.form->ApplyVolume();
    // Starts at a value no case expects, so a volume that was never filled in cannot pass for the
    // silent 0.
    std::uint32_t volume = 1;
    waveOutGetVolume(WAVE_MAPPER, &volume);
    EXPECT_EQ(volume, c.volume);
  }
  // Leaves the device at full even when the last case fails, since other tests may read the same
  // level.
  waveOutSetVolume(WAVE_MAPPER, 0xFFFFFFFF);
}
