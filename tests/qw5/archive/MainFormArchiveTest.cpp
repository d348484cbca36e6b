/*
 * Exercises the online library through the whole main window: a settings text names a local
 * service, two events are performed, and the outcome is read back from temp.htm in the work folder
 * and from the calls the service logged. The service has to be running before the settings are put
 * together, because its port is part of the address.
 */
#include "FakeArchive.h"
#include "controls/KqEditField.h"
#include "qw5/PressTestSupport.h"
#include "qw5/QwUnit.h"

#include <gtest/gtest.h>

using lumivox::test::Desk;
using lumivox::test::FakeArchive;
using lumivox::test::Pressing;
using lumivox::test::TempDir;

namespace {

std::string shown(const Pressing& p)
{
  return lumivox::toUtf8(
      lumivox::decodeTextFile(p.folders.readWorkFile("temp.htm"), lumivox::ansiCodePage()));
}

} // namespace

// The window hands the archive its setting, its input field and its folders;
// a service on this machine counts as connected.
TEST(TMainForm, TheArchiveAsksTheServiceTheSettingNamesAndWritesItsPagesInTheWorkingFolder)
{
  TempDir serviceFolder;
  FakeArchive service(serviceFolder);
  ASSERT_TRUE(service.started());
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n[Library]\r\n"
                   "LibraryServiceAddress=" +
                       service.endpoint() + "\r\n");
  ASSERT_TRUE(p.form->PerformEvent(eCONNECTLIBRARY, "", 0, -1));
  EXPECT_EQ(shown(p), "<html><body>Welcome to the online Library.</body></html>\r\n");
  p.form->Input->SetText("Digt");
  ASSERT_TRUE(p.form->PerformEvent(eGETWORKLIST, "", 0, -1));
  // With start position 0, rfind can match nowhere but at the beginning, so this is a prefix
  // check.
  EXPECT_EQ(shown(p).rfind("<html><body>Works's title includes: Digt (20: 1 - 20 )<hr>", 0), 0u)
      << shown(p);
  EXPECT_NE(service.log().find("getWorksByTitleStartFrom\ttitleStart=Digt"), std::string::npos);
}
