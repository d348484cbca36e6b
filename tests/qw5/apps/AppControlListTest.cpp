/*
 * Checks how parameters are split and how the sections of AppInfo.ini become controls, including
 * what a damaged or missing file gives. The tests write the ini file into the session folder,
 * build the area with makeArea and then look controls up by name or press events. The log of the
 * started program serves as proof of absence: an empty log means that nothing was run.
 */
#include "AppsFixture.h"

using lumivox::qw5::SplitAppParameter;
using lumivox::qw5::TAppControl;
using lumivox::qw5::TOfficeAppControl;
using lumivox::test::AppsFixture;

namespace {

TEST(SplitAppParameter, NameBeforeTheFirstMinusAndTheRestAfterIt)
{
  struct Row {
    const char* Parameter;
    const char* Name;
    const char* Rest;
  };
  // Only the first minus divides: "Word-a-b" gives "Word" and "a-b", while "-Save" gives an empty
  // name.
  for (const Row& R : {Row{"Word", "Word", ""}, Row{"Word-Save,Close", "Word", "Save,Close"},
                       Row{"Word-a-b", "Word", "a-b"}, Row{"-Save", "", "Save"}, Row{"", "", ""},
                       Row{"Word-", "Word", ""}}) {
    SCOPED_TRACE(R.Parameter);
    // Both start as "old", so a row that expects an empty string also proves that the output was
    // assigned.
    AnsiString Name = "old", Rest = "old";
    SplitAppParameter(R.Parameter, Name, Rest);
    EXPECT_EQ(Name, R.Name);
    EXPECT_EQ(Rest, R.Rest);
  }
}

class AppControlListTest : public AppsFixture {};

TEST_F(AppControlListTest, EachSectionIsOneControlOfItsType)
{
  writeAppInfo("[Keys]\nPath=p\nSave=ctrl+s\nsave=ctrl+shift+s\nPATH=not the path\n"
               "[Menus]\nType=Office\nSave=.File.Save\nAlso=.File.Save\n"
               "[LowerOffice]\nType=office\nSave=.File.Save\n"
               "[Empty]\n");
  makeArea();
  auto* List = Area->controls();
  ASSERT_NE(List, nullptr);
  auto* Keys = List->Find("Keys");
  ASSERT_NE(Keys, nullptr);
  EXPECT_EQ(dynamic_cast<TOfficeAppControl*>(Keys), nullptr);
  // The later key "save" differs only in case and must not replace this value.
  EXPECT_EQ(Keys->GetCommands().at("Save"), "ctrl+s");
  auto* Menus = dynamic_cast<TOfficeAppControl*>(List->Find("Menus"));
  ASSERT_NE(Menus, nullptr);
  // Two commands on one path: the first keeps it.
  EXPECT_EQ(Menus->GetMenuPaths().size(), 1u);
  EXPECT_EQ(Menus->GetMenuPaths().at(".File.Save"), "Save");
  // The type is matched exactly too: "office" in lower case gives no office control.
  EXPECT_EQ(dynamic_cast<TOfficeAppControl*>(List->Find("LowerOffice")), nullptr);
  EXPECT_EQ(List->Find("keys"), nullptr); // names match exactly
  EXPECT_TRUE(Area->controls()->Damage().empty());
  // An unknown name fails quietly.
  EXPECT_FALSE(press(eAPPLAUNCH, "Nobody"));
  EXPECT_FALSE(press(eAPPLAUNCH, "keys"));
  EXPECT_TRUE(Messages.empty()) << messages();
}

TEST_F(AppControlListTest, ADamagedOrMissingFileGivesNoControls)
{
  struct Row {
    const char* Name;
    std::string Text; // empty: no file
    bool Told;
  };
  const std::vector<Row> Rows = {
      {"damaged", "[Editor]\nPath=x\nthis line is no key\n", true},
      {"no file", "", false},
      {"no section", "; only a comment\n", false},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    // Each row starts without the file, so nothing from the row before can be read.
    std::filesystem::remove(S.folder() / "AppInfo.ini");
    if (!R.Text.empty())
      writeAppInfo(R.Text);
    makeArea();
    // Cleared after makeArea, so the message expected below comes from using the controls. Two
    // uses follow, yet the user is told once.
    Messages.clear();
    // The damaged text has a valid Editor section before its bad third line, and still no control
    // comes of it.
    EXPECT_EQ(Area->controls()->Count(), 0u);
    EXPECT_FALSE(press(eAPPLAUNCH, "Editor"));
    if (R.Told) {
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_NE(messages().find("AppInfo.ini"), std::string::npos) << messages();
      EXPECT_NE(messages().find("3"), std::string::npos) << "names the line: " << messages();
    } else
      EXPECT_TRUE(Messages.empty()) << messages();
  }
  EXPECT_EQ(S.logText(), ""); // nothing was started
}

TEST_F(AppControlListTest, TheTemplateIsCopiedOnceAndNeverOpened)
{
  auto& Editor = control("Editor");
  // Neither the document nor the template: nothing starts.
  std::filesystem::remove(S.folder() / "appdata/template.txt");
  EXPECT_FALSE(Editor.OpenFile("appdata/other.txt"));
  EXPECT_FALSE(std::filesystem::exists(S.folder() / "appdata/other.txt"));
  write("appdata/template.txt", "T");
  // The template exists again by now, so this refusal is due to its being the template and not to
  // a missing file.
  EXPECT_FALSE(Editor.OpenFile("appdata/template.txt"));
  EXPECT_EQ(S.logText(), "");
}

} // namespace
