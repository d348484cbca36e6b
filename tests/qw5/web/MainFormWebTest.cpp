#include "controls/IntIniFileItem.h"
#include "controls/KqEditField.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Timer.h"
#include "platform/web/WebBrowser.h"
#include "qw5/PressTestSupport.h"
#include "qw5/QwUnit.h"
#include "qw5/web/WebArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using lumivox::qw5::kLinkMark;
using lumivox::qw5::WebArea;
using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;

namespace {

std::string fixture(const std::string& Name)
{
  std::ifstream In(std::filesystem::path(LUMIVOX_TEST_DATA_DIR) / "fixtures" / Name,
                   std::ios::binary);
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

// The main window on a browser state (wsBROWSER: the browser in columns A
// and B) whose free cells scan down (C1), scan up (D1), jump (C2), follow the
// marked link (D2), go back (C3) and stop the scan (D3); the fixture pages are
// in the working folder.
struct Browsing {
  explicit Browsing(Desk& D)
      : desk(D), p(D, "[General]\r\nAskForStat=0\r\nControlType=1\r\nDwellTime=1000\r\n"
                      "[Voice]\r\nOutputDevice=1\r\n[WWW]\r\nScanSpeed=500\r\n")
  {
    for (const char* Name : {"links9.html", "one.html", "target.html", "long.html", "plain.html",
                             "two.html", "frames.html", "emptyframes.html"})
      p.folders.writeWorkFile(Name, fixture(Name));
    Tprogram L;
    L.Language = English;
    L.Layouts[0] = wsBROWSER;
    L.States[0][2] = eventButton(eWWWSCANLINKSDOWN, -1, -1, 0, u"Down");
    L.States[0][3] = eventButton(eWWWSCANLINKSUP, -1, -1, 0, u"Up");
    L.States[0][6] = eventButton(eWWWSCANJUMP, -1, -1, 0, u"Jump");
    L.States[0][7] = eventButton(eWWWFOLLOWLINK, -1, -1, 0, u"Follow");
    L.States[0][10] = eventButton(eWWWBACK, -1, -1, 0, u"Back");
    L.States[0][11] = eventButton(eWWWSCANLINKSSTOP, -1, -1, 0, u"Stop");
    p.folders.writeWorkFile("web.qwl", L.saveToBytes());
    p.form->ControlType->Load();
    p.form->DwellTime->Load();
    p.form->ScanSpeed->Load();
    EXPECT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    EXPECT_TRUE(p.form->LoadLayoutAndKeepIt("web.qwl"));
    p.show(0);
  }

  WebArea& web() { return p.form->webArea(); }
  TWebBrowser& browser() { return web().browser(); }
  const lumivox::qw5::WebState& state() { return web().state(); }
  std::string url(const std::string& Name) const
  {
    return "file://" + (p.folders.work() / Name).string();
  }
  // Lets the loop run until the browser is done.
  void settle()
  {
    for (int I = 0; I < 20 && (browser().Busy() || state().WWWLoading); ++I)
      desk.advance(20);
    desk.round();
  }
  void open(const std::string& Name)
  {
    ASSERT_TRUE(p.form->PerformEvent(eWWWTOURL, AnsiString(url(Name)), 0, -1));
    settle();
    ASSERT_EQ(browser().ReadyState(), READYSTATE_COMPLETE) << browser().LastError();
  }
  // The name of the link carrying the mark; "" when none does.
  std::string marked()
  {
    const auto& E = state().WWWLinkElement;
    if (!E || E->styleBorder() != kLinkMark)
      return "";
    return E->text();
  }
  // A press of an event button, then the scan's tick.
  void press(Tevent Event)
  {
    ASSERT_TRUE(p.form->PerformEvent(Event, "", 0, -1));
    desk.advance(p.form->WWWLinkScanTimer->Interval() + 5);
  }

  Desk& desk;
  Pressing p;
};

} // namespace

// One link at a time forwards and backwards, and seven at a time with the
// jump, on a page of nine links and on a page of one; the mark wraps at both
// ends and the link it leaves gets its own border back.
TEST(TMainForm, TheLinkScanStepsOneAndSevenLinksAndWrapsAtBothEnds)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("links9.html");
  EXPECT_EQ(b.state().WWWNumLinks, 9);
  EXPECT_EQ(b.marked(), "Link number 0"); // the page's completion marks link 0
  struct Row {
    Tevent event;
    int link;
  };
  const Row Rows[] = {
      {eWWWSCANLINKSDOWN, 1}, {eWWWSCANLINKSDOWN, 2}, {eWWWSCANJUMP, 0}, // 2 + 7 = 9 wraps to 0
      {eWWWSCANLINKSUP, 8},   {eWWWSCANJUMP, 1},      {eWWWSCANLINKSUP, 0},
      {eWWWSCANLINKSDOWN, 1}, {eWWWSCANJUMP, 8}, // a jump keeps the last direction
  };
  const auto Doc = b.browser().Document();
  int Previous = 0;
  for (std::size_t I = 0; I < std::size(Rows); ++I) {
    SCOPED_TRACE("row " + std::to_string(I));
    b.press(Rows[I].event);
    EXPECT_EQ(b.state().WWWCurrentLink, Rows[I].link);
    EXPECT_EQ(b.marked(), "Link number " + std::to_string(Rows[I].link));
    EXPECT_FALSE(b.p.form->WWWLinkScanTimer->Enabled()); // "Step": one move a press
    if (Previous != Rows[I].link) {
      EXPECT_EQ(Doc->link(Previous)->styleBorder(), "");
    }
    Previous = Rows[I].link;
    EXPECT_EQ(b.state().LinkScanStep, 1);
  }

  // A page of one link: every step lands on it again.
  b.open("one.html");
  for (Tevent E : {eWWWSCANLINKSDOWN, eWWWSCANLINKSUP, eWWWSCANJUMP}) {
    b.press(E);
    EXPECT_EQ(b.state().WWWCurrentLink, 0);
    EXPECT_EQ(b.marked(), "one link");
  }
  // A page without links marks nothing and the scan does nothing.
  b.open("plain.html");
  b.press(eWWWSCANLINKSDOWN);
  EXPECT_EQ(b.state().WWWNumLinks, 0);
  EXPECT_EQ(b.marked(), "");
}

// "Fast" keeps moving until stopped, seven at a time after a jump; the
// interval follows faster and slower.
TEST(TMainForm, AFastScanRunsUntilStoppedAndItsSpeedChanges)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("links9.html");
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSWITCHSCAN, "", 0, -1));
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSCANLINKSDOWN, "", 0, -1));
  EXPECT_EQ(b.p.form->WWWLinkScanTimer->Interval(), 500);
  desk.advance(3 * 500 + 10);
  EXPECT_EQ(b.state().WWWCurrentLink, 3);
  EXPECT_TRUE(b.p.form->WWWLinkScanTimer->Enabled());
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSCANLINKSFASTER, "", 0, -1));
  EXPECT_EQ(b.p.form->WWWLinkScanTimer->Interval(), 450);
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSCANLINKSSLOWER, "", 0, -1));
  EXPECT_EQ(b.p.form->WWWLinkScanTimer->Interval(), 495);
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSCANJUMP, "", 0, -1));
  desk.advance(2 * 500 + 10); // 3 + 7 + 7 = 17, i.e. 8 of 9
  EXPECT_EQ(b.state().WWWCurrentLink, 8);
  EXPECT_EQ(b.state().LinkScanStep, 7);
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSCANLINKSSTOP, "", 0, -1));
  desk.advance(2000);
  EXPECT_EQ(b.state().WWWCurrentLink, 8);
  EXPECT_EQ(b.marked(), "Link number 8");
}

// The mark is drawn: red pixels on the marked link's border, none after it
// moved on.
TEST(TMainForm, TheMarkedLinkShowsARedBorderOnTheScreen)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("links9.html");
  b.press(eWWWSCANLINKSDOWN);
  auto redAt = [&](int Link) {
    const auto L = b.browser().Document()->link(Link);
    const TRect R = L->bounds();
    const TPoint Scroll = b.browser().ScrollPosition();
    const TPoint Left = b.browser().ClientToScreen(
        TPoint(R.Left + 1 - Scroll.X, (R.Top + R.Bottom) / 2 - Scroll.Y));
    b.p.form->Repaint();
    const auto Shot = desk.render();
    int Red = 0;
    for (int Dx = -2; Dx <= 2; ++Dx)
      if ((Shot.at(Left.X + Dx, Left.Y) & 0xFFFFFF) == (clRed & 0xFFFFFF))
        ++Red;
    return Red > 0;
  };
  EXPECT_TRUE(redAt(1));
  EXPECT_FALSE(redAt(0));
  b.press(eWWWSCANLINKSDOWN);
  EXPECT_TRUE(redAt(2));
  EXPECT_FALSE(redAt(1));
}

// The user dwells on "Follow" and the marked link's page opens; "Back"
// returns to the page of links.
TEST(TMainForm, AMarkedLinkIsFollowedByDwellAndBackReturns)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("links9.html");
  b.p.dwellOn(2); // down: link 1
  desk.advance(600);
  ASSERT_EQ(b.state().WWWCurrentLink, 1);
  b.p.dwellOn(7);
  b.settle();
  EXPECT_EQ(b.browser().LocationURL(), b.url("target.html#t1"));
  EXPECT_TRUE(b.state().WWWPageLoaded);
  b.p.dwellOn(10);
  b.settle();
  EXPECT_EQ(b.browser().LocationURL(), b.url("links9.html"));
  EXPECT_EQ(b.marked(), "Link number 0");
}

// The scroll timer moves the page by the pointer's place in the browser:
// faster the nearer the edge, still in the middle band, nothing on the edge.
TEST(TMainForm, GazeScrollingMovesThePageAtTheSpeedOfThePointersPlace)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("long.html");
  const TPanel& Area = *b.p.form->Browser;
  ASSERT_TRUE(b.p.form->WWWScrollTimer->Enabled());
  ASSERT_EQ(b.p.form->WWWScrollTimer->Interval(), 10);
  const int W = Area.Width();
  const int H = Area.Height();
  struct Row {
    double f, g; // the pointer's place as parts of the width and height
    int dx, dy;  // pixels a tick
  };
  const Row Rows[] = {
      {0.5, 0.5, 0, 0},   {0.1, 0.5, -2, 0},  {0.3, 0.5, -1, 0},   {0.9, 0.5, 1, 0},
      {0.5, 0.01, 0, -3}, {0.5, 0.05, 0, -2}, {0.5, 0.12, 0, -1},  {0.5, 0.86, 0, 1},
      {0.5, 0.95, 0, 2},  {0.5, 0.99, 0, 3},  {0.05, 0.99, -2, 3},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::to_string(R.f) + " " + std::to_string(R.g));
    b.browser().Document()->scrollTo(500, 1500);
    const TPoint At = b.p.form->ClientToScreen(
        TPoint(Area.Left() + static_cast<int>(R.f * W), Area.Top() + static_cast<int>(R.g * H)));
    desk.moveTo(At.X, At.Y);
    desk.round();
    const TPoint Before = b.browser().ScrollPosition();
    desk.advance(100); // ten ticks
    const TPoint After = b.browser().ScrollPosition();
    EXPECT_EQ(After.X - Before.X, 10 * R.dx);
    EXPECT_EQ(After.Y - Before.Y, 10 * R.dy);
  }
  // On the browser's left edge nothing moves; one pixel inside it does.
  for (int X : {0, 1}) {
    b.browser().Document()->scrollTo(500, 1500);
    const TPoint At = b.p.form->ClientToScreen(TPoint(Area.Left() + X, Area.Top() + H / 2));
    desk.moveTo(At.X, At.Y);
    desk.round();
    const TPoint Before = b.browser().ScrollPosition();
    desk.advance(100);
    EXPECT_EQ(b.browser().ScrollPosition().X - Before.X, X == 0 ? 0 : -20) << X;
  }
}

// With frames only the frames' links are stepped; frames without links are
// skipped both ways, and a page whose frames have no links marks nothing
// (and the search ends).
TEST(TMainForm, TheScanStepsThroughTheFramesLinksAndSkipsFramesWithout)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("frames.html");
  ASSERT_EQ(b.state().WWWNumFrames, 4);
  EXPECT_EQ(b.state().WWWNumLinks, 3);
  // Page completion marks link 0 of frame 0, which has none: nothing marked.
  struct Row {
    Tevent event;
    int frame, link;
    const char* text;
  };
  const Row Rows[] = {
      {eWWWSCANLINKSDOWN, 1, 0, "first"},    {eWWWSCANLINKSDOWN, 1, 1, "second"},
      {eWWWSCANLINKSDOWN, 3, 0, "one link"}, {eWWWSCANLINKSDOWN, 1, 0, "first"},
      {eWWWSCANLINKSUP, 3, 0, "one link"},   {eWWWSCANLINKSUP, 1, 1, "second"},
  };
  for (std::size_t I = 0; I < std::size(Rows); ++I) {
    SCOPED_TRACE("row " + std::to_string(I));
    b.press(Rows[I].event);
    EXPECT_EQ(b.state().WWWCurrentFrame, Rows[I].frame);
    EXPECT_EQ(b.state().WWWCurrentLink, Rows[I].link);
    EXPECT_EQ(b.marked(), Rows[I].text);
  }

  // The top document's own link does not count once it has frames; with no
  // frame holding a link the count is 0 and the scan does nothing.
  b.open("emptyframes.html");
  EXPECT_EQ(b.state().WWWNumLinks, 0);
  b.press(eWWWSCANLINKSDOWN);
  EXPECT_EQ(b.marked(), "");
}

// Frames that lost their links since the page was counted: the search for
// a frame with links tries each frame once and ends, and a current link past
// a frame's live links is brought back into range.
TEST(TMainForm, AScanOverFramesThatLostTheirLinksEndsAndStaysInRange)
{
  struct NoHost : lumivox::web::DocumentHost {
    lumivox::web::Resource fetchResource(const std::string&, lumivox::web::ResourceKind,
                                         const std::string&) override
    {
      return {};
    }
    void documentChanged(lumivox::web::WebDocument&) override {}
    void anchorClicked(lumivox::web::WebDocument&, const std::string&, const std::string&) override
    {
    }
    void elementFocused(lumivox::web::WebElement&) override {}
  } Host;
  Desk desk(1024, 768);
  Browsing b(desk);
  b.open("frames.html");
  auto Doc = b.browser().Document();
  auto page = [&](const std::string& Html) {
    std::string Message;
    auto D = lumivox::web::WebDocument::create(Html, b.url("two.html"), &Host, Message);
    EXPECT_NE(D, nullptr) << Message;
    return D;
  };
  b.press(eWWWSCANLINKSDOWN);
  b.press(eWWWSCANLINKSDOWN);
  ASSERT_EQ(b.marked(), "second"); // frame 1, link 1
  Doc->setFrameDocument(1, page("<a href='x.html'>x</a>"));
  b.press(eWWWSCANLINKSUP); // link 0 of the one left
  EXPECT_EQ(b.state().WWWCurrentFrame, 1);
  EXPECT_EQ(b.marked(), "x");
  b.press(eWWWSCANLINKSDOWN);
  EXPECT_EQ(b.marked(), "one link");

  // A fast scan runs on without counting again; now no frame has a link,
  // though the count says there are.
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSWITCHSCAN, "", 0, -1));
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWSCANLINKSDOWN, "", 0, -1));
  for (int I = 0; I < Doc->frameCount(); ++I)
    Doc->setFrameDocument(I, page("<p>gone</p>"));
  ASSERT_GT(b.state().WWWNumLinks, 0);
  desk.advance(3 * b.p.form->WWWLinkScanTimer->Interval() + 5);
  EXPECT_EQ(b.marked(), "");
  EXPECT_EQ(b.state().WWWCurrentLink, 0);
  EXPECT_EQ(b.state().WWWCurrentFrame, 0);
}

// A typed address opens with its blanks taken out and the field emptied;
// "HomePage" is the favourites page only in exactly those letters, and Back
// does nothing there.
TEST(TMainForm, TypedAddressesAndTheHomePageOpen)
{
  Desk desk(1024, 768);
  Browsing b(desk);
  b.p.folders.writeWorkFile("favor.xml", "<?xml version=\"1.0\"?><Favorite/>");
  const std::string Work = b.p.folders.work().string();
  b.p.form->Input->SetText("  FILE://" + Work + "/tar get.html ");
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWTOURLININPUT, "", 0, -1));
  EXPECT_EQ(b.p.form->Input->GetText(), "");
  b.settle();
  EXPECT_EQ(b.browser().LocationURL(), b.url("target.html"));

  ASSERT_TRUE(b.p.form->PerformEvent(eWWWTOURL, "HomePage", 0, -1));
  b.settle();
  EXPECT_EQ(b.browser().LocationURL(), b.url("favor.xml"));
  ASSERT_TRUE(b.p.form->PerformEvent(eWWWBACK, "", 0, -1));
  b.settle();
  EXPECT_EQ(b.browser().LocationURL(), b.url("favor.xml"));
  EXPECT_TRUE(b.state().WWWPageLoaded);

  ASSERT_TRUE(b.p.form->PerformEvent(eWWWTOURL, "homepage", 0, -1));
  b.settle();
  EXPECT_EQ(b.browser().LocationURL(), "http://homepage"); // an address like any other
}
