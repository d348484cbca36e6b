/*
 * Checks a radio group tied to a whole-number setting through its ConfigItem. A user's click sends
 * the chosen index to the setting in memory, and Init goes the other way and checks the button
 * that the setting names. BoundGroup builds the chain from ini file to item to group, with the
 * captions added before the item is attached. Without a ConfigItem both Init and Click stop with
 * an assertion report, which ThrowingAssertions turns into an exception the test can catch.
 */
#include "controls/UCRadioGroup.h"

#include "Desk.h"
#include "SettingsFolder.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqIniFile.h"

#include <gtest/gtest.h>

using lumivox::test::AssertionStop;
using lumivox::test::Desk;
using lumivox::test::ProgramFolder;
using lumivox::test::ThrowingAssertions;

namespace {

// A group of three buttons bound to "ControlType" of "Qw5.ini".
class BoundGroup {
public:
  BoundGroup()
  {
    ini = new TKqIniFile(&desk.form());
    ini->Filename = "Qw5.ini";
    ini->Loaded();
    item = new TIntIniFileItem(&desk.form());
    item->IniFile = ini;
    item->IniGroup = "General";
    item->IniName = "ControlType";
    group = desk.place<TUCRadioGroup>(10, 10, 200, 120);
    for (const char16_t* caption : {u"Click", u"Dwell", u"Scan"})
      group->Items()->Add(caption);
    group->ConfigItem = item;
  }

  void clickItem(int index)
  {
    const TRect r = group->itemRect(index);
    // Aims 6 pixels in from the left and half way down the item, then converts to screen
    // coordinates, which desk.click takes.
    const TPoint at = group->ClientToScreen(TPoint{r.Left + 6, r.Top + r.Height() / 2});
    desk.click(at.X, at.Y);
  }

  // Comes before the desk, so the folder is in place before the controls are made and outlasts
  // them.
  ProgramFolder program;
  Desk desk;
  TKqIniFile* ini = nullptr;
  TIntIniFileItem* item = nullptr;
  TUCRadioGroup* group = nullptr;
};

} // namespace

TEST(TUCRadioGroup, AUsersChoiceGoesToTheSettingInMemoryOnceAndIsNotSaved)
{
  BoundGroup g;
  g.program.dir().write("Qw5.ini", "[General]\r\nControlType=0\r\n");
  int clicks = 0;
  g.group->OnClick = [&](TObject*) { ++clicks; };

  g.clickItem(2);
  EXPECT_EQ(g.group->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(g.item->Default, 2);
  // History holds the values that were replaced, so setting 2 twice for one click would have given
  // {0, 2} here.
  EXPECT_EQ(g.item->History(), std::vector<int>{0}) << "one choice, one value";
  EXPECT_EQ(g.program.dir().read("Qw5.ini"), "[General]\r\nControlType=0\r\n");

  g.clickItem(1);
  EXPECT_EQ(g.item->Default, 1);
  EXPECT_EQ(g.item->History(), (std::vector<int>{0, 2}));
}

TEST(TUCRadioGroup, InitChecksTheButtonTheSettingNames)
{
  struct Case {
    const char* what;
    int value;
    // -1 means that no button is checked, which is the result for a value outside 0 to 2.
    int checked;
  } cases[] = {
      {"the first", 0, 0},          {"the last", 2, 2},     {"negative", -1, -1},
      {"one past the last", 3, -1}, {"far beyond", 40, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoundGroup g;
    g.item->Default = c.value;
    g.group->Init();
    EXPECT_EQ(g.group->ItemIndex(), c.checked);
    EXPECT_EQ(g.item->Default, c.value) << "the setting keeps its value";
  }
}

TEST(TUCRadioGroup, AGroupWithoutASettingStopsWithAReport)
{
  ThrowingAssertions scope;
  BoundGroup g;
  g.group->ConfigItem = nullptr;
  try {
    g.group->Init();
    // Reached only when Init returns normally, so a missing report cannot pass unnoticed.
    ADD_FAILURE() << "no report";
  } catch (const AssertionStop& stop) {
    EXPECT_EQ(stop.report, "Assertion failed: fitem, file UCRadioGroup.cpp, line 29");
  }
  try {
    g.group->Click();
    ADD_FAILURE() << "no report";
  } catch (const AssertionStop& stop) {
    EXPECT_EQ(stop.report, "Assertion failed: fitem, file UCRadioGroup.cpp, line 24");
  }
}
