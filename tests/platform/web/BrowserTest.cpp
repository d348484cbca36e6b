/*
 * Drives a real TWebBrowser against a fixture web server on loopback and checks its events,
 * documents, history, scrolling, painted pixels and refusals. The fixture starts the server and
 * places the browser on a simulated desk, and its handlers append each reported step to one list
 * of strings. Navigate, GoBack and GoForward only ask for a load; it runs in the next desk round,
 * so a test must run a round before it looks at the result. Pixel checks repaint the form first
 * and then render the desk. The file and stylesheet tests write their own pages into temporary
 * folders, which the browser refuses to show until it is told of them.
 */
#include "Desk.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "platform/web/WebBrowser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumivox::test {
namespace {

using web::WebDocument;

std::filesystem::path site()
{
  return std::filesystem::path(LUMIVOX_TEST_DATA_DIR) / "fixtures" / "site";
}

// A browser on the desk, the fixture server on loopback, and what the
// browser reported, in order.
class Browser : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The server has to be up before a test builds an address, because url() asks it for its port.
    // A failed ASSERT here makes the test framework skip the test body.
    m_server = startServer();
    ASSERT_TRUE(m_server->started()) << m_server->failure();
    browser = desk.place<TWebBrowser>(0, 0, 640, 480);
    browser->OnBeforeNavigate2 = [this](TWebBrowser* B, const std::string& Url, bool IsFrame,
                                        bool&) {
      // The number at the end is the browser's ReadyState at the moment of the call, so the list
      // checks the state as well as the order. A page reads "before /links.html 0", a frame inside
      // it "frame-before /left.html 3".
      events.push_back(std::string(IsFrame ? "frame-before " : "before ") + path(Url) + " " +
                       std::to_string(B->ReadyState()));
    };
    browser->OnDocumentComplete = [this](TWebBrowser* B, const std::shared_ptr<WebDocument>&,
                                         const std::string& Url) {
      events.push_back("complete " + path(Url) + " " + std::to_string(B->ReadyState()));
    };
    browser->OnNavigateError = [this](TWebBrowser*, const std::string& Url, const std::string&) {
      events.push_back("error " + path(Url));
    };
  }

  // Starts one more process of the same server script. A test may hold a second one beside the
  // fixture's own, which then counts as another site because its port differs.
  std::unique_ptr<ServerProcess> startServer()
  {
    // Both names use the same number, and the counter goes up only on the second line: the first
    // server gets web-0.port and web-0.log, the next web-1.port and web-1.log. Swapping the lines
    // without moving the increment would pair files of different numbers.
    const auto PortFile = folder / ("web-" + std::to_string(m_servers) + ".port");
    const auto Log = folder / ("web-" + std::to_string(m_servers++) + ".log");
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{systemPython(), "-B",
                                 std::string(LUMIVOX_TEST_DATA_DIR) + "/fixtures/webserver.py",
                                 "--port-file", PortFile.string()},
        PortFile, Log);
  }

  std::string url(const std::string& Path) const
  {
    // The port is known only once the server runs, so addresses are built at run time and
    // expectations are written as paths.
    return "http://127.0.0.1:" + std::to_string(m_server->port()) + Path;
  }
  // The path of an address of this server; other addresses whole.
  std::string path(const std::string& Url) const
  {
    const std::string Root = url("");
    // Searching backwards from position 0 matches only at the very start, so this is a prefix
    // test. An address of a second server has another port and therefore comes back whole.
    return Url.rfind(Root, 0) == 0 ? Url.substr(Root.size()) : Url;
  }
  // Asks for the page and lets the loop run the load.
  void open(const std::string& Address)
  {
    browser->Navigate(Address);
    // Without this round the load would not have begun when the caller looks at Document() or the
    // events.
    desk.round();
  }

  // Members are destroyed in reverse order, so the server goes before the folder that holds its
  // port file and log. Keep the folder declared first.
  TempDir folder;
  Desk desk{800, 600};
  // A plain pointer that the fixture does not delete. A test that deletes the browser itself sets
  // it to null afterwards.
  TWebBrowser* browser = nullptr;
  std::vector<std::string> events;

private:
  int m_servers = 0;
  std::unique_ptr<ServerProcess> m_server;
};

TEST_F(Browser, APageLoadsAfterNavigateReturnsAndIsPainted)
{
  browser->Navigate(url("/links.html"));
  // Nothing has happened yet: the load runs from the loop.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(browser->Document(), nullptr);
  desk.round();
  ASSERT_NE(browser->Document(), nullptr) << browser->LastError();
  EXPECT_EQ(browser->ReadyState(), READYSTATE_COMPLETE);
  EXPECT_EQ(browser->LocationURL(), url("/links.html"));
  EXPECT_EQ(browser->Document()->title(), "Links");
  // One load gives exactly one "before" and one "complete". The state is 0 while the first handler
  // runs and 4, READYSTATE_COMPLETE, when the page is done.
  EXPECT_EQ(events, (std::vector<std::string>{"before /links.html 0", "complete /links.html 4"}));

  desk.form().Repaint();
  const Image Shot = desk.render();
  Shot.savePng((folder / "links.png").string());
  // The green block below the body's 8-pixel margin, the picture under it,
  // and black text further down.
  EXPECT_EQ(Shot.at(100, 50), TColor(0x00FF00));
  EXPECT_EQ(Shot.at(2, 2), clWhite);
  // TColor keeps red in its lowest byte, so 0xFF0000 is blue, not red.
  EXPECT_EQ(Shot.at(28, 128), TColor(0xFF0000));
  // Counts the pixels that are not white, with the mask dropping the top byte of the colour. A
  // lower bound is enough to show that text was drawn and leaves the exact glyph shapes open.
  int Dark = 0;
  for (int Y = 150; Y < 300; ++Y)
    for (int X = 8; X < 300; ++X)
      if ((Shot.at(X, Y) & 0xFFFFFF) != 0xFFFFFF)
        ++Dark;
  EXPECT_GT(Dark, 200);
}

TEST_F(Browser, TheLinksAreTheAnchorsAndAreasWithAnAddressInDocumentOrder)
{
  open(url("/links.html"));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  struct Row {
    const char* tag;
    const char* href;
    const char* name;
  };
  const Row Rows[] = {
      {"a", "/second.html", ""},
      {"a", "/long.html", ""},
      {"a", "http://example.invalid/away", ""},
      {"a", "javascript:alert(1)", ""},
      {"a", "/links.html#here", "self"},
      {"area", "/second.html", ""},
      {"area", "/long.html", ""},
  };
  // Must stop the test on a mismatch, since the loop below uses the link index to read Rows, which
  // has seven entries.
  ASSERT_EQ(Doc->linkCount(), 7);
  for (int I = 0; I < Doc->linkCount(); ++I) {
    SCOPED_TRACE("link " + std::to_string(I));
    auto L = Doc->link(I);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->tagName(), Rows[I].tag);
    EXPECT_EQ(L->isAnchor(), std::string(Rows[I].tag) == "a");
    // Relative addresses come back resolved against the page, and path() then strips this server's
    // root. The example.invalid and javascript addresses do not start with that root and are
    // compared in full.
    EXPECT_EQ(path(L->href()), Rows[I].href);
    EXPECT_EQ(L->name(), Rows[I].name);
  }
  // Valid indexes are 0 to 6. One past the end and a negative index both give null.
  EXPECT_EQ(Doc->link(7), nullptr);
  EXPECT_EQ(Doc->link(-1), nullptr);
  EXPECT_EQ(Doc->frameCount(), 0);
}

TEST_F(Browser, TheScanMarkIsTheStyleBorderAndShowsRed)
{
  open(url("/links.html"));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  auto L = Doc->link(0);
  EXPECT_EQ(L->styleBorder(), "");
  L->setStyleBorder("1.0mm solid red");
  EXPECT_EQ(L->styleBorder(), "1.0mm solid red");
  desk.form().Repaint();
  // The browser sits at 0,0 and the page is not scrolled, so the link's bounds can be used
  // directly as positions in the rendered picture.
  const TRect B = L->bounds();
  Image Shot = desk.render();
  Shot.savePng((folder / "marked.png").string());
  // One pixel in from the left edge, at half height, lies on the border and clear of the link's
  // text. The next check does the same for the top edge.
  EXPECT_EQ(Shot.at(B.Left + 1, (B.Top + B.Bottom) / 2), clRed);
  EXPECT_EQ(Shot.at((B.Left + B.Right) / 2, B.Top + 1), clRed);

  // Put back as it was: no red left.
  L->setStyleBorder("");
  EXPECT_EQ(L->styleBorder(), "");
  desk.form().Repaint();
  Shot = desk.render();
  EXPECT_NE(Shot.at(B.Left + 1, (B.Top + B.Bottom) / 2), clRed);
}

TEST_F(Browser, BackAndForwardWalkTheHistory)
{
  // Nothing has been opened yet, so there is no page to go back to and the call reports false.
  EXPECT_FALSE(browser->GoBack());
  open(url("/links.html"));
  open(url("/second.html"));
  open(url("/long.html"));
  EXPECT_FALSE(browser->CanGoForward());
  ASSERT_TRUE(browser->GoBack());
  // GoBack's true only says that there is a page to return to. The address changes when the round
  // has loaded it.
  desk.round();
  EXPECT_EQ(path(browser->LocationURL()), "/second.html");
  ASSERT_TRUE(browser->GoBack());
  desk.round();
  EXPECT_EQ(path(browser->LocationURL()), "/links.html");
  EXPECT_FALSE(browser->GoBack());
  ASSERT_TRUE(browser->GoForward());
  desk.round();
  EXPECT_EQ(path(browser->LocationURL()), "/second.html");
  EXPECT_EQ(browser->Document()->title(), "Second");
  // A new page from the middle drops the pages ahead.
  open(url("/frames.html"));
  EXPECT_FALSE(browser->CanGoForward());
  // The history was links, second, long with second current. Opening frames removes long and adds
  // itself: links, second, frames.
  EXPECT_EQ(browser->History().size(), 3u);
  // A redirect is kept under the address it ended at.
  open(url("/redirect"));
  EXPECT_EQ(path(browser->LocationURL()), "/second.html");
}

TEST_F(Browser, ScrollingStaysInsideThePageAndBringsAnElementIntoView)
{
  open(url("/long.html"));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  // The scroll steps below need a page much taller than the 480-pixel window. On a short one they
  // would be cut off at the bottom and the expected positions would be wrong.
  ASSERT_GT(Doc->contentHeight(), 2000);
  // The return value says whether the view moved. At the top a step up is cut to nothing, so it is
  // false.
  EXPECT_FALSE(browser->ScrollBy(0, -3));
  EXPECT_TRUE(browser->ScrollBy(0, 3));
  // The two directions are limited separately: -2 across is cut to 0 while 100 down goes through.
  // With the 3 from before, the position becomes 0,103.
  EXPECT_TRUE(browser->ScrollBy(-2, 100));
  EXPECT_EQ(browser->ScrollPosition(), TPoint(0, 103));
  EXPECT_TRUE(browser->ScrollBy(0, 100000));
  // The lowest position puts the page's last row on the window's last row: content height less the
  // window's 480.
  EXPECT_EQ(browser->ScrollPosition().Y, Doc->contentHeight() - 480);
  EXPECT_FALSE(browser->ScrollBy(0, 1));

  // What is shown after each scroll is the page at that place.
  browser->ScrollBy(0, -100000);
  // The steps build on each other from the top: 0, 3, 103, 503, 505, 255, then the bottom, then 7
  // above it. They mix small moves, where most of the old picture stays in view, with jumps that
  // replace it.
  for (int Dy : {0, 3, 100, 400, 2, -250, 100000, -7}) {
    SCOPED_TRACE("by " + std::to_string(Dy));
    browser->ScrollBy(0, Dy);
    desk.form().Repaint();
    const Image Shot = desk.render();
    // The page painted afresh into an empty image of the browser's size. A strip left over from
    // the previous position, or one drawn in the wrong place, would show up as differing pixels.
    Image Expected(640, 480);
    Doc->paint(Expected);
    int Different = 0;
    for (int Y = 0; Y < 480; ++Y)
      for (int X = 0; X < 640; ++X)
        if (Shot.at(X, Y) != Expected.at(X, Y))
          ++Different;
    EXPECT_EQ(Different, 0);
  }

  // Starts from the top again, so that focusing the lower link has to scroll.
  browser->ScrollBy(0, -100000);
  auto Bottom = Doc->link(1);
  ASSERT_EQ(path(Bottom->href()), "/links.html");
  Bottom->focus();
  // Bounds are in page coordinates and do not change with scrolling, so they are compared with the
  // range from Y to Y + 480 that the window shows.
  const TRect B = Bottom->bounds();
  const int Y = browser->ScrollPosition().Y;
  EXPECT_GT(Y, 0);
  EXPECT_GE(B.Top, Y);
  EXPECT_LE(B.Bottom, Y + 480);
  // The same address with a name goes to it.
  open(url("/long.html#bottom"));
  EXPECT_GT(browser->ScrollPosition().Y, 0);
}

TEST_F(Browser, AFramesetIsNestedDocumentsEachCompletingBeforeThePage)
{
  open(url("/frames.html"));
  // The frames load one after the other, the second starting only when the first has completed.
  // The number belongs to the whole browser, so a finished frame still reports 3, and 4 comes with
  // the page itself.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "before /frames.html 0",
                        "frame-before /left.html 3",
                        "complete /left.html 3",
                        "frame-before /right.html 3",
                        "complete /right.html 3",
                        "complete /frames.html 4",
                    }));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  ASSERT_EQ(Doc->frameCount(), 2);
  // A frameset does not count the links of its frames. They are reached through each frame's own
  // document.
  EXPECT_EQ(Doc->linkCount(), 0);
  ASSERT_NE(Doc->frameDocument(0), nullptr);
  ASSERT_NE(Doc->frameDocument(1), nullptr);
  EXPECT_EQ(Doc->frameDocument(0)->linkCount(), 3);
  EXPECT_EQ(Doc->frameDocument(1)->linkCount(), 2);
  // Side by side, half each.
  EXPECT_EQ(Doc->frameBounds(0), Rect(0, 0, 320, 480));
  EXPECT_EQ(Doc->frameBounds(1), Rect(320, 0, 640, 480));
  desk.form().Repaint();
  const Image Shot = desk.render();
  Shot.savePng((folder / "frames.png").string());
  EXPECT_EQ(Shot.at(200, 400), clYellow);
  EXPECT_EQ(Shot.at(500, 400), clAqua);
  // The link of a frame is marked in its frame.
  auto L = Doc->frameDocument(1)->link(1);
  L->setStyleBorder("1.0mm solid red");
  desk.form().Repaint();
  const TRect B = L->bounds();
  // A link's bounds are relative to its own frame, and the right frame starts at 320, so that
  // offset is added to find the pixel on the desk.
  EXPECT_EQ(desk.render().at(320 + B.Left + 1, (B.Top + B.Bottom) / 2), clRed);
}

TEST_F(Browser, ALinkClickedInAFrameLoadsIntoThatFrame)
{
  open(url("/frames.html"));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  // Drops the events of the first load, so the list below holds only what the click causes.
  events.clear();
  const TRect F = Doc->frameBounds(0);
  const TRect L = Doc->frameDocument(0)->link(0)->bounds();
  // The click is given in desk coordinates: the frame's corner plus the link's place inside the
  // frame.
  desk.click(F.Left + L.Left + 2, F.Top + (L.Top + L.Bottom) / 2);
  desk.round();
  // The state is 4 even before the frame loads, unlike during the first load, because the page
  // around it is already complete.
  EXPECT_EQ(events,
            (std::vector<std::string>{"frame-before /second.html 4", "complete /second.html 4"}));
  // Only the frame's content changed. The browser's address stays that of the frameset, and the
  // document held since before the click still serves both frames.
  EXPECT_EQ(path(browser->LocationURL()), "/frames.html");
  ASSERT_NE(Doc->frameDocument(0), nullptr);
  EXPECT_EQ(Doc->frameDocument(0)->title(), "Second");
  EXPECT_EQ(Doc->frameDocument(1)->linkCount(), 2);
}

TEST_F(Browser, ALinkHeldAfterItsPageOrTheBrowserWentIsHarmless)
{
  open(url("/frames.html"));
  ASSERT_NE(browser->Document(), nullptr) << browser->LastError();
  auto InFrame = browser->Document()->frameDocument(0)->link(2);
  open(url("/second.html"));
  // Its frameset is gone: marking and focusing it touch nothing shown.
  InFrame->setStyleBorder("1.0mm solid red");
  InFrame->focus();
  // The old frame's document has been cut from its parent, so nothing leads from the held link to
  // the page now shown.
  EXPECT_EQ(InFrame->document()->parentDocument(), nullptr);
  // Focusing a link normally scrolls it into view, so an unmoved position shows that the held link
  // did not reach the new page.
  EXPECT_EQ(browser->ScrollPosition(), TPoint(0, 0));

  auto Held = browser->Document()->link(0);
  delete browser;
  // Cleared at once, as the fixture's member would otherwise point to a deleted control.
  browser = nullptr;
  Held->setStyleBorder("1.0mm solid red");
  Held->focus();
  // The held link keeps its own style and address and can still be changed and read after the
  // browser is gone.
  EXPECT_EQ(Held->styleBorder(), "1.0mm solid red");
  EXPECT_EQ(path(Held->href()), "/links.html");
}

TEST_F(Browser, AnotherSitesFrameIsNotReadableAndAFileFrameNeverLoads)
{
  // Same host and same script, but another port. Sites are told apart by scheme, host and port
  // together, so its pages belong to another site.
  auto Other = startServer();
  ASSERT_TRUE(Other->started()) << Other->failure();
  open(url("/iframes.html?other=" + std::to_string(Other->port())));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  EXPECT_EQ(Doc->linkCount(), 1);
  ASSERT_EQ(Doc->frameCount(), 3);
  ASSERT_NE(Doc->frameDocument(0), nullptr);
  EXPECT_EQ(Doc->frameDocument(0)->linkCount(), 3);
  // Loaded and shown, but not readable from this page.
  EXPECT_NE(Doc->frameDocumentUnchecked(1), nullptr);
  // frameDocument() applies the check between sites and gives null, while the unchecked call above
  // shows that the frame did load.
  EXPECT_EQ(Doc->frameDocument(1), nullptr);
  // A web page may not show a file of this computer.
  EXPECT_EQ(Doc->frameDocumentUnchecked(2), nullptr);
  // The page still completes, and last, although one of its frames was not loaded.
  EXPECT_EQ(events.back(), "complete /iframes.html?other=" + std::to_string(Other->port()) + " 4");
}

TEST_F(Browser, EachFailedReplyGivesAClearMessageAndNoCompletion)
{
  // Keeps the /slow case short: it has to run into this limit to give its message.
  browser->setTimeoutMs(1000);
  struct Case {
    std::string address;
    const char* message;
  };
  // Each message is a fragment searched for in LastError(), so the wording around it may change.
  // The row with port 1 relies on nothing listening there.
  const Case Cases[] = {
      {url("/missing.html"), "not found (404)"},
      {url("/loop"), "redirects in a loop"},
      {url("/huge"), "too large"},
      {url("/data.bin"), "application/octet-stream, not a page"},
      {url("/slow"), "did not arrive in time"},
      {"http://127.0.0.1:1/", "Nothing answers"},
      {"gopher://example.invalid/", "cannot be opened"},
      {"file:///etc/hostname", "may not be shown"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.address);
    // Every case starts from a page that loaded. That makes the null document below a result of
    // the failure, and gives GoBack a page to return to.
    open(url("/second.html"));
    ASSERT_NE(browser->Document(), nullptr);
    events.clear();
    open(C.address);
    EXPECT_EQ(browser->Document(), nullptr);
    EXPECT_NE(browser->LastError().find(C.message), std::string::npos) << browser->LastError();
    // A failed load also ends in the complete state, so the state alone does not tell success from
    // failure. LastError() and the null document do.
    EXPECT_EQ(browser->ReadyState(), READYSTATE_COMPLETE);
    // The first event is the "before" and the second the error. A "complete" for the failed
    // address would make three.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "error " + path(C.address));
    // The message is on the screen, and back returns to the page before.
    desk.form().Repaint();
    const Image Shot = desk.render();
    int Dark = 0;
    for (int Y = 16; Y < 60; ++Y)
      for (int X = 16; X < 400; ++X)
        if ((Shot.at(X, Y) & 0xFFFFFF) != 0xFFFFFF)
          ++Dark;
    EXPECT_GT(Dark, 50);
    ASSERT_TRUE(browser->GoBack());
    desk.round();
    EXPECT_EQ(path(browser->LocationURL()), "/second.html");
    // A load that succeeds clears the message of the failed one.
    EXPECT_TRUE(browser->LastError().empty());
  }
}

// A control that runs something when a posted message reaches it, as input
// reaches the grid while a page loads.
class Poster : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::function<void()> onMessage;

protected:
  void Dispatch(TMessage& Message) override
  {
    // Everything but this one message must go on to the base class, or the control would lose its
    // normal handling. Without a handler set, this message goes there too.
    if (Message.Msg == WM_USER + 1 && onMessage)
      onMessage();
    else
      TWinControl::Dispatch(Message);
  }
};

TEST_F(Browser, ANavigationAskedForWhileAPageLoadsReplacesIt)
{
  // Longer than the 10 seconds allowed below. If the slow page were waited out instead of
  // replaced, the time check would fail.
  browser->setTimeoutMs(20000);
  // Placed at 700, to the right of the 640-pixel browser, so the two do not overlap.
  auto* Grid = desk.place<Poster>(700, 0, 50, 50);
  Grid->onMessage = [this] { browser->Navigate(url("/second.html")); };
  const auto Start = std::chrono::steady_clock::now();
  browser->Navigate(url("/slow"));
  // Comes in while the slow page is being waited for.
  Application->post(Grid, WM_USER + 1, 0, 0);
  desk.round();
  desk.round();
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
  // The second "before" carries state 1 because the slow page was still loading. The slow page
  // itself gets neither a "complete" nor an "error" after it was replaced.
  EXPECT_EQ(events, (std::vector<std::string>{"before /slow 0", "before /second.html 1",
                                              "complete /second.html 4"}));
  EXPECT_EQ(path(browser->LocationURL()), "/second.html");
  EXPECT_TRUE(browser->LastError().empty());
  // The replaced page never enters the history, so back does not lead to it.
  EXPECT_EQ(browser->History().size(), 1u);
}

TEST_F(Browser, ATypedAddressWithoutASchemeIsAWebAddressOrAFile)
{
  const std::string Root = url("").substr(7);
  open(Root + "/second.html");
  EXPECT_EQ(browser->LocationURL(), url("/second.html")) << browser->LastError();
  // Here the text before the colon could be taken for a scheme. It has to be read as a host name
  // followed by its port.
  open("localhost:" + Root.substr(Root.find(':') + 1) + "/links.html");
  EXPECT_EQ(browser->Document()->title(), "Links") << browser->LastError();
  open("/etc/hostname");
  // The typed path became a file address and was then refused. The refused address is still the
  // one reported.
  EXPECT_EQ(browser->LocationURL(), "file:///etc/hostname");
  EXPECT_NE(browser->LastError().find("may not be shown"), std::string::npos);
}

TEST_F(Browser, ANavigationRefusedBeforeItStartsLoadsNothing)
{
  open(url("/second.html"));
  // Takes the place of the fixture's handler, so "before" lines now have no state number and
  // frames no "frame-" prefix. The handler for "complete" stays, which is why those lines keep
  // their number.
  browser->OnBeforeNavigate2 = [this](TWebBrowser*, const std::string& Url, bool, bool& Cancel) {
    events.push_back("before " + path(Url));
    Cancel = path(Url) == "/links.html" || path(Url) == "/right.html";
  };
  events.clear();
  open(url("/links.html"));
  // A refusal is not an error: no further event follows, and the old page stays with its address.
  EXPECT_EQ(events, (std::vector<std::string>{"before /links.html"}));
  EXPECT_EQ(path(browser->LocationURL()), "/second.html");
  EXPECT_EQ(browser->Document()->title(), "Second");
  // A frame refused stays empty; the page completes without it.
  events.clear();
  open(url("/frames.html"));
  EXPECT_EQ(events, (std::vector<std::string>{"before /frames.html", "before /left.html",
                                              "complete /left.html 3", "before /right.html",
                                              "complete /frames.html 4"}));
  EXPECT_NE(browser->Document()->frameDocument(0), nullptr);
  EXPECT_EQ(browser->Document()->frameDocument(1), nullptr);
}

TEST_F(Browser, AScriptAddressDoesNothing)
{
  open(url("/links.html"));
  events.clear();
  open("javascript:alert(1)");
  // Leading spaces and mixed case must not hide the scheme.
  open("  JavaScript:void(0)");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(path(browser->LocationURL()), "/links.html");
  // Clicked, the script link does nothing either; the first link is followed.
  auto Doc = browser->Document();
  // Link 3 is the javascript one of this page, as in the table of the link test above.
  const TRect Script = Doc->link(3)->bounds();
  desk.click(Script.Left + 2, (Script.Top + Script.Bottom) / 2);
  desk.round();
  EXPECT_TRUE(events.empty());
  // The same kind of click on an ordinary link does load, so the empty list above is not due to
  // clicks missing their target.
  const TRect First = Doc->link(0)->bounds();
  desk.click(First.Left + 2, (First.Top + First.Bottom) / 2);
  desk.round();
  EXPECT_EQ(path(browser->LocationURL()), "/second.html");
}

TEST_F(Browser, AFileIsShownFromTheProgramsFoldersOrWhenTheUserOpenedIt)
{
  TempDir Program;
  TempDir Elsewhere;
  // As the archive writes its scratch page: UTF-16 LE with a byte-order mark.
  const std::u16string Page = u"<html><body><a href='x.htm'>\u00e9t\u00e9</a> <a "
                              u"href='y.htm'>two</a></body></html>\r\n";
  {
    std::ofstream Out(Program / "temp.htm", std::ios::binary);
    Out.write("\xFF\xFE", 2);
    for (char16_t C : Page) {
      const char Bytes[2] = {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
      Out.write(Bytes, 2);
    }
  }
  std::filesystem::copy_file(site() / "second.html", Elsewhere / "mine.html");
  const std::string Temp = "file://" + (Program / "temp.htm").string();
  const std::string Mine = "file://" + (Elsewhere / "mine.html").string();

  open(Temp);
  // The folder has not been named yet, so the same address that works a few lines below is refused
  // here.
  EXPECT_NE(browser->LastError().find("may not be shown"), std::string::npos);
  browser->setProgramFolders({Program.path()});
  open(Temp);
  ASSERT_NE(browser->Document(), nullptr) << browser->LastError();
  EXPECT_EQ(browser->Document()->linkCount(), 2);
  // Text comes out as UTF-8 whatever the file's encoding: the letter stored as E9 00 is now C3 A9.
  EXPECT_EQ(browser->Document()->link(0)->text(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(browser->Document()->link(0)->href(), "file://" + (Program / "x.htm").string());
  // Folders written with backslashes, as the program's pages name them.
  const std::string Folder = Program.path().string();
  open("file://" + Folder.substr(0, Folder.rfind('/')) + "\\" + Program.path().filename().string() +
       "\\temp.htm");
  // Backslashes are turned into slashes before the folder check, so the address ends up equal to
  // the plain one.
  EXPECT_EQ(browser->LocationURL(), Temp);
  ASSERT_NE(browser->Document(), nullptr) << browser->LastError();
  EXPECT_EQ(browser->Document()->link(1)->href(), "file://" + (Program / "y.htm").string());
  // A path that climbs out of the folder is still outside it.
  open("file://" + (Program / ".." / "x" / ".." / Elsewhere.path().filename()).string() +
       "/mine.html");
  // Read as text, the path begins with the permitted folder. Once its ".." parts are resolved it
  // names mine.html in the other folder, so the check has to work on the resolved path.
  EXPECT_NE(browser->LastError().find("may not be shown"), std::string::npos);

  open(Mine);
  EXPECT_NE(browser->LastError().find("may not be shown"), std::string::npos);
  // Permits this one file by its path. It is in none of the program's folders.
  browser->allowUserFile(Elsewhere / "mine.html");
  open(Mine);
  ASSERT_NE(browser->Document(), nullptr) << browser->LastError();
  EXPECT_EQ(browser->Document()->title(), "Second");
}

TEST_F(Browser, AnXmlPageIsShownThroughItsStylesheet)
{
  open(url("/page.xml"));
  auto Doc = browser->Document();
  ASSERT_NE(Doc, nullptr) << browser->LastError();
  ASSERT_EQ(Doc->linkCount(), 1);
  EXPECT_EQ(path(Doc->link(0)->href()), "/prev");
  auto Heading = Doc->elementsByTag("h1");
  ASSERT_EQ(Heading.size(), 1u);
  EXPECT_EQ(Heading[0]->text(), "Page 7");
  auto Para = Doc->elementsByTag("p");
  ASSERT_EQ(Para.size(), 1u);
  EXPECT_NE(Para[0]->text().find("p\xC3\xA5ge"), std::string::npos);
}

TEST_F(Browser, AStylesheetThatWritesReadsImportsOrRunsOnIsRefusedAndNoEntityIsExpanded)
{
  TempDir Program;
  const auto Written = Program / "written.xml";
  // Opens the stylesheet element and leaves it open. The closing tag is added when a sheet is
  // written to disk, so each case supplies only the part between.
  const std::string Head = "<?xml version=\"1.0\"?>\n"
                           "<xsl:stylesheet version=\"1.0\" "
                           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
                           "  xmlns:exsl=\"http://exslt.org/common\" "
                           "extension-element-prefixes=\"exsl\">\n";
  const std::string Show = "<xsl:template match=\"/\"><html><body><p><xsl:value-of "
                           "select=\".\"/></p></body></html></xsl:template>\n";
  // A working sheet under the name that the import case asks for, so that case cannot fail merely
  // because the file is absent. The temporary stream closes at the end of the statement.
  std::ofstream(Program / "other.xsl") << Head << Show << "</xsl:stylesheet>\n";
  struct Case {
    const char* what;
    std::string sheet;
    bool shown;
  };
  // In the endless case each call with n above 0 makes two more with n - 1. From 40 that is about
  // 2 to the power 40 calls, a million million, yet they nest only some 40 deep, so a limit on
  // depth alone would not stop it. The last case uses the same head and must be shown, which
  // proves that the head is not what gets refused.
  const Case Cases[] = {
      {"writes a file",
       Head + "<xsl:template match=\"/\"><exsl:document href=\"" + Written.string() +
           "\"><w/></exsl:document><html><body>x</body></html></xsl:template>\n",
       false},
      {"reads another document",
       Head + "<xsl:template match=\"/\"><html><body><p><xsl:value-of "
              "select=\"document('/etc/passwd')\"/></p></body></html></xsl:template>\n",
       false},
      {"imports another stylesheet", Head + "<xsl:import href=\"other.xsl\"/>\n", false},
      {"works on without end",
       Head + "<xsl:template match=\"/\"><html><body><xsl:call-template name=\"t\">"
              "<xsl:with-param name=\"n\" select=\"40\"/></xsl:call-template></body></html>"
              "</xsl:template><xsl:template name=\"t\"><xsl:param name=\"n\"/>"
              "<xsl:if test=\"$n &gt; 0\"><xsl:call-template name=\"t\"><xsl:with-param "
              "name=\"n\" select=\"$n - 1\"/></xsl:call-template><xsl:call-template "
              "name=\"t\"><xsl:with-param name=\"n\" select=\"$n - 1\"/>"
              "</xsl:call-template></xsl:if></xsl:template>\n",
       false},
      {"shows the page", Head + Show, true},
  };
  browser->setProgramFolders({Program.path()});
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    std::ofstream(Program / "page.xml")
        << "<?xml version=\"1.0\"?>\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"page.xsl\"?>\n"
           "<work>[]</work>\n";
    std::ofstream(Program / "page.xsl") << C.sheet << "</xsl:stylesheet>\n";
    open("file://" + (Program / "page.xml").string());
    // Checked for every case, right after the load, because a sheet could have written its file
    // before it was refused.
    EXPECT_FALSE(std::filesystem::exists(Written));
    if (!C.shown) {
      EXPECT_EQ(browser->Document(), nullptr);
      EXPECT_NE(browser->LastError().find("stylesheet"), std::string::npos) << browser->LastError();
      continue;
    }
    ASSERT_NE(browser->Document(), nullptr) << browser->LastError();
    auto P = browser->Document()->elementsByTag("p");
    ASSERT_EQ(P.size(), 1u);
    // The bracket comes from the work element of the XML file and not from the sheet, so finding
    // it shows that the page's own text passed through the template.
    EXPECT_NE(P[0]->text().find("["), std::string::npos);
  }
  // A page that declares an entity (an outside file, or one that would grow
  // without bound in an attribute) is refused before any is read.
  for (const char* Declaration :
       {"<!ENTITY secret SYSTEM \"file:///etc/passwd\">", "<!ENTITY big \"xxxxxxxxxx\">"}) {
    SCOPED_TRACE(Declaration);
    std::ofstream(Program / "page.xml")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE work [ " << Declaration << " ]>\n"
        << "<?xml-stylesheet type=\"text/xsl\" href=\"page.xsl\"?>\n<work a=\"&secret;\"/>\n";
    // The sheet that was shown in the last case above, so the stylesheet gives no ground for a
    // refusal here.
    std::ofstream(Program / "page.xsl") << Head << Show << "</xsl:stylesheet>\n";
    open("file://" + (Program / "page.xml").string());
    EXPECT_EQ(browser->Document(), nullptr);
    EXPECT_NE(browser->LastError().find("declares entities"), std::string::npos)
        << browser->LastError();
  }
}

} // namespace
} // namespace lumivox::test
