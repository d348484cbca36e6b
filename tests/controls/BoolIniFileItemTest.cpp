/*
 * Checks a boolean setting that enables and disables controls through two lists, both when it is
 * set and when it is loaded from the ini file. Form builds the item with one control in each list
 * and one in both, so a test presets the controls, changes the value and compares all three. The
 * control in both lists shows the order of work: WhenFalseDisable is applied first and
 * WhenTrueDisable has the last word.
 */
#include "controls/BoolIniFileItem.h"

#include "SettingsFolder.h"
#include "controls/KqIniFile.h"
#include "platform/vcl/Control.h"

#include <gtest/gtest.h>

using lumivox::test::AssertionStop;
using lumivox::test::ProgramFolder;
using lumivox::test::ThrowingAssertions;

namespace {

// A form with "Qw5.ini", one boolean item and three controls: one disabled
// while the value is false, one while it is true, and one in both lists.
class Form {
public:
  Form()
  {
    ini = new TKqIniFile(&form);
    ini->Filename = "Qw5.ini";
    ini->Loaded();
    onlyWhenTrue = new TGraphicControl(&form);
    onlyWhenFalse = new TGraphicControl(&form);
    inBoth = new TGraphicControl(&form);
    item = new TBoolIniFileItem(&form);
    item->IniFile = ini;
    item->IniGroup = "General";
    item->IniName = "EyeRepeat";
    // A control in WhenFalseDisable is enabled by true and disabled by false; WhenTrueDisable
    // works the other way round.
    item->WhenFalseDisable()->Add()->SetValue(onlyWhenTrue);
    item->WhenFalseDisable()->Add()->SetValue(inBoth);
    item->WhenTrueDisable()->Add()->SetValue(onlyWhenFalse);
    item->WhenTrueDisable()->Add()->SetValue(inBoth);
  }

  void expectEnabled(bool whenTrue, bool whenFalse, bool both) const
  {
    EXPECT_EQ(onlyWhenTrue->Enabled(), whenTrue);
    EXPECT_EQ(onlyWhenFalse->Enabled(), whenFalse);
    EXPECT_EQ(inBoth->Enabled(), both);
  }
  void setAll(bool enabled) const
  {
    for (TControl* c : {onlyWhenTrue, onlyWhenFalse, inBoth})
      c->SetEnabled(enabled);
  }

  // Declared before form, so the folder is there before the components are made and goes only
  // after they are gone.
  ProgramFolder program;
  // Owns the components the pointers below refer to and frees them with itself; a test that
  // deletes one early takes it out of this owner.
  TComponent form{nullptr};
  TKqIniFile* ini = nullptr;
  TControl* onlyWhenTrue = nullptr;
  TControl* onlyWhenFalse = nullptr;
  TControl* inBoth = nullptr;
  TBoolIniFileItem* item = nullptr;
};

} // namespace

TEST(TBoolIniFileItem, SetValueEnablesAndDisablesTheControlsOfBothLists)
{
  Form f;
  struct Step {
    const char* what;
    bool value;
    // Where the preset differs from the result, the step shows that SetValue sets the controls
    // again even if the value stays the same. In the last step the value is already true, all
    // controls were disabled by hand, and onlyWhenTrue must still come back enabled.
    bool presetEnabled; // what the controls show before the step
    // For inBoth with true, the first list enables it and the second then disables it, so it ends
    // disabled; with false it ends enabled.
    bool whenTrue, whenFalse, both;
  } steps[] = {
      {"true", true, true, true, false, false},
      {"false", false, true, false, true, true},
      {"false again, controls changed meanwhile", false, false, false, true, true},
      {"true again, controls changed meanwhile", true, true, true, false, false},
      {"true unchanged", true, false, true, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    f.setAll(s.presetEnabled);
    f.item->SetValue(s.value);
    f.expectEnabled(s.whenTrue, s.whenFalse, s.both);
  }
}

TEST(TBoolIniFileItem, LoadAppliesTheEnablingEvenWhenTheStoredValueIsTheCurrentOne)
{
  struct Case {
    const char* what;
    const char* file;
    bool current;
    bool loaded;
  } cases[] = {
      {"stored as the current value", "[General]\r\nEyeRepeat=0\r\n", false, false},
      {"stored as another value", "[General]\r\nEyeRepeat=1\r\n", false, true},
      {"missing", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f;
    // An empty file has no such key, so Load keeps the value the item already had, true in that
    // case.
    f.program.dir().write("Qw5.ini", c.file);
    f.item->Default = c.current;
    f.setAll(c.loaded); // the opposite of what the loaded value asks of two of them
    f.item->Load();
    EXPECT_EQ(f.item->Default, c.loaded);
    // The control in both lists goes with onlyWhenFalse, since WhenTrueDisable decides for it.
    f.expectEnabled(c.loaded, !c.loaded, !c.loaded);
  }
}

TEST(TBoolIniFileItem, TheListSettersCopyTheEntriesOfTheListGiven)
{
  Form f;
  TControlList given(nullptr);
  auto* extra = new TGraphicControl(&f.form);
  given.Add()->SetValue(extra);
  // The same list goes to both setters, so extra stands in both and its state tells which list was
  // applied last.
  f.item->setwhentrue(given);
  f.item->setwhenfalse(given);
  given.Clear(); // the item's lists are its own

  ASSERT_EQ(f.item->WhenTrueDisable()->Count(), 1);
  ASSERT_EQ(f.item->WhenFalseDisable()->Count(), 1);
  EXPECT_EQ(f.item->WhenTrueDisable()->Items(0)->Value(), extra);
  EXPECT_EQ(f.item->WhenTrueDisable()->Owner(), f.item);

  // A copy that emptied the target before reading the source would leave the list empty here.
  f.item->setwhentrue(*f.item->WhenTrueDisable()); // onto itself: nothing lost
  EXPECT_EQ(f.item->WhenTrueDisable()->Count(), 1);

  // False disables extra through one list, then enables it through the other.
  f.item->SetValue(false);
  EXPECT_TRUE(extra->Enabled()) << "WhenTrueDisable goes last";
  f.item->SetValue(true);
  EXPECT_FALSE(extra->Enabled());
  EXPECT_TRUE(f.onlyWhenTrue->Enabled()) << "entries copied over the old ones replace them";
}

TEST(TBoolIniFileItem, AControlFreedMeanwhileIsLeftOut)
{
  Form f;
  // The entry stays in the list with a null value, so the item must skip it; it is entry 1 because
  // inBoth was added second.
  delete f.inBoth;
  f.inBoth = nullptr;
  f.item->SetValue(true);
  EXPECT_TRUE(f.onlyWhenTrue->Enabled());
  EXPECT_FALSE(f.onlyWhenFalse->Enabled());
  EXPECT_EQ(f.item->WhenTrueDisable()->Items(1)->Value(), nullptr);
}

TEST(TBoolIniFileItem, LoadWithAssociatedControlsStopsWithAReport)
{
  // Turns a failed assertion into an AssertionStop exception, so the test can read the report.
  ThrowingAssertions scope;
  Form f;
  // One associated component is enough to make Load refuse.
  f.item->AssociatedComponents()->Add()->SetValue(f.inBoth);
  try {
    f.item->Load();
    ADD_FAILURE() << "no report";
  } catch (const AssertionStop& stop) {
    EXPECT_EQ(
        stop.report,
        "Assertion failed: AssociatedComponents->Count==0, file BoolIniFileItem.cpp, line 37");
  }
}
