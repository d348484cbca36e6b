/*
 * Drives the menus of a running test editor through AccessibleMenus. The first test builds a map
 * from menu paths to names, invokes names from it, and reads the editor's log to see that the
 * clicks arrived. The second asks for the menus of an editor started in "nowindow" mode and
 * expects a timely failure.
 */
#include "EditorFixture.h"

#include "platform/x11/AccessibleMenus.h"
#include "platform/x11/WindowControl.h"

#include <chrono>

using namespace std::chrono_literals;
using lumivox::x11::AccessibleMenus;

namespace {

class AccessibleMenusTest : public lumivox::test::EditorFixture {};

TEST_F(AccessibleMenusTest, MenuItemsAreFoundByTheirPathsAndClicked)
{
  const int Pid = startEditor("some text");
  lumivox::x11::WindowControl X;
  ASSERT_NE(X.findWindowOfProcess(Pid, 20000), 0u) << S.logText();
  AccessibleMenus Menus;
  // The build succeeds although three of the six paths match nothing; has() tells which names were
  // found. Paths need the leading dot and the exact case.
  ASSERT_TRUE(Menus.build(Pid,
                          {{".File.Save", "Save"},
                           {".Edit.Paste", "Paste"},
                           {".File.Close", "Close"},
                           {"File.Save", "NoLeadingDot"},
                           {".File.Missing", "Missing"},
                           {".file.save", "OtherCase"}},
                          10000))
      << Menus.error();
  EXPECT_TRUE(Menus.has("Save"));
  EXPECT_TRUE(Menus.has("Paste"));
  EXPECT_TRUE(Menus.has("Close"));
  EXPECT_FALSE(Menus.has("NoLeadingDot"));
  EXPECT_FALSE(Menus.has("Missing"));
  EXPECT_FALSE(Menus.has("OtherCase"));
  ASSERT_TRUE(Menus.invoke("Save")) << Menus.error();
  EXPECT_TRUE(S.waitForLog("save via=menu")) << S.logText();
  // The log must repeat the text that startEditor put into the document, which shows that the
  // click really saved it.
  EXPECT_TRUE(S.waitForLog("saved text=some text")) << S.logText();
  EXPECT_FALSE(Menus.invoke("Missing"));
  EXPECT_NE(Menus.error().find("Missing"), std::string::npos);
  // The program may end before it answers: the click is not looked at.
  Menus.invoke("Close");
  EXPECT_TRUE(S.waitForLog("close via=menu")) << S.logText();
  EXPECT_TRUE(S.waitForLog("ended")) << S.logText();
}

TEST_F(AccessibleMenusTest, AProgramWithoutAccessibleMenusIsToldInTime)
{
  S.setEditorMode("nowindow");
  const int Pid = startEditor();
  AccessibleMenus Menus;
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Menus.build(Pid, {{".File.Save", "Save"}}, 500));
  // The limit given is 500; the ten seconds leave room for a slow machine but still catch a build
  // that hangs.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, 10s);
  EXPECT_FALSE(Menus.error().empty());
  EXPECT_EQ(Menus.size(), 0u);
  EXPECT_FALSE(Menus.build(0, {{".File.Save", "Save"}}, 0));
}

} // namespace
