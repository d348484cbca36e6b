/*
 * Checks how items bound to a group and a name in a profile-style settings file load, hold and
 * save one integer, boolean or text. Except in the last test, a Settings object supplies a fresh
 * program folder and a form with the file component on it; the test puts raw bytes there, drives
 * items made by item(), and compares the items and the file's bytes. An item's Default starts as
 * the design default and then holds the current value, so the same field is read at each stage.
 * SetValue, Load and Save are separate steps, and the tests pin down which of them touches memory,
 * the file or the history.
 */
#include "controls/IniFileItem.h"

#include "SettingsFolder.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqIniFile.h"
#include "controls/StringIniFileItem.h"
#include "platform/os/Files.h"
#include "platform/vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

using lumivox::test::AssertionStop;
using lumivox::test::ProgramFolder;
using lumivox::test::ThrowingAssertions;

namespace {

// A form holding "Qw5.ini" in a fresh program folder, and items on it.
class Settings {
public:
  // Does by hand what a form loader does for a component: the properties are set first, then
  // Loaded() is called. The form is the owner passed to the constructor, so nothing here deletes
  // the file component.
  Settings()
  {
    m_ini = new TKqIniFile(&m_form);
    m_ini->Filename = "Qw5.ini";
    m_ini->Loaded();
  }

  // Binds a new item to the file, a group and a name, and puts value in Default. Nothing is loaded
  // here, so a test can still change the file or the value before it calls Load. The form owns the
  // item; the returned pointer is good as long as this Settings lives.
  template <class Item, class Value>
  Item* item(const AnsiString& group, const AnsiString& name, Value value)
  {
    auto* i = new Item(&m_form);
    i->IniFile = m_ini;
    i->IniGroup = group;
    i->IniName = name;
    i->Default = value;
    return i;
  }
  // Writes the bytes as given, so a test decides on line ends, spelling and damage itself. The
  // default name has to match the Filename set in the constructor, or the items would look for
  // another file.
  void write(const std::string& bytes, const std::string& name = "Qw5.ini") const
  {
    m_program.dir().write(name, bytes);
  }
  std::string read(const std::string& name = "Qw5.ini") const { return m_program.dir().read(name); }
  std::string fullName() const { return (m_program.dir() / "Qw5.ini").string(); }

private:
  // Declared before the form on purpose: members go in reverse order, so the form and its
  // components are destroyed while the folder still exists.
  ProgramFolder m_program;
  TComponent m_form{nullptr};
  // Not owned here; m_form deletes it together with the items.
  TKqIniFile* m_ini = nullptr;
};

// As the outside configuration program leaves it: its own spelling of names,
// comments, quotes, blanks around "=", a key twice, LF line ends in part.
const std::string kForeignFile = "; written by the configuration program\r\n"
                                 "[general]\r\n"
                                 "dwelltime = 1100\r\n"
                                 "DWELLTIME=1500\r\n"
                                 ";ControlType=2\r\n"
                                 "ZoomOnEnter=0\n"
                                 "AskForStat=5\n"
                                 "EyeRepeat=yes\r\n"
                                 "ChangeToScanTime=0x1F\r\n"
                                 "StatisticTime=abc\r\n"
                                 "ClickPause=0x\r\n"
                                 "LumivoxLeft=-40\r\n"
                                 "\r\n"
                                 "[Mail]\r\n"
                                 "SMTPservername = \"mail.example.org\"\r\n"
                                 "ReplyToName='Anna Berg'\r\n"
                                 "ReplyToMail=  anna@example.org  \r\n"
                                 "SMTPpassword=\"\"\r\n"
                                 "[GENERAL]\r\n"
                                 "DwellTime=2000\r\n";

} // namespace

TEST(TIniFileItem, ItemsHoldTheirDesignDefaultUntilTheyAreLoaded)
{
  Settings s;
  s.write("[General]\r\nDwellTime=1500\r\nAskForStat=0\r\n[Path]\r\nDasherPath=dasher.exe\r\n");
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* ask = s.item<TBoolIniFileItem>("General", "AskForStat", true);
  auto* dasher = s.item<TStringIniFileItem>("Path", "DasherPath", AnsiString());

  // The file already holds 1500 and 0 under these names, yet the items still show 750 and true:
  // making and binding an item reads nothing.
  EXPECT_EQ(dwell->Default, 750);
  EXPECT_TRUE(ask->Default);
  EXPECT_EQ(dasher->Default, "");

  dwell->Load();
  ask->Load();
  dasher->Load();
  EXPECT_EQ(dwell->Default, 1500);
  EXPECT_FALSE(ask->Default);
  EXPECT_EQ(dasher->Default, "dasher.exe");
}

TEST(TIniFileItem, LoadReadsAFileOfAnotherProgramByTheProfileRules)
{
  Settings s;
  s.write(kForeignFile);
  // Each row gives the value held before the load and the one expected after it. DwellTime stands
  // twice in [general] and once more in the later [GENERAL]; the first copy wins, so 1100 and
  // neither 1500 nor 2000. 0x1F is 1 * 16 + 15 = 31.
  struct IntCase {
    const char* key;
    int current;
    int expected;
  } ints[] = {
      {"DwellTime", 750, 1100},     // the first of three copies, any case, blanks trimmed
      {"ControlType", 1, 1},        // commented out: missing
      {"ChangeToScanTime", 60, 31}, // hexadecimal
      {"StatisticTime", 60, 60},    // no number: the current value
      {"ClickPause", 1200, 1200},   // "0x" alone is no number
      {"LumivoxLeft", 100, -40},    {"AutoScanTime", 500, 500}, // missing
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.key);
    // A new item for each row, primed with the row's current value, so that a fallback shows:
    // StatisticTime=abc has to leave the 60 it started with, not turn it into 0.
    auto* item = s.item<TIntIniFileItem>("General", c.key, c.current);
    item->Load();
    EXPECT_EQ(item->Default, c.expected);
  }
  // EyeRepeat=yes is tried from false and from true. Only both rows together show that an
  // unreadable value keeps what the item held instead of giving a fixed answer.
  struct BoolCase {
    const char* key;
    bool current;
    bool expected;
  } bools[] = {
      {"ZoomOnEnter", true, false}, {"AskForStat", false, true}, // any integer but 0
      {"EyeRepeat", false, false},                               // no number: the current value
      {"EyeRepeat", true, true},    {"LongStats", true, true},   // missing
  };
  for (const BoolCase& c : bools) {
    SCOPED_TRACE(c.key);
    auto* item = s.item<TBoolIniFileItem>("General", c.key, c.current);
    item->Load();
    EXPECT_EQ(item->Default, c.expected);
  }
  // A key that is present but empty differs from one that is absent: SMTPpassword="" replaces
  // "old" by an empty text, while Pop3ServerName, which the file lacks, keeps its current text.
  struct TextCase {
    const char* key;
    const char* current;
    const char* expected;
  } texts[] = {
      {"SMTPservername", "", "mail.example.org"}, // one pair of quotes goes
      {"ReplyToName", "User", "Anna Berg"},
      {"ReplyToMail", "", "anna@example.org"},
      {"SMTPpassword", "old", ""}, // stored empty: empty, not the default
      {"Pop3ServerName", "pop.example.org", "pop.example.org"},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.key);
    auto* item = s.item<TStringIniFileItem>("Mail", c.key, AnsiString(c.current));
    item->Load();
    EXPECT_EQ(item->Default, c.expected);
  }
}

TEST(TIniFileItem, LoadFindsAFileWhoseNameDiffersInCase)
{
  Settings s;
  // The component is told "Qw5.ini" but the folder holds "qw5.INI". On a file system that tells
  // case apart, opening the plain name would find nothing.
  s.write("[General]\r\nDwellTime=980\r\n", "qw5.INI");
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  dwell->Load();
  EXPECT_EQ(dwell->Default, 980);
  // The save has to find the same file again. Writing under the component's own spelling would
  // leave the old value in "qw5.INI" and create a second file, which the last check rules out.
  dwell->SetValue(1000);
  dwell->Save();
  EXPECT_EQ(s.read("qw5.INI"), "[General]\r\nDwellTime=1000\r\n");
  EXPECT_FALSE(std::filesystem::exists(s.fullName())) << "no second file beside it";
}

TEST(TIniFileItem, ALongTextIsCutTo2047Characters)
{
  Settings s;
  // Stores 3000 characters, of which the load keeps the first 2047 and drops the other 953 without
  // an error.
  s.write("[Sentences]\r\ns1=" + std::string(3000, 'a') + "\r\n");
  auto* s1 = s.item<TStringIniFileItem>("Sentences", "s1", AnsiString());
  s1->Load();
  EXPECT_EQ(s1->Default, std::string(2047, 'a'));
}

TEST(TIniFileItem, LoadOfAMissingFileKeepsEveryValueAndWritesNothing)
{
  Settings s;
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* zoom = s.item<TBoolIniFileItem>("General", "ZoomOnEnter", true);
  auto* name = s.item<TStringIniFileItem>("Mail", "ReplyToName", AnsiString("User"));
  // Moves the value away from its design default before the load. Ending at 900 and not 750 shows
  // that a load without a file keeps the current value and does not reset the item.
  dwell->SetValue(900);
  dwell->Load();
  zoom->Load();
  name->Load();
  EXPECT_EQ(dwell->Default, 900);
  EXPECT_TRUE(zoom->Default);
  EXPECT_EQ(name->Default, "User");
  EXPECT_FALSE(std::filesystem::exists(s.fullName()));
}

TEST(TIniFileItem, SaveWritesAtOnceAndLeavesEveryOtherLineAsItWas)
{
  Settings s;
  s.write(kForeignFile);
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* ask = s.item<TBoolIniFileItem>("General", "AskForStat", false);
  auto* layout = s.item<TStringIniFileItem>("Path", "DefaultLayout", AnsiString());
  auto* mail = s.item<TStringIniFileItem>("Mail", "Pop3ServerUser", AnsiString("anna"));

  dwell->SetValue(600);
  dwell->Save();
  // The expected text is carried from step to step and changed in one place each time, so every
  // comparison covers the whole file and catches a lost comment, blank line or duplicate key.
  std::string expected = lumivox::toCrLf(lumivox::toLf(kForeignFile)); // lines end in CR LF now
  // The 16 characters are the old line "dwelltime = 1100". The key keeps the file's spelling, the
  // blanks around "=" go, and the later DWELLTIME=1500 stays because only the first copy is the
  // one in use.
  expected.replace(expected.find("dwelltime = 1100"), 16, "dwelltime=600");
  EXPECT_EQ(s.read(), expected);

  // Loading 5 gives true, and the 5 is not remembered: saving true writes 1, even though the value
  // was never set in between.
  ask->Load(); // stored as 5
  ask->Save();
  expected.replace(expected.find("AskForStat=5"), 12, "AskForStat=1");
  EXPECT_EQ(s.read(), expected);

  mail->Save(); // a new key goes at the end of its section
  // [GENERAL] follows [Mail] directly, so inserting in front of it is the end of the [Mail]
  // section.
  expected.insert(expected.find("[GENERAL]"), "Pop3ServerUser=anna\r\n");
  EXPECT_EQ(s.read(), expected);

  layout->SetValue("layouts\\start.qwl");
  layout->Save(); // a new section goes at the end
  expected += "\r\n[Path]\r\nDefaultLayout=layouts\\start.qwl\r\n";
  EXPECT_EQ(s.read(), expected);
}

TEST(TIniFileItem, SaveKeepsWhatAnotherProgramWroteSinceTheLoad)
{
  Settings s;
  s.write("[General]\r\nDwellTime=1500\r\n");
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* port = s.item<TIntIniFileItem>("Mail", "SMTPserverport", 25);
  dwell->Load();
  // Plays the other program, which adds a section between this item's load and its save. The save
  // must start from the file as it is now; writing back the text seen at the load would lose the
  // port.
  s.write("[General]\r\nDwellTime=1500\r\n[Mail]\r\nSMTPserverport=587\r\n"); // meanwhile
  dwell->SetValue(800);
  dwell->Save();
  EXPECT_EQ(s.read(), "[General]\r\nDwellTime=800\r\n[Mail]\r\nSMTPserverport=587\r\n");
  port->Load();
  EXPECT_EQ(port->Default, 587) << "each load reads the file as it is now";
}

TEST(TIniFileItem, SetValueChangesTheValueInMemoryOnly)
{
  Settings s;
  const std::string before =
      "[General]\r\nDwellTime=1500\r\nZoomOnEnter=1\r\n[Path]\r\nDasherPath=d\r\n";
  s.write(before);
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* zoom = s.item<TBoolIniFileItem>("General", "ZoomOnEnter", true);
  auto* dasher = s.item<TStringIniFileItem>("Path", "DasherPath", AnsiString());
  dwell->SetValue(300);
  zoom->SetValue(false);
  dasher->SetValue("other");
  EXPECT_EQ(dwell->Default, 300);
  EXPECT_FALSE(zoom->Default);
  EXPECT_EQ(dasher->Default, "other");
  EXPECT_EQ(s.read(), before);
}

TEST(TIniFileItem, TheHistoryHoldsTheValuesSinceTheLastLoadOrSave)
{
  Settings s;
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* dasher = s.item<TStringIniFileItem>("Path", "DasherPath", AnsiString("a"));
  auto* zoom = s.item<TBoolIniFileItem>("General", "ZoomOnEnter", true);

  // The history takes the value that is replaced, not the new one. Two calls with 800 therefore
  // store 750 and then 800, and the value in force is never in the list by itself.
  dwell->SetValue(800);
  dwell->SetValue(800); // equal values count too
  dasher->SetValue("a");
  dasher->SetValue("b");
  // A boolean keeps nothing when the value stays the same, unlike integers and texts. From true,
  // the calls true, false, true store only true and false.
  zoom->SetValue(true); // no change: nothing kept
  zoom->SetValue(false);
  zoom->SetValue(true);
  EXPECT_EQ(dwell->History(), (std::vector<int>{750, 800}));
  EXPECT_EQ(dasher->History(), (std::vector<AnsiString>{"a", "a"}));
  EXPECT_EQ(zoom->History(), (std::vector<bool>{true, false}));

  // Either operation empties the history. The file made by this save has no DasherPath, so that
  // load changes no value, keeps "b" and still clears the list.
  dwell->Save();
  dasher->Load();
  zoom->Load();
  EXPECT_TRUE(dwell->History().empty());
  EXPECT_TRUE(dasher->History().empty());
  EXPECT_TRUE(zoom->History().empty());
  EXPECT_EQ(dasher->Default, "b");
}

TEST(TIniFileItem, AFailedSaveRaisesAndLeavesTheOldFileWhole)
{
  Settings s;
  const std::string before = "[General]\r\nDwellTime=1500\r\n; keep me\r\n";
  s.write(before);
  // Mode 0444 takes away write permission but leaves the file readable, so its bytes can still be
  // compared after each attempt.
  ASSERT_EQ(::chmod(s.fullName().c_str(), 0444), 0);
  auto* dwell = s.item<TIntIniFileItem>("General", "DwellTime", 750);
  auto* zoom = s.item<TBoolIniFileItem>("General", "ZoomOnEnter", true);
  auto* name = s.item<TStringIniFileItem>("Mail", "ReplyToName", AnsiString("User"));
  struct Case {
    const char* what;
    std::function<void()> save;
  } cases[] = {
      {"integer", [&] { dwell->Save(); }},
      {"boolean", [&] { zoom->Save(); }},
      {"text", [&] { name->Save(); }},
  };
  dwell->SetValue(600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.save();
      ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message, "Unable to write to " + s.fullName());
    }
    EXPECT_EQ(s.read(), before);
  }
  // A failed save leaves the item as it was: the new value stays, and so does the history a
  // successful save would have cleared. The caller can therefore save again later.
  EXPECT_EQ(dwell->Default, 600);
  EXPECT_EQ(dwell->History(), std::vector<int>{750});
}

TEST(TIniFileItem, ATextThatWouldPlantKeysIsRefusedAndNeverShown)
{
  Settings s;
  const std::string before = "[Mail]\r\nSMTPpassword=secret\r\n";
  s.write(before);
  auto* password = s.item<TStringIniFileItem>("Mail", "SMTPpassword", AnsiString());
  // Written out as it stands, this text would end the password's line at the CR LF and go on as a
  // [Path] section with its own DasherPath, which another item would then load.
  const AnsiString planted = "pw\r\n[Path]\r\nDasherPath=evil.exe";
  // Setting the value does not raise; the refusal comes from Save, before the file is touched.
  password->SetValue(planted);
  try {
    password->Save();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message.find("pw"), AnsiString::npos) << "the value is never shown";
    EXPECT_EQ(e.Message.find("evil"), AnsiString::npos);
  }
  EXPECT_EQ(s.read(), before);
}

TEST(TIniFileItem, AnItemWithoutASettingsFileStopsWithAReport)
{
  // While this object is in scope a failed assertion arrives as an AssertionStop that carries the
  // report, so all six cases can run in one test.
  ThrowingAssertions scope;
  TComponent form(nullptr);
  auto* text = new TStringIniFileItem(&form);
  auto* number = new TIntIniFileItem(&form);
  auto* flag = new TBoolIniFileItem(&form);
  // The reports include the source file and line of each assertion. Moving one of those assertions
  // in an item's source means changing the number here too.
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* report;
  } cases[] = {
      {"text load", [&] { text->Load(); },
       "Assertion failed: IniFile->IniFile, file StringIniFileItem.cpp, line 24"},
      {"text save", [&] { text->Save(); },
       "Assertion failed: IniFile->IniFile, file StringIniFileItem.cpp, line 30"},
      {"integer load", [&] { number->Load(); },
       "Assertion failed: IniFile->IniFile, file IntIniFileItem.cpp, line 24"},
      {"integer save", [&] { number->Save(); },
       "Assertion failed: IniFile->IniFile, file IntIniFileItem.cpp, line 30"},
      {"boolean load", [&] { flag->Load(); },
       "Assertion failed: IniFile->IniFile, file BoolIniFileItem.cpp, line 34"},
      {"boolean save", [&] { flag->Save(); },
       "Assertion failed: IniFile->IniFile, file BoolIniFileItem.cpp, line 41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "no report";
    } catch (const AssertionStop& stop) {
      EXPECT_EQ(stop.report, c.report);
    }
  }
}
