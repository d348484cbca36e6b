// The browser in the real program: a layout button opens a page by dwell,
// another opens a second page, and back returns to the first.
#include "../../e2e/E2eLayouts.h"
#include "../../e2e/Qw5E2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace lumivox::e2e {
namespace {

TEST(Qw5Web, APageOpenedByDwellIsShownAndBackReturnsToIt)
{
  if (!xvfbInstalled())
    GTEST_SKIP() << "Xvfb is not installed";
  E2eSession S;
  const std::string First = "file://" + (S.data() / "first.htm").string();
  const std::string Second = "file://" + (S.data() / "second.htm").string();
  // The unnamed stream is closed at the end of the statement, so the page is complete on disk
  // before the program starts.
  std::ofstream(S.data() / "first.htm")
      << "<html><body style='background-color:#00ff00'><a href='second.htm'>on</a></body></html>";
  std::ofstream(S.data() / "second.htm")
      << "<html><body style='background-color:#0000ff'><p>second</p></body></html>";
  // The button ids count along rows of four cells: 3, 7 and 11 are column 3 of rows 0, 1 and 2,
  // the cells entered below. For instance, 7 is 1 * 4 + 3.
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
             eventButtonXml(3, "First", "eWWWTOURL", First) +
             eventButtonXml(7, "Second", "eWWWTOURL", Second) +
             eventButtonXml(11, "Back", "eWWWBACK", "") +
             "</BUTTONS></STATE></STATES></LumiLayout>";
  // Both settings go into the session before the program is started.
  useShortDwell(S);
  S.setSetting("Path", "DefaultLayout", "layouts\\Web.qwl");
  Qw5Run R(S);
  ASSERT_TRUE(R.start()) << S.programOutput();
  // The browser takes columns A to C.
  const Rect Page = R.cell({1, 1}).inset(10);
  // Polls the screen for up to 8 seconds, since dwell and page loading take time. The dominant
  // colour, within 8, decides, so a little text on the page does no harm.
  auto shows = [&](Rgb C) {
    return S.waitScreen([&](const Screen& Now) { return near(Now.dominant(Page), C, 8); }, 8s);
  };
  R.enter({3, 0});
  EXPECT_TRUE(shows({0, 255, 0})) << S.shot("first").string();
  R.enter({3, 1});
  EXPECT_TRUE(shows({0, 0, 255})) << S.shot("second").string();
  // Blue was seen just before, so green here can't be left over from the first visit.
  R.enter({3, 2});
  EXPECT_TRUE(shows({0, 255, 0})) << S.shot("back").string();
  EXPECT_TRUE(S.running());
}

} // namespace
} // namespace lumivox::e2e
