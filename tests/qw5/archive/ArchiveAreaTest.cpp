/*
 * Presses the archive area's events against a fake service and checks the pages, files and
 * messages that come out. A press may fetch records from the address in Window, and the area hands
 * its results back through callbacks that write to the same Window, or leaves them as files in the
 * working and program folders. Making a second area over those folders stands for a restart,
 * because only the files carry over. The service's mode decides whether it answers normally, late
 * or with a failure. The sort functions are called directly, without the service.
 */
#include "qw5/archive/ArchiveArea.h"
#include "FakeArchive.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "platform/xml/XmlDocument.h"
#include "qw5/archive/ArchiveError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace lumivox::qw5 {
namespace {

namespace fs = std::filesystem;
using test::FakeArchive;
using test::TempDir;

std::string utf8(const WideString& Text)
{
  return toUtf8(Text);
}

bool has(const std::string& Text, const std::string& Part)
{
  return Text.find(Part) != std::string::npos;
}

// What the area gave the browser and the user, and what the window holds.
struct Window {
  std::string html;    // the last page shown
  std::string baseUrl; // and where it was written
  // Set when a page is handed over by address, in place of html and baseUrl.
  std::string navigated;
  std::vector<WideString> messages;
  int pageLoads = 0;
  int stepModes = 0;
  int released = 0;
  // Empty means that there is no current link, which the area treats differently from a link whose
  // name is wrong.
  std::optional<WideString> link; // the current link's name
  AnsiString input;
  bool online = true;
  std::string address;
};

class Archive : public ::testing::Test {
protected:
  // Pages name their style sheets without a folder, so the sheets have to lie in the working
  // folder beside temp.xml. A sheet that cannot be copied throws here, before the test body
  // starts.
  Archive()
  {
    fs::create_directories(working);
    fs::create_directories(program);
    for (const char* Sheet :
         {"WorkStyleSheet.xsl", "PortraitStyleSheet.xsl", "PeriodPortraits.xsl"})
      fs::copy_file(fs::path(LUMIVOX_SOURCE_DIR) / "data" / Sheet, working / Sheet);
    window.address = service.endpoint();
    area = makeArea();
  }

  // Every callback goes through this fixture's window, so a new area shares the input, link and
  // pages with the one before it. The query, the current page and the bookmarks belong to the area
  // and start anew.
  std::unique_ptr<ArchiveArea> makeArea()
  {
    ArchiveContext C;
    C.WorkingFolder = working;
    C.ProgramFolder = program;
    C.Translate = [](int, const WideString& Default) { return Default; };
    C.ShowMessage = [this](const WideString& M) { window.messages.push_back(M); };
    C.InputText = [this] { return window.input; };
    C.ServiceAddress = [this] { return AnsiString(window.address); };
    C.IsInternetConnected = [this] { return window.online; };
    C.ShowHtml = [this](const std::string& Html, const std::string& Base) {
      window.html = Html;
      window.baseUrl = Base;
    };
    C.Navigate = [this](const std::string& Url) { window.navigated = Url; };
    C.MarkPageLoad = [this] { ++window.pageLoads; };
    C.SetLinkScanStep = [this] { ++window.stepModes; };
    C.CurrentLinkName = [this] { return window.link; };
    C.ReleaseCurrentLink = [this] {
      ++window.released;
      window.link.reset();
    };
    return std::make_unique<ArchiveArea>(std::move(C));
  }

  bool press(Tevent Event) { return area->perform(Event, "", 0, 3); }
  // The link stays set after the press unless the area calls ReleaseCurrentLink, so a later plain
  // press may still see it.
  bool pressOnLink(Tevent Event, const char16_t* Name)
  {
    window.link = WideString(Name);
    return press(Event);
  }
  // A file that is missing reads as empty text.
  std::string file(const char* Name, const fs::path& Folder) const
  {
    std::ifstream In(Folder / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  // "temp.htm" as the browser would read it.
  std::string tempHtm() const { return utf8(decodeTextFile(file("temp.htm", working), 1252)); }

  // Declared first because the two paths and the service are built from it. The area comes last,
  // so it is destroyed while the window and the service its callbacks use still exist.
  TempDir folder;
  fs::path working = folder / "work";
  fs::path program = folder / "program";
  FakeArchive service{folder};
  Window window;
  std::unique_ptr<ArchiveArea> area;
};

TEST_F(Archive, ASessionSearchesPagesReadsAWorkAndFindsItsBookmarkAfterARestart)
{
  ASSERT_TRUE(service.started());
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  EXPECT_EQ(tempHtm(), "<html><body>Welcome to the online Library.</body></html>\r\n");
  // These two bytes are the little-endian UTF-16 mark. The file also ends with a line break that
  // the page given to the browser does not have.
  EXPECT_EQ(file("temp.htm", working).substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(window.html, "<html><body>Welcome to the online Library.</body></html>");
  EXPECT_EQ(window.baseUrl, "file://" + (working / "temp.htm").string());

  // Authors: 24 match, 20 a page, sorted by name.
  window.input = "Forfatter";
  ASSERT_TRUE(press(eGETAUTHORLIST));
  // The heading gives the number of records on this page, then the first and last position in the
  // whole result. With 24 matches the first page reads 20: 1 - 20 and the second 4: 21 - 24.
  EXPECT_TRUE(has(window.html, "<html><body>Authors' name includes: Forfatter (20: 1 - 20 )<hr>"
                               "<a href='author' name = '7'>Forfatter 07 (<i>1807 - 1857</i>) </a> "
                               "<br><a href='author' name = '8'>"))
      << window.html;
  EXPECT_EQ(window.stepModes, 1);
  ASSERT_TRUE(press(eGETNEXTAUTHORLIST));
  EXPECT_TRUE(has(window.html, "Forfatter (4: 21 - 24 )<hr><a href='author' name = '27'>"))
      << window.html;
  ASSERT_TRUE(press(eGETPREVIOUSAUTHORLIST));
  ASSERT_TRUE(press(eGETPREVIOUSAUTHORLIST)); // page 0 again, no lower
  EXPECT_EQ(area->ArchiveQuery.PageIndex, 0);
  EXPECT_TRUE(has(window.html, "Forfatter (20: 1 - 20 )")) << window.html;

  // Works: the second page numbers its records 21 to 40.
  window.input = "Digt";
  ASSERT_TRUE(press(eGETWORKLIST));
  ASSERT_TRUE(press(eGETNEXTWORKLIST));
  EXPECT_TRUE(has(window.html, "Works's title includes: Digt (20: 21 - 40 )<hr>21: <a href='work' "
                               "name='521'>Digt nr. 21   (<i>Forfatter 07</i> 1pages)</a><br>"))
      << window.html;
  EXPECT_TRUE(has(window.html, "40: <a href='work' name='540'>Digt nr. 40")) << window.html;

  // A work, page by page.
  ASSERT_TRUE(pressOnLink(eGETWORK, u"101"));
  // The link is given up once its work has been opened, so the paging presses that follow do not
  // depend on it.
  EXPECT_EQ(window.released, 1);
  EXPECT_FALSE(window.link);
  EXPECT_EQ(area->CurrentAuthor->name, u"Hans Christian Andersen");
  const std::string Xml = file("temp.xml", working);
  // The page number and the next-page mark are put in front of the page's own text, and the style
  // sheet turns them into the line with the arrows. Page 1 has no previous-page mark, hence no
  // left arrow below.
  EXPECT_EQ(Xml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                 "<?xml-stylesheet type='text/xsl' href='WorkStyleSheet.xsl'?>\n"
                 "<work><PageNumber>1</PageNumber><NextPage/><pb n=\"1\"/>"
                 "<p>Den lille havfrue, side 1 af 3.</p></work>\n");
  // The browser gets the transformed page, but its base is the XML file that the page was made
  // from.
  EXPECT_EQ(window.baseUrl, "file://" + (working / "temp.xml").string());
  EXPECT_TRUE(has(window.html, "<p>Den lille havfrue, side 1 af 3.</p>")) << window.html;
  EXPECT_TRUE(has(window.html, "– 1 – ▶")) << window.html;
  EXPECT_FALSE(has(window.html, "◀")) << window.html;
  ASSERT_TRUE(press(eGETNEXTPAGE));
  EXPECT_TRUE(has(window.html, "◀ – 2 – ▶")) << window.html;

  // Kept as a bookmark, then the program starts again over the same folders.
  window.input = "Havfruen <3";
  // The input is the bookmark's title; its work and page come from the page on screen, here work
  // 101 and page 2.
  ASSERT_TRUE(press(eBOOKMARK));
  EXPECT_TRUE(has(window.html, "side 2 af 3")) << "the page on screen stays";
  area = makeArea();
  // A restarted program has no current link, but the window outlives the area, so it is cleared by
  // hand.
  window.link.reset();
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  ASSERT_EQ(area->BookMarkList.size(), 1u);
  ASSERT_TRUE(press(eSHOWBOOKMARKLIST));
  // The link's name is the bookmark's position in the list, not the number of its work, so
  // eLOADBOOKMARK below is given 0.
  EXPECT_EQ(window.html, "<html><body>Bookmark list:<hr><a href='bookmark' name='0'>Havfruen "
                         "&lt;3(<i>Page: 2</i>)</a><br></body></html>");
  ASSERT_TRUE(pressOnLink(eLOADBOOKMARK, u"0"));
  EXPECT_TRUE(has(window.html, "<p>Den lille havfrue, side 2 af 3.</p>")) << window.html;
  EXPECT_EQ(area->CurrentPage->pageNumber, u"2");
  // A loaded bookmark restores enough for paging to go on: from page 2 of 3 this reaches page 3,
  // and the next press fails.
  ASSERT_TRUE(press(eGETNEXTPAGE));
  EXPECT_TRUE(has(window.html, "◀ – 3 –")) << window.html;
  // The last page: no next page, the page stays.
  EXPECT_FALSE(press(eGETNEXTPAGE));
  EXPECT_TRUE(has(window.html, "side 3 af 3")) << window.html;
}

TEST_F(Archive, EachFailureOfTheServiceEndsTheEventWithItsMessage)
{
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  window.input = "Bang";
  ASSERT_TRUE(press(eGETAUTHORLIST));
  // A good list is on screen first, so that each failure can be shown to leave it untouched.
  const std::string Shown = window.html;
  struct Case {
    const char* mode;
    const char* message;
  };
  // The messages are compared as beginnings only: those that end in a colon are followed by
  // details that the test leaves open.
  const Case Cases[] = {
      {"fault", "The archive reported an error: The archive is closed for maintenance"},
      {"http500", "The archive answered with an error (HTTP 500)."},
      {"truncated", "The archive's reply cannot be read: "},
      {"cutoff", "The archive cannot be reached: "},
      {"wrongtypes", "The archive's reply cannot be read: \"seventeen\" in <authorID> is not"},
      {"wrongrecord", "The archive's reply cannot be read: it holds arcsvc_rurLumivox_Portrait"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.mode);
    service.setMode(C.mode);
    try {
      // The first case asks for the next page, so the index has to be back at 0 after the failure.
      // The others repeat the current list and do not move it.
      press(C.mode == std::string("fault") ? eGETNEXTAUTHORLIST : eGOTOCURRENTLIST);
      // Reached only when the press returns instead of throwing.
      ADD_FAILURE() << "no error";
    } catch (const ArchiveError& E) {
      EXPECT_EQ(E.Message.substr(0, std::string(C.message).size()), C.message) << E.Message;
    }
    EXPECT_EQ(window.html, Shown) << "nothing new is shown";
  }
  // A paging step that failed leaves the list on the page on screen.
  EXPECT_EQ(area->ArchiveQuery.PageIndex, 0);
  service.setMode("normal");
  ASSERT_TRUE(press(eGOTOCURRENTLIST));
  EXPECT_EQ(window.html, Shown);
}

TEST_F(Archive, EventsWithoutAConnectionOrAPageFailCleanly)
{
  // Before eCONNECTLIBRARY: nothing is asked of the service.
  for (Tevent E : {eGETAUTHORLIST, eGETWORKLIST, eGOTOCURRENTLIST, eGETPERIODLIST,
                   eGETAUTHORBYWORKID, eGOTOAUTHORPORT, eGETNEXTPAGE}) {
    SCOPED_TRACE(static_cast<int>(E));
    // A link is present on purpose, so the refusal comes from the missing connection and not from
    // a missing link.
    window.link = u"1";
    EXPECT_FALSE(press(E));
  }
  EXPECT_FALSE(press(eBOOKMARK)) << "no page to keep";
  EXPECT_EQ(service.log(), "");
  EXPECT_FALSE(fs::exists(program / "BookMark.xml"));

  // Connected, but no page read and no current link.
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  // The loop above left its link set, and the events below are to be pressed without one.
  window.link.reset();
  for (Tevent E : {eGETWORK, eGETPERIOD, eSHOWSELECTEDAUTHOR, eGETPERIODPORTRAIT, eLOADBOOKMARK,
                   eDELETEBOOKMARK, eGETPREVIOUSPAGE}) {
    SCOPED_TRACE(static_cast<int>(E));
    EXPECT_TRUE(press(E)) << "a link event without a link does nothing and succeeds";
  }
  // Going forward without a page fails, while going back, in the list above, succeeds and does
  // nothing.
  EXPECT_FALSE(press(eGETNEXTPAGE));
  EXPECT_FALSE(press(eGOTOAUTHORPORT));
  EXPECT_FALSE(press(eGETAUTHORBYWORKID));
  EXPECT_FALSE(press(eBOOKMARK));
  // Still empty after eCONNECTLIBRARY: connecting alone sends no call to the service.
  EXPECT_EQ(service.log(), "");
  // Before any search the current list is an empty page.
  ASSERT_TRUE(press(eGOTOCURRENTLIST));
  EXPECT_EQ(window.html, "<html><body></body></html>");

  // Offline: the list events fail with the message, paging keeps its page.
  window.online = false;
  EXPECT_FALSE(press(eGETAUTHORLIST));
  // The vector is compared whole, so this is the only message of the test so far: the earlier
  // refusals were silent.
  EXPECT_EQ(window.messages, std::vector<WideString>{u"No connection to internet"});
  EXPECT_TRUE(press(eGETNEXTWORKLIST));
  EXPECT_EQ(area->ArchiveQuery.PageIndex, 0);
  EXPECT_TRUE(press(eGETPREVIOUSWORKLIST));
  EXPECT_EQ(area->ArchiveQuery.PageIndex, 0);
}

TEST_F(Archive, APressWhileTheArchiveIsAnsweringIsRefusedAndPullsNothingAway)
{
  // The call keeps the loop turning: a timer's handler stands for a press.
  SteadyClock Clock;
  backend::HeadlessBackend Screen(320, 240);
  auto App = std::make_unique<TApplication>(Clock, Screen);
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  std::vector<bool> Nested;
  // The application owns the timer and deletes it, so no delete is needed here.
  auto* Timer = new TTimer(App.get());
  Timer->SetInterval(50);
  // The test on Nested lets one press through; later ticks during the same call do nothing.
  Timer->OnTimer = [&](TObject*) {
    if (Nested.empty())
      Nested.push_back(press(eCONNECTLIBRARY)); // would replace the service mid-call
  };
  // In this mode the answer takes long enough for the 50 ms timer to fire while the call is
  // waiting.
  service.setMode("pause");
  window.input = "Bang";
  ASSERT_TRUE(press(eGETAUTHORLIST));
  // One nested press was made and it returned false, while the outer one still finished with its
  // own result.
  EXPECT_EQ(Nested, std::vector<bool>{false});
  EXPECT_TRUE(has(window.html, "Herman Bang")) << window.html;
  // Once the answer is in, presses are taken again.
  service.setMode("normal");
  EXPECT_TRUE(press(eGOTOCURRENTLIST));
}

TEST_F(Archive, TextsFromTheServiceAndTheUserAreEscapedAndItsMarkupStaysMarkup)
{
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  window.input = "<b>Bold";
  ASSERT_TRUE(press(eGETAUTHORLIST));
  // Both sources are covered: the search text from the user in the heading and the author's name
  // from the service in the link.
  EXPECT_TRUE(has(window.html, "Authors' name includes: &lt;b&gt;Bold (1: 1 - 1 )<hr>"
                               "<a href='author' name = '5'>Tom &lt;b&gt;Bold&lt;/b&gt; &amp; Co"))
      << window.html;
  ASSERT_TRUE(pressOnLink(eSHOWSELECTEDAUTHOR, u"5"));
  const std::string Folder = service.base() + "/rur_pub/images/ff_foto/";
  // The picture's name stands in an attribute with single quotes, so its apostrophe becomes &#39;
  // and cannot end the attribute early. The description's paragraph tags are kept as markup,
  // unlike the name beside it.
  EXPECT_TRUE(has(window.html, "<img src = '" + Folder +
                                   "o&#39;hara.jpg&quot; onerror=&quot;x' ><br>Tom &lt;b&gt;Bold"
                                   "&lt;/b&gt; &amp; Co (1900 - 1950)<hr><p>Escaped?</p><hr>"
                                   "Period: Det moderne gennembrud<hr>Works by: Tom &lt;b&gt;"))
      << window.html;
  // A work page's script is not carried into the page shown.
  ASSERT_TRUE(pressOnLink(eGETWORK, u"102"));
  // The file keeps the page as the service sent it; the script is dropped on the way to the HTML
  // that is shown.
  EXPECT_TRUE(has(file("temp.xml", working), "<script>alert(1)</script>"));
  EXPECT_TRUE(has(window.html, "<p>Et <i>skript</i>:</p>")) << window.html;
  EXPECT_FALSE(has(window.html, "script>")) << window.html;
  EXPECT_FALSE(has(window.html, "alert")) << window.html;
}

TEST_F(Archive, AuthorPeriodAndPortraitPages)
{
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  ASSERT_TRUE(press(eGETPERIODLIST));
  EXPECT_EQ(window.html, "<html><body>Period: <hr>"
                         "<a href='period' name='1'>Middelalderen  (<i>1100 - 1500</i>)</a><br>"
                         "<a href='period' name='2'>Romantikken  (<i>1800 - 1870</i>)</a><br>"
                         "<a href='period' name='3'>Det moderne gennembrud  (<i>1870 - 1890</i>)"
                         "</a><br></body></html>");
  // The one-word name is corrected; its zero years show in this list.
  ASSERT_TRUE(pressOnLink(eGETPERIOD, u"1"));
  EXPECT_EQ(window.html, "<html><body>Authors belong to period: Middelalderen  (<i>1100 - "
                         "1500</i>)<hr><a href='author' name = '3'>Anonym(<i>0 - 0</i>) </a> "
                         "<br></body></html>");
  // A name that is no number ends the event before anything is asked.
  const auto Calls = service.log();
  window.link = u"x1";
  // The name is converted to a number before the service is called, so the log stays as it was.
  EXPECT_THROW(press(eGETPERIOD), EConvertError);
  EXPECT_EQ(service.log(), Calls);

  // The author page without years when they are 0, then the author's works.
  ASSERT_TRUE(pressOnLink(eSHOWSELECTEDAUTHOR, u"3"));
  EXPECT_TRUE(has(window.html, "anonym.jpg' ><br>Anonym<p>Ukendt forfatter.</p><hr>Period: "
                               "Middelalderen<hr>Works by: Anonym (1: 1 - 1 )<hr>1: <a href='work' "
                               "name='301'>Folkevise (1pages)</a><br>"))
      << window.html;
  // Showing an author also makes the works listed below the current query, with the author's
  // number kept in it.
  EXPECT_EQ(area->ArchiveQuery.Kind, 4);
  EXPECT_EQ(area->ArchiveQuery.AuthorId, 3);

  // From a work page: its author (years always) and the portraits.
  ASSERT_TRUE(pressOnLink(eGETWORK, u"301"));
  // No link is needed: the author is found through the work page read just before.
  ASSERT_TRUE(press(eGETAUTHORBYWORKID));
  EXPECT_TRUE(has(window.html, "<br>Anonym (0 - 0)<hr>")) << window.html;
  ASSERT_TRUE(press(eGOTOAUTHORPORT));
  // The file is written in the encoding it declares, so æ is the single byte E6. The name keeps
  // its "null " here because it is part of the portrait's markup and is not corrected.
  EXPECT_EQ(file("temp.xml", working),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
            "<?xml-stylesheet type='text/xsl' href='PortraitStyleSheet.xsl'?>\n"
            "<Portrait><div><h1>null Anonym</h1><p>Portr\xE6t.</p></div></Portrait>\n");
  EXPECT_TRUE(has(window.html, "<h1>null Anonym</h1><p>Portræt.</p>")) << window.html;
  ASSERT_TRUE(pressOnLink(eGETPERIODPORTRAIT, u"2"));
  EXPECT_TRUE(has(file("temp.xml", working), "href='PeriodPortraits.xsl'"));
  EXPECT_TRUE(has(window.html, "<h1>Romantikken</h1><p>Perioden 1800-1870.</p>")) << window.html;
}

TEST_F(Archive, TheStartPageIsTheFolderOwnWhenItHasOne)
{
  // The temporary stream closes the file at the end of the statement, so the press reads a
  // complete page.
  std::ofstream(working / "Lib_Start.xml")
      << "<?xml version='1.0' encoding='UTF-8'?><?xml-stylesheet type='text/xsl' "
         "href='PeriodPortraits.xsl'?><Portrait><div>Velkommen i biblioteket</div></Portrait>";
  ASSERT_TRUE(press(eSETPAGECONTENT));
  EXPECT_TRUE(has(window.html, "<div>Velkommen i biblioteket</div>")) << window.html;
  EXPECT_EQ(window.baseUrl, "file://" + (working / "Lib_Start.xml").string());
  // A page naming a sheet elsewhere is refused; one without a sheet is opened as it is.
  std::ofstream(working / "Lib_Start.xml")
      << "<?xml-stylesheet type='text/xsl' href='/etc/evil.xsl'?><p/>";
  EXPECT_THROW(press(eSETPAGECONTENT), xml::XmlError);
  std::ofstream(working / "Lib_Start.xml") << "<p>plain</p>";
  ASSERT_TRUE(press(eSETPAGECONTENT));
  // Without a style sheet there is nothing to transform, so the address goes to Navigate and not
  // to ShowHtml.
  EXPECT_EQ(window.navigated, "file://" + (working / "Lib_Start.xml").string());
}

TEST_F(Archive, APageThatIsNotWellFormedEndsTheEventBeforeTempXmlIsWritten)
{
  // MakeWorkPageXml takes the page number from CurrentPage, so one is set by hand and no
  // connection is needed.
  area->CurrentPage = arcsvc_rurLumivox_Page{};
  area->CurrentPage->pageNumber = u"7 & <8>";
  // Text before the first <pb is cut off, so "junk" disappears and "x" stays. The number is
  // escaped as text, while the page's own markup goes in unchanged.
  EXPECT_EQ(utf8(area->MakeWorkPageXml(u"junk<pb/>x")),
            "<?xml version='1.0' encoding='ISO-8859-1'?> <?xml-stylesheet type='text/xsl' "
            "href='WorkStyleSheet.xsl'?><work><PageNumber>7 &amp; &lt;8&gt;</PageNumber><pb/>x"
            "</work>");
  // An element left open, an entity that XML does not predefine, and a document type inside the
  // content.
  for (const char16_t* Text : {u"<pb/><p>open", u"<pb/>&nbsp;", u"<pb/><!DOCTYPE x>"}) {
    SCOPED_TRACE(utf8(Text));
    EXPECT_THROW(area->ShowXmlPage(area->MakeWorkPageXml(Text)), xml::XmlError);
    // The page is parsed before the file is opened for writing, so a refused page leaves no
    // temp.xml behind.
    EXPECT_FALSE(fs::exists(working / "temp.xml"));
  }
}

TEST_F(Archive, BookmarksAreKeptWholeInTheirFile)
{
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  ASSERT_TRUE(pressOnLink(eGETWORK, u"102"));
  // The byte F8 is ø in code page 1252 and has to come back as that letter from the UTF-16 file
  // below.
  for (const char* Title : {"F\xF8rst", "Anden", "Tredje"}) { // 8-bit text
    window.input = Title;
    ASSERT_TRUE(press(eBOOKMARK));
  }
  // The same work and page may be kept more than once, and the bookmarks stand in the order in
  // which they were added.
  EXPECT_EQ(decodeTextFile(file("BookMark.xml", program), 1252),
            u"<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?>\r\n<BookMarks>"
            u"<BookMark><Title>Først</Title><WorkId>102</WorkId><Page>1</Page></BookMark>"
            u"<BookMark><Title>Anden</Title><WorkId>102</WorkId><Page>1</Page></BookMark>"
            u"<BookMark><Title>Tredje</Title><WorkId>102</WorkId><Page>1</Page></BookMark>"
            u"</BookMarks>\r\n");
  // Deleting bookmark 0 of three; an index outside the list deletes nothing.
  ASSERT_TRUE(pressOnLink(eDELETEBOOKMARK, u"0"));
  // The remaining bookmarks move up: Anden goes from 1 to 0 and Tredje from 2 to 1. Index 2 in the
  // next press is therefore already outside the list.
  EXPECT_TRUE(has(window.html, "<a href='bookmark' name='0'>Anden(<i>Page: 1</i>)</a><br>"
                               "<a href='bookmark' name='1'>Tredje"))
      << window.html;
  ASSERT_TRUE(pressOnLink(eDELETEBOOKMARK, u"2"));
  ASSERT_TRUE(pressOnLink(eDELETEBOOKMARK, u"-1"));
  EXPECT_THROW(pressOnLink(eDELETEBOOKMARK, u"one"), EConvertError);
  // Loading from outside the list throws, whereas deleting there succeeds without effect.
  EXPECT_THROW(pressOnLink(eLOADBOOKMARK, u"2"), Exception);
  // A title the file cannot carry is refused before it joins the list.
  window.input = "bad\x01";
  // XML 1.0 does not allow the character 01. The check comes before the list changes, so memory
  // and file still agree on two bookmarks.
  EXPECT_THROW(press(eBOOKMARK), Exception);
  EXPECT_EQ(area->BookMarkList.size(), 2u);
  area = makeArea();
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  ASSERT_EQ(area->BookMarkList.size(), 2u);
  EXPECT_EQ(area->BookMarkList[0].Title, u"Anden");
  EXPECT_EQ(area->BookMarkList[1].Title, u"Tredje");
}

TEST_F(Archive, ABookmarkFileIsReadAsFarAsItCanAndADamagedOneIsNeverOverwritten)
{
  // Body brings its own closing tag, so a test can leave it out to get a broken file.
  auto write = [&](const std::string& Body) {
    std::ofstream(program / "BookMark.xml") << "<?xml version='1.0'?><BookMarks>" + Body;
  };
  write("<BookMark><Title>a</Title><WorkId>007</WorkId><Page>0012</Page></BookMark>"
        "<BookMark><Title>b</Title><WorkId>8</WorkId><Page>iv</Page></BookMark></BookMarks>");
  ASSERT_TRUE(press(eCONNECTLIBRARY));
  ASSERT_EQ(area->BookMarkList.size(), 2u);
  // A work number has to be numeric and loses its leading zeros: 007 becomes 7. A numeric page is
  // treated alike, 0012 becoming 12, but other page text is accepted.
  EXPECT_EQ(area->BookMarkList[0].WorkId, u"7");
  EXPECT_EQ(area->BookMarkList[0].Page, u"12");
  EXPECT_EQ(area->BookMarkList[1].Page, u"iv") << "an odd page number is kept as text";

  // A damaged file: the connection ends with its error and the file stays.
  const std::string Damaged =
      "<BookMark><Title>c</Title><WorkId>x</WorkId><Page>1</Page></BookMark></BookMarks>";
  write(Damaged);
  area = makeArea();
  EXPECT_THROW(press(eCONNECTLIBRARY), xml::XmlError);
  // With a page set by hand the press gets past the check for a missing page and reaches the file,
  // which it refuses to replace because it could not be read.
  area->CurrentPage = arcsvc_rurLumivox_Page{};
  EXPECT_THROW(press(eBOOKMARK), EInOutError);
  EXPECT_EQ(file("BookMark.xml", program), "<?xml version='1.0'?><BookMarks>" + Damaged);
  // Here the XML itself is broken, where the case before was well formed with a work number that
  // is not numeric.
  write("<BookMark>");
  area = makeArea();
  EXPECT_THROW(press(eCONNECTLIBRARY), xml::XmlError);
}

TEST(ArchiveSorts, SelectionSortKeepsTheFirstCandidateOfEqualKeys)
{
  // The smallest title is swapped to the front: B1 B2 A3 becomes A3 B2 B1. For the second place B2
  // and B1 are equal and the first one found stays, which gives 3, 2, 1. A stable sort would give
  // 3, 1, 2.
  ArrayOfarcsvc_rurLumivox_Work Works(3);
  Works[0] = {0, 1, u"B", 0, u""};
  Works[1] = {0, 2, u"B", 0, u""};
  Works[2] = {0, 3, u"A", 0, u""};
  SortWorksByTitle(Works, 3);
  EXPECT_EQ(Works[0].workID, 3);
  EXPECT_EQ(Works[1].workID, 2);
  EXPECT_EQ(Works[2].workID, 1);

  // Only the first count are sorted; a prefix sorts first.
  ArrayOfarcsvc_rurLumivox_Period Periods(3);
  Periods[0].startYear = 1900;
  Periods[1].startYear = 1800;
  Periods[2].startYear = 1000;
  // The year 1000 is the smallest but lies outside the count of 2, so it keeps its place.
  SortPeriodsByStartYear(Periods, 2);
  EXPECT_EQ(Periods[0].startYear, 1800);
  EXPECT_EQ(Periods[2].startYear, 1000);

  ArrayOfarcsvc_rurLumivox_Author Authors(3);
  Authors[0].name = u"Ba";
  Authors[1].name = u"null Anonym";
  Authors[2].name = u"B";
  // The names are corrected before they are ordered: as "null Anonym" the record would come last,
  // as "Anonym" it comes first.
  SortAuthorsByName(Authors, 3);
  EXPECT_EQ(Authors[0].name, u"Anonym");
  EXPECT_EQ(Authors[1].name, u"B");
  EXPECT_EQ(Authors[2].name, u"Ba");
  // One record: nothing is sorted or corrected.
  ArrayOfarcsvc_rurLumivox_Author One(1);
  One[0].name = u"null Anonym";
  SortAuthorsByName(One, 1);
  EXPECT_EQ(One[0].name, u"null Anonym");
  // The correction applies to the whole name only, so a longer name with the same beginning stays
  // as it is.
  WideString Other = u"null Anonymous";
  correctAuthorName(Other);
  EXPECT_EQ(Other, u"null Anonymous");
}

} // namespace
} // namespace lumivox::qw5
