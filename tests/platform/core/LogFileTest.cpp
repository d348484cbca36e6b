/*
 * Drives a log through opening, writing and closing, and reads the file back from a temporary
 * directory between the steps. The first line() opens the file unless open() came before it. The
 * start mode takes effect at each opening, and a failed opening is remembered until close().
 */
#include "platform/os/LogFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using lumivox::LogFile;
using lumivox::test::TempDir;

TEST(LogFile, EachLineEndsInCrLfAndIsOnDiskAtOnce)
{
  struct Case {
    const char* what;
    LogFile::Start how;
    const char* after;
  };
  const Case cases[] = {
      {"emptied at the first line", LogFile::Start::Empty, "one\r\ntwo\r\n"},
      {"appended to", LogFile::Start::Append, "old\r\none\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("log.txt", "old\r\n");
    LogFile log((dir / "log.txt").string(), c.how);
    log.line("one");
    log.line("two");
    EXPECT_EQ(dir.read("log.txt"), c.after); // read while the log is still open
  }
}

TEST(LogFile, AFileThatCannotBeOpenedCostsOnlyItsLinesAndIsTriedOncePerOpening)
{
  TempDir dir;
  const std::string path = (dir / "missing" / "log.txt").string();
  LogFile log(path, LogFile::Start::Empty);
  EXPECT_NO_THROW(log.line("lost"));
  EXPECT_FALSE(log.isOpen());
  // With the folder in place an opening would now succeed, so a file at this path would show that
  // line() had tried again.
  std::filesystem::create_directory(dir / "missing");
  log.line("lost too"); // not tried again until the log is closed
  EXPECT_FALSE(std::filesystem::exists(path));
  log.close();
  log.line("kept");
  EXPECT_EQ(dir.read("missing/log.txt"), "kept\r\n");
  EXPECT_NO_THROW(LogFile::appendLine((dir / "nowhere" / "x.txt").string(), "lost"));
}

TEST(LogFile, ClosingStartsTheFileAnewAndLinesIfOpenNeverOpenIt)
{
  TempDir dir;
  const std::string path = (dir / "log.txt").string();
  LogFile log(path, LogFile::Start::Empty);
  log.lineIfOpen("not yet");
  EXPECT_FALSE(std::filesystem::exists(path));
  log.open();
  log.lineIfOpen("first run");
  log.close();
  log.lineIfOpen("closed");
  // Reopens the file under Start::Empty, which wipes "first run"; "closed" was dropped because no
  // file was open at the time.
  log.line("second run");
  EXPECT_EQ(dir.read("log.txt"), "second run\r\n");
  LogFile::appendLine(path, "appended");
  EXPECT_EQ(dir.read("log.txt"), "second run\r\nappended\r\n");
}
