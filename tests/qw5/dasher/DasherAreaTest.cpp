/*
 * Drives the Dasher area through its events and observes the outcome on a test X display: the
 * window's place and visibility, the process number and the messages. The fixture supplies the
 * area's surroundings as callbacks onto its own members, so a test changes Panel, Shown or Path
 * and then calls follow or perform to make the area take notice. Splitting a command line is
 * tested apart, without a display.
 */
#include "qw5/dasher/DasherArea.h"
#include "Desk.h"
#include "X11TestSession.h"
#include "platform/os/CodePage.h"
#include "platform/os/Process.h"
#include "platform/x11/WindowControl.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using lumivox::qw5::DasherArea;
using lumivox::test::X11TestSession;
using lumivox::x11::WindowRect;

namespace {

// The Dasher area on a display of its own, its panel a rectangle the test
// moves and hides, its messages kept.
class DasherAreaTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Skipping here also skips the test body, but TearDown still runs, so ending an area that
    // never started anything has to work.
    if (!S.problem().empty())
      GTEST_SKIP() << S.problem();
    X11TestSession::setEditorMode("");
  }
  void TearDown() override
  {
    // Ends the program even when a failed assertion left the test early. After a test that has
    // already called end this is a second call, which must do no harm.
    area.end();
    X11TestSession::setEditorMode("");
  }
  lumivox::qw5::DasherContext context()
  {
    // Process is shared with the area, which stores the number of the started program in it and
    // sets it back to 0 at the end. The callbacks hold this fixture's address and read its members
    // at the time of the call.
    lumivox::qw5::DasherContext C{.DasherProcess = Process};
    C.DasherPath = [this] { return Path; };
    C.PanelScreen = [this] { return Panel; };
    C.PanelShown = [this] { return Shown; };
    // Returning the default text makes the expected messages independent of a language file.
    C.Translate = [](int, const WideString& Default) { return Default; };
    C.ShowMessageButton = [this](const WideString& Text, const WideString& Button) {
      Messages.push_back(lumivox::wideToAnsi(Text) + " [" + lumivox::wideToAnsi(Button) + "]");
    };
    C.MainWindowToFront = [this] { ++ToFront; };
    C.PasteIntoEditor = [this] { ++Pastes; };
    C.Wait = [](unsigned) {};
    return C;
  }
  bool placedAt(const WindowRect& Where)
  {
    // The window belongs to another process and moves some time after the request, so its
    // rectangle is polled for up to 5 seconds.
    return lumivox::test::waitUntil(
        [&] { return X.geometry(area.DasherWindow()) == std::optional<WindowRect>(Where); }, 5s);
  }

  X11TestSession S;
  lumivox::test::Desk desk;
  lumivox::x11::WindowControl X;
  AnsiString Path = X11TestSession::editorProgram();
  WindowRect Panel{40, 30, 500, 350};
  bool Shown = true;
  int Process = 0;
  int ToFront = 0;
  int Pastes = 0;
  std::vector<std::string> Messages;
  // Has to stay the last member: its initialiser calls context(), which refers to the members
  // above, and being destroyed first it can still use them.
  DasherArea area{context()};
};

TEST_F(DasherAreaTest, DasherIsStartedOverItsPanelFollowsItAndEndsWithNothingLeft)
{
  ASSERT_TRUE(area.perform(eLOADDASHER, "", 0, -1)) << testing::PrintToString(Messages);
  // Kept in a copy, because end() clears Process and the final check still needs the number.
  const int Pid = Process;
  ASSERT_GT(Pid, 0);
  ASSERT_NE(area.DasherWindow(), 0u);
  EXPECT_EQ(X.processOf(area.DasherWindow()), Pid);
  EXPECT_TRUE(placedAt(Panel)) << S.logText();
  EXPECT_EQ(ToFront, 1) << "the grid keeps the keyboard";

  // Loaded already: no second program.
  ASSERT_TRUE(area.perform(eLOADDASHER, "", 0, -1));
  EXPECT_EQ(Process, Pid);

  // The main window moved and grew: Dasher goes with its panel.
  Panel = {200, 120, 640, 480};
  area.follow();
  EXPECT_TRUE(placedAt(Panel)) << S.logText();
  // The panel's state was left: Dasher's window goes off the screen, and
  // comes back where the panel is.
  Shown = false;
  area.follow();
  EXPECT_TRUE(lumivox::test::waitUntil([&] { return !X.visible(area.DasherWindow()); }, 5s));
  // Moved while hidden, so the window can land in the right place only if the rectangle is read
  // anew when it is shown.
  Panel = {10, 10, 300, 200};
  Shown = true;
  area.follow();
  EXPECT_TRUE(lumivox::test::waitUntil([&] { return X.visible(area.DasherWindow()); }, 5s));
  EXPECT_TRUE(placedAt(Panel)) << S.logText();

  // Its text is asked for with F5 and pasted into the editor.
  ASSERT_TRUE(area.perform(eDASHERTEXTTOLUMIVOX, "", 0, -1));
  EXPECT_TRUE(S.waitForLog("key F5")) << S.logText();
  EXPECT_EQ(Pastes, 1);

  area.end();
  EXPECT_EQ(Process, 0);
  EXPECT_TRUE(lumivox::processGone(Pid)) << "ended and reaped, nothing left behind";
  EXPECT_TRUE(Messages.empty()) << testing::PrintToString(Messages);
}

TEST_F(DasherAreaTest, ADasherThatCannotStartOrShowsNoWindowIsToldAndLeavesNothing)
{
  struct Case {
    const char* what;
    AnsiString path;
    const char* mode;
    const char* said;
  } cases[] = {
      {"no path", "  ", "", "Can't find Dasher.\nNo DasherPath is set. [OK]"},
      {"an open quote", "\"dasher", "",
       "Can't find Dasher.\n\"\"dasher\" is no command line. [OK]"},
      {"no such program", "/nonexistent/dasher -o", "",
       "Can't find Dasher.\n\"/nonexistent/dasher -o\" cannot be started: *"},
      {"ends at once", X11TestSession::editorProgram(), "exit",
       "Can't find Dasher.\n\"*"
       "\" ended (exit code 3) without "
       "showing a window. [OK]"},
      {"never shows a window", X11TestSession::editorProgram(), "nowindow",
       "Can't find Dasher.\n\"*\" showed no window within 1 seconds. [OK]"},
  };
  // The message gives whole seconds, so 1500 ms appears as \"1 seconds\" in the last case.
  area.WindowWaitMs = 1500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Messages.clear();
    X11TestSession::setEditorMode(c.mode);
    // The path is fetched through the callback on each attempt, so the same area can be used for
    // all the cases.
    Path = c.path;
    EXPECT_FALSE(area.perform(eLOADDASHER, "", 0, -1));
    ASSERT_EQ(Messages.size(), 1u);
    const std::string Said = c.said;
    // A star in the expected text stands for a part that varies, such as the program's path: what
    // precedes it must open the message and what follows must close it. In the case of the missing
    // program the star comes last, the tail is empty and just the beginning counts.
    const std::size_t Star = Said.find('*');
    if (Star == std::string::npos) {
      EXPECT_EQ(Messages[0], Said);
    } else {
      EXPECT_EQ(Messages[0].substr(0, Star), Said.substr(0, Star)) << Messages[0];
      const std::string Tail = Said.substr(Star + 1);
      EXPECT_EQ(Messages[0].substr(Messages[0].size() - Tail.size()), Tail) << Messages[0];
    }
    EXPECT_EQ(Process, 0) << "nothing left running";
    EXPECT_EQ(area.DasherWindow(), 0u) << "the next press tries again";
  }
  // The other Dasher events succeed without a Dasher.
  for (Tevent E : {eDASHERTEXTTOLUMIVOX, eDASHERSLOWER, eDASHERFASTER, eDASHERINFOR, eDASHERCLEAR,
                   eDASHERSTARTORSTOPINPUT})
    EXPECT_TRUE(area.perform(E, "", 0, -1)) << static_cast<int>(E);
}

TEST(DasherCommandLine, BlanksSeparateAndQuotesKeepThem)
{
  struct Case {
    AnsiString line;
    std::vector<std::string> argv;
  } cases[] = {
      {"dasher", {"dasher"}},
      {"  /usr/bin/dasher   -a  x ", {"/usr/bin/dasher", "-a", "x"}},
      {"\"/opt/my dasher/dasher\" -o \"\"", {"/opt/my dasher/dasher", "-o", ""}},
      {"\"open", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Quotes keep blanks inside one argument, and an empty pair still yields an argument, so the
    // third line gives three. An unclosed quote and a blank line both give an empty list, so the
    // result alone does not tell them apart.
    EXPECT_EQ(lumivox::qw5::splitCommandLine(c.line), c.argv);
  }
}

} // namespace
