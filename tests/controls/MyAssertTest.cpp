/*
 * Checks that MyAssert does nothing when its condition holds, and that a failed one appends its
 * message to Errorlog.txt and raises an Exception with one fixed text. Each test makes a
 * GazeFolder first and then looks for the log in that folder's dir().
 */
#include "controls/MyAssert.h"

#include "GazeFolder.h"

#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

using lumivox::test::GazeFolder;

namespace {

// The text a failed check raised, or "" when it raised nothing.
std::string raisedBy(bool condition, const AnsiString& message)
{
  try {
    MyAssert(condition, message);
  } catch (const Exception& e) {
    return e.Message;
  }
  return "";
}

} // namespace

TEST(MyAssert, AHoldingCheckWritesAndRaisesNothing)
{
  GazeFolder folder;
  EXPECT_EQ(raisedBy(true, "never seen"), "");
  EXPECT_FALSE(std::filesystem::exists(folder.dir() / "Errorlog.txt"));
}

TEST(MyAssert, FailedChecksAppendTheirMessagesAndRaiseTheFixedApology)
{
  GazeFolder folder;
  // The old line has to survive, which shows that the log is added to and not started anew.
  folder.dir().write("Errorlog.txt", "from an earlier run\r\n");
  const std::string apology =
      "Der opstod en uventet fejl i programmet. Fejlens type og placering er registreret. "
      "Kontakt venligst Kavrinta ApS, s\xE5 vi kan rette fejlen hurtigst muligt.";
  EXPECT_EQ(raisedBy(false, "AddChar: control character 7"), apology);
  EXPECT_EQ(raisedBy(false, "second"), apology);
  EXPECT_EQ(folder.dir().read("Errorlog.txt"),
            "from an earlier run\r\nAddChar: control character 7\r\nsecond\r\n");
}

TEST(MyAssert, RaisesEvenWhenTheErrorLogCannotBeWritten)
{
  GazeFolder folder;
  // A directory of that name makes it impossible to open the log for writing.
  std::filesystem::create_directory(folder.dir() / "Errorlog.txt");
  EXPECT_NE(raisedBy(false, "lost"), "");
}
