/*
 * Runs the main window's browser against a fake archive service, from the start page through a
 * list of works to a single work. Each step sends an event to the form, waits for the page to
 * settle and then reads the body text, the address and the scan state. The steps build on each
 * other: the work opened last is the one whose link the scan marked in the list.
 */
#include "controls/KqEditField.h"
#include "platform/vcl/Timer.h"
#include "platform/web/WebBrowser.h"
#include "qw5/PressTestSupport.h"
#include "qw5/QwUnit.h"
#include "qw5/archive/FakeArchive.h"
#include "qw5/web/WebArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using lumivox::test::Desk;
using lumivox::test::FakeArchive;
using lumivox::test::Pressing;
using lumivox::test::TempDir;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

// Gives an empty string when there is no document or no body yet, so a failed load shows up as a
// text mismatch.
std::string bodyText(TWebBrowser& B)
{
  const auto Doc = B.Document();
  if (!Doc)
    return "";
  const auto Body = Doc->elementsByTag("body");
  return Body.empty() ? "" : Body[0]->text();
}

} // namespace

// The archive's pages show in the main window's browser and go through its
// link scan: the start page, a list of works whose links the scan steps, and
// the work the marked link names, through its style sheet.
TEST(TMainForm, TheArchivesPagesShowInTheBrowserAndItsLinksAreScanned)
{
  TempDir serviceFolder;
  FakeArchive service(serviceFolder);
  ASSERT_TRUE(service.started());
  Desk desk(1024, 768);
  // The service has to be started first, since its endpoint goes into the settings the window is
  // made with.
  Pressing p(desk, "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n[Library]\r\n"
                   "LibraryServiceAddress=" +
                       service.endpoint() + "\r\n");
  for (const char* Sheet : {"WorkStyleSheet.xsl", "PortraitStyleSheet.xsl", "PeriodPortraits.xsl"})
    p.folders.writeWorkFile(Sheet,
                            readFile(std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data" / Sheet));
  Tprogram L;
  L.Language = English;
  L.Layouts[0] = wsBROWSER;
  L.States[0][2] = lumivox::test::eventButton(eWWWSCANLINKSDOWN, -1, -1, 0, u"Down");
  p.folders.writeWorkFile("web.qwl", L.saveToBytes());
  ASSERT_TRUE(p.form->LoadLayoutAndKeepIt("web.qwl"));
  p.show(0);
  auto& Web = p.form->webArea();
  auto& B = Web.browser();
  auto settle = [&] {
    // At most 50 steps of 20 ms, one second of the desk's clock, so a page that never finishes
    // cannot hang the test.
    for (int I = 0; I < 50 && (B.Busy() || Web.state().WWWLoading); ++I)
      desk.advance(20);
    desk.round();
  };

  ASSERT_TRUE(p.form->PerformEvent(eCONNECTLIBRARY, "", 0, -1));
  settle();
  EXPECT_EQ(bodyText(B), "Welcome to the online Library.") << B.LastError();
  EXPECT_EQ(B.LocationURL(), "file://" + (p.folders.work() / "temp.htm").string());
  EXPECT_TRUE(Web.state().WWWPageLoaded);

  p.form->Input->SetText("Digt");
  ASSERT_TRUE(p.form->PerformEvent(eGETWORKLIST, "", 0, -1));
  settle();
  EXPECT_EQ(bodyText(B).rfind("Works's title includes: Digt", 0), 0u) << bodyText(B);
  EXPECT_EQ(Web.state().LinkScanMode, "Step");
  ASSERT_GE(Web.state().WWWNumLinks, 20);
  ASSERT_TRUE(p.form->PerformEvent(eWWWSCANLINKSDOWN, "", 0, -1));
  // Just past one interval, so the scan timer comes due and marks link 1.
  desk.advance(p.form->WWWLinkScanTimer->Interval() + 5);
  ASSERT_EQ(Web.state().WWWCurrentLink, 1);
  // Read now, because the next event replaces the page this link element belongs to.
  const std::string Title = Web.state().WWWLinkElement->text();

  ASSERT_TRUE(p.form->PerformEvent(eGETWORK, "", 0, -1));
  settle();
  EXPECT_EQ(B.LocationURL(), "file://" + (p.folders.work() / "temp.xml").string()) << B.LastError();
  EXPECT_NE(bodyText(B).find(", side 1 af 1."), std::string::npos) << bodyText(B);
  // Only the first 11 characters of the link's text are looked for; a shorter text is used whole.
  EXPECT_NE(bodyText(B).find(Title.substr(0, 11)), std::string::npos) << Title;
}
