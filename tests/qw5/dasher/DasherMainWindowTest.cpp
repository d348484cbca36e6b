#include "PressTestSupport.h"
#include "X11TestSession.h"
#include "controls/IntIniFileItem.h"
#include "controls/StringIniFileItem.h"
#include "platform/os/Process.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/x11/WindowControl.h"
#include "qw5/dasher/DasherArea.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using lumivox::test::Desk;
using lumivox::test::Pressing;
using lumivox::test::X11TestSession;
using lumivox::x11::WindowRect;

namespace {

WindowRect panelOnScreen(const TMainForm& Form)
{
  const TPoint P = Form.DasherPanel->ClientToScreen(TPoint{0, 0});
  return {P.X, P.Y, Form.DasherPanel->Width(), Form.DasherPanel->Height()};
}

} // namespace

// The main window's Dasher: started into its panel, kept there when the
// window moves and grows, and ended when the window closes.
TEST(TMainFormDasher, DasherFollowsThePanelOfTheMainWindowAndEndsWithIt)
{
  X11TestSession S;
  if (!S.problem().empty())
    GTEST_SKIP() << S.problem();
  X11TestSession::setEditorMode("");
  Desk desk(1280, 1024);
  Pressing p(desk);
  states[0][4] = lumivox::test::eventButton(eLOADDASHER, 1, -1, 0, u"Dasher");
  states[1][11] = lumivox::test::stateButton(0, u"Back");
  layouts[1] = wsDASHER;
  p.form->DasherPath->SetValue(X11TestSession::editorProgram());
  p.form->DwellTime->SetValue(300);
  ASSERT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
  p.show();

  p.dwellOn(4);
  ASSERT_EQ(CurrentStateId, 1);
  const int Pid = DasherProcess;
  ASSERT_GT(Pid, 0);
  lumivox::x11::WindowControl X;
  const auto placed = [&] {
    return lumivox::test::waitUntil(
        [&] {
          return X.geometry(p.form->dasher().DasherWindow()) ==
                 std::optional<WindowRect>(panelOnScreen(*p.form));
        },
        5s);
  };
  EXPECT_TRUE(placed()) << S.logText();
  const WindowRect First = panelOnScreen(*p.form);

  // Moved and grown: the panel and Dasher with it.
  p.form->SetBounds(150, 100, 1000, 750);
  desk.advance(300);
  EXPECT_NE(panelOnScreen(*p.form), First);
  EXPECT_TRUE(placed()) << S.logText();
  // Moved only: the same size, Dasher follows within a moment.
  p.form->SetBounds(60, 40, 1000, 750);
  desk.advance(300);
  EXPECT_TRUE(placed()) << S.logText();

  // Another state hides the panel and Dasher's window with it.
  p.dwellOn(11);
  ASSERT_EQ(CurrentStateId, 0);
  EXPECT_TRUE(
      lumivox::test::waitUntil([&] { return !X.visible(p.form->dasher().DasherWindow()); }, 5s));

  TCloseAction Action = caHide;
  p.form->FormClose(p.form, Action);
  EXPECT_EQ(DasherProcess, 0);
  EXPECT_TRUE(lumivox::processGone(Pid)) << "nothing left behind";
}
