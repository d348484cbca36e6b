/*
 * Drives WindowControl against a real X server and a small test editor, and checks results from
 * both sides: what WindowControl reports and what the editor writes to its log. A fixture case
 * opens its own connection, starts the editor, looks for its window and then acts on that window's
 * id. X requests and the editor's reactions arrive asynchronously, so their effects are polled for
 * with a time limit instead of being read at once. The last case needs no display and stands
 * outside the fixture.
 */
#include "EditorFixture.h"

#include "platform/x11/WindowControl.h"

#include <chrono>

using namespace std::chrono_literals;
using lumivox::x11::WindowControl;
using lumivox::x11::WindowId;
using lumivox::x11::WindowRect;

namespace {

class WindowControlTest : public lumivox::test::EditorFixture {
protected:
  // Returns 0 on failure instead of ending the test, because the ASSERT macros need a void
  // function; callers therefore assert on the id themselves.
  WindowId startAndFind(WindowControl& X)
  {
    const int Pid = startEditor();
    const WindowId W = X.findWindowOfProcess(Pid, 20000);
    EXPECT_NE(W, 0u) << S.logText();
    EXPECT_TRUE(S.waitForLog("shown"));
    return W;
  }
};

TEST_F(WindowControlTest, FindsTheWindowOfAProcessAndOfAClass)
{
  WindowControl X;
  ASSERT_TRUE(X.connected()) << X.error();
  const int Pid = startEditor();
  const WindowId W = X.findWindowOfProcess(Pid, 20000);
  ASSERT_NE(W, 0u) << S.logText();
  EXPECT_TRUE(X.visible(W));
  EXPECT_EQ(X.processOf(W), Pid);
  EXPECT_EQ(X.name(W), "Lumivox test editor");
  const std::string Class = X.className(W);
  ASSERT_FALSE(Class.empty());
  EXPECT_EQ(X.findWindowOfClass(Class, 0), W);
  // The class is matched whole, not as a pattern.
  EXPECT_EQ(X.findWindowOfClass(Class.substr(1), 0), 0u);
  EXPECT_EQ(X.findWindowOfClass(".*", 0), 0u);
}

TEST_F(WindowControlTest, WaitingForAWindowIsBounded)
{
  WindowControl X;
  ASSERT_TRUE(X.connected()) << X.error();
  // The mode travels in the environment, so it has to be set before the editor starts.
  S.setEditorMode("nowindow");
  const int Pid = startEditor();
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_EQ(X.findWindowOfProcess(Pid, 400), 0u);
  const auto Took = std::chrono::steady_clock::now() - Start;
  EXPECT_GE(Took, 400ms);
  EXPECT_LT(Took, 5s);
  // The caller may stop it sooner (a program that has ended).
  int Asked = 0;
  // The callback answers true, true, false, so the search ends at the third question, long before
  // its 60 seconds are up.
  EXPECT_EQ(X.findWindowOfProcess(Pid, 60000, [&] { return ++Asked < 3; }), 0u);
  EXPECT_EQ(Asked, 3);
}

TEST_F(WindowControlTest, PlacesTheWindowAndKeepsItAbove)
{
  WindowControl X;
  const WindowId W = startAndFind(X);
  ASSERT_NE(W, 0u);
  const WindowRect Where{40, 60, 640, 480};
  ASSERT_TRUE(X.place(W, Where)) << X.error();
  EXPECT_TRUE(lumivox::test::waitUntil([&] { return X.geometry(W) == Where; }, 5s));
  EXPECT_TRUE(S.waitForLog("geometry 40 60 640 480")) << S.logText();
  EXPECT_TRUE(X.keepAbove(W, true));
  EXPECT_TRUE(X.keepAbove(W, false));
  EXPECT_FALSE(X.place(W, {0, 0, 0, 10}));
}

TEST_F(WindowControlTest, KeysAndTextReachTheProgram)
{
  WindowControl X;
  const WindowId W = startAndFind(X);
  ASSERT_NE(W, 0u);
  // ctrl+End puts the caret behind the existing hello, so that the typed text is appended to it.
  ASSERT_TRUE(X.sendKeys(W, "ctrl+End")) << X.error();
  ASSERT_TRUE(X.typeText(W, " world"));
  EXPECT_TRUE(S.waitForLog("text=hello world")) << S.logText();
  EXPECT_EQ(X.focused(), W);
  ASSERT_TRUE(X.sendKeys(W, "ctrl+s"));
  EXPECT_TRUE(S.waitForLog("key ctrl+s")) << S.logText();
  EXPECT_TRUE(S.waitForLog("saved text=hello world")) << S.logText();
  // A space separates key strokes: two BackSpaces take the l and the d off "hello world".
  ASSERT_TRUE(X.sendKeys(W, "BackSpace BackSpace"));
  EXPECT_TRUE(S.waitForLog("text=hello wor")) << S.logText();
}

TEST_F(WindowControlTest, ABadKeyNameTypesNothing)
{
  WindowControl X;
  const WindowId W = startAndFind(X);
  ASSERT_NE(W, 0u);
  // The second sequence starts with a good key, so the whole sequence has to be checked before its
  // first key is sent.
  for (const char* Bad : {"ctrl+nosuchkey", "a nosuchkey", "", "ctrl+", "+s"}) {
    SCOPED_TRACE(Bad);
    EXPECT_FALSE(X.sendKeys(W, Bad));
    EXPECT_FALSE(X.error().empty());
  }
  EXPECT_TRUE(WindowControl::validKeySequence("ctrl+shift+Left Return super+a"));
  // Nothing was typed: the next key is the first the program sees.
  ASSERT_TRUE(X.sendKeys(W, "x"));
  EXPECT_TRUE(S.waitForLog("key x")) << S.logText();
  EXPECT_EQ(S.logText().find("key a"), std::string::npos) << S.logText();
}

TEST_F(WindowControlTest, AWindowThatWentAwayFailsEveryCall)
{
  WindowControl X;
  const WindowId W = startAndFind(X);
  ASSERT_NE(W, 0u);
  lumivox::terminateProcess(Started.back());
  // The server drops the window some time after the process ends; the calls below must not run
  // before that.
  ASSERT_TRUE(lumivox::test::waitUntil([&] { return !X.exists(W); }, 5s));
  EXPECT_FALSE(X.visible(W));
  EXPECT_FALSE(X.sendKeys(W, "ctrl+s"));
  EXPECT_FALSE(X.typeText(W, "x"));
  EXPECT_FALSE(X.place(W, {0, 0, 10, 10}));
  EXPECT_FALSE(X.raise(W));
  EXPECT_FALSE(X.geometry(W).has_value());
  EXPECT_EQ(X.name(W), "");
  EXPECT_FALSE(X.sendKeys(0, "x"));
}

TEST(WindowControlWithoutDisplay, FailsWithAClearReason)
{
  WindowControl X(":999999");
  EXPECT_FALSE(X.connected());
  EXPECT_NE(X.error().find("X11"), std::string::npos);
  EXPECT_EQ(X.findWindowOfProcess(1, 0), 0u);
  EXPECT_FALSE(X.sendKeys(1, "a"));
}

} // namespace
