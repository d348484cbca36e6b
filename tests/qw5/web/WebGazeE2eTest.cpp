// Gaze browsing in the real program, with the real pointer only: a page of
// links opens by dwell with its first link marked red, the marked link is
// followed by dwell, the long page it opens is read top to bottom by resting
// the eyes at the browser's lower edge, and a dwell on Back returns.
#include "../../e2e/E2eLayouts.h"
#include "../../e2e/Qw5E2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace lumivox::e2e {
namespace {

TEST(Qw5WebGaze, AGazeUserFollowsAMarkedLinkReadsThePageToTheEndAndGoesBack)
{
  if (!xvfbInstalled())
    GTEST_SKIP() << "Xvfb is not installed";
  E2eSession S;
  const std::string Index = "file://" + (S.data() / "index.htm").string();
  std::ofstream(S.data() / "index.htm")
      << "<html><body style='background-color:#ffff00;font-size:40px'>"
         "<p><a href='long.htm'>Read the long page</a></p></body></html>";
  std::ofstream(S.data() / "long.htm")
      << "<html><body style='margin:0'>"
         "<div style='background-color:#00ff00;height:900px'>top</div>"
         "<div style='background-color:#ffffff;height:1500px'>middle</div>"
         "<div style='background-color:#0000ff;height:1200px'>end</div></body></html>";
  std::ofstream(S.data() / "layouts" / "Web.qwl")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LumiLayout title=\"LumiLayout Layout\">"
         "<FILEFORMATVERSION>11</FILEFORMATVERSION><STARTSTATE>0</STARTSTATE>"
         "<PREDICTOR>ptNORMAL</PREDICTOR><MODE>mNORMAL</MODE><LANGUAGE>English</LANGUAGE>"
         "<LAYOUTS total=\"1\"><LAYOUT id=\"0\">wsWEBBROWSER</LAYOUT></LAYOUTS>"
         "<STATES total=\"1\"><STATE id=\"0\"><Title>Web</Title><ColorScheme><Fontcolor>0"
         "</Fontcolor><Buttoncolor>15787740</Buttoncolor><Highlightcolor>14745599"
         "</Highlightcolor><Barcolor>8388608</Barcolor><Bordercolor>0</Bordercolor>"
         "</ColorScheme><BorderWidth>1</BorderWidth><DwellFactor>100</DwellFactor>"
         "<BUTTONS total=\"3\">" +
             eventButtonXml(3, "Links", "eWWWTOURL", Index) +
             eventButtonXml(7, "Follow", "eWWWFOLLOWLINK", "") +
             eventButtonXml(11, "Back", "eWWWBACK", "") +
             "</BUTTONS></STATE></STATES></LumiLayout>";
  useShortDwell(S);
  S.setSetting("Path", "DefaultLayout", "layouts\\Web.qwl");
  Qw5Run R(S);
  ASSERT_TRUE(R.start()) << S.programOutput();
  // The browser takes columns A to C; the buttons are in column D, reached
  // from the right so the eyes do not cross the page.
  const Rect Browser{R.client().X, R.client().Y, R.cell({2, 0}).right() - R.client().X,
                     R.client().H};
  const Rect Page = R.cell({1, 1}).inset(10);
  auto dwellOn = [&](Cell C) {
    S.movePointer(R.client().right() + 60, R.cell(C).midY());
    std::this_thread::sleep_for(100ms);
    R.pointAt(C);
  };
  auto shows = [&](Rgb C, Ms Limit = 8s) {
    return S.waitScreen([&](const Screen& Now) { return near(Now.dominant(Page), C, 8); }, Limit);
  };
  auto redMark = [&](const Screen& Now) {
    return Now.count(Browser, [](Rgb P) { return P.R > 220 && P.G < 40 && P.B < 40; }) > 30;
  };

  dwellOn({3, 0});
  ASSERT_TRUE(shows({255, 255, 0})) << S.shot("links").string();
  EXPECT_TRUE(S.waitScreen(redMark, 5s)) << S.shot("mark").string();

  dwellOn({3, 1});
  ASSERT_TRUE(shows({0, 255, 0})) << S.shot("top").string();
  EXPECT_FALSE(redMark(S.grab())); // the new page's first link: it has none

  // Resting near the lower edge, in the middle of the width, scrolls down
  // (three pixels a tick there) until the end of the page is in view.
  S.movePointer(Browser.midX(), Browser.bottom() - 4);
  EXPECT_TRUE(shows({255, 255, 255}, 30s)) << S.shot("middle").string();
  EXPECT_TRUE(shows({0, 0, 255}, 40s)) << S.shot("end").string();
  // In the still middle band nothing moves.
  S.movePointer(Browser.midX() + Browser.W / 8, Browser.midY());
  std::this_thread::sleep_for(500ms); // the last scroll painted
  const Screen Still = S.grab();
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(S.grab().differences(Still, Browser), 50) << S.shot("still").string();

  dwellOn({3, 2});
  EXPECT_TRUE(shows({255, 255, 0})) << S.shot("back").string();
  EXPECT_TRUE(S.waitScreen(redMark, 5s)) << S.shot("mark-again").string();
  EXPECT_TRUE(S.running());
}

} // namespace
} // namespace lumivox::e2e
