/*
 * Checks the component log, which writes each line to two files with the seconds since the first
 * line of the run. One file keeps earlier runs and the other starts anew. ManualProcessClock takes
 * the place of the process clock, so the times are exact.
 */
#include "controls/ComponentLog.h"

#include "GazeFolder.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>

using lumivox::test::GazeFolder;

namespace {

// The process clock set to a manual one for the object's lifetime.
class ManualProcessClock {
public:
  // The old clock is remembered before the new one is set, and put back while the manual clock
  // still exists.
  ManualProcessClock() : m_previous(lumivox::processClock()) { lumivox::setProcessClock(clock); }
  ~ManualProcessClock() { lumivox::setProcessClock(m_previous); }
  ManualProcessClock(const ManualProcessClock&) = delete;
  ManualProcessClock& operator=(const ManualProcessClock&) = delete;
  // Starts away from zero, so a first line at 0.000000 shows that the log subtracts its own start.
  lumivox::ManualClock clock{5000};

private:
  lumivox::Clock& m_previous;
};

} // namespace

TEST(ComponentLog, TimesEachLineFromTheFirstLineOfTheRun)
{
  GazeFolder folder;
  ManualProcessClock time;
  ComponentLog("Adding voice 'Mary' to list of SAPI4 voices");
  time.clock.advanceUs(1'234'567);
  ComponentLog("second");
  // This advance is in milliseconds: 1.234567 s and 11 s more make 12.234567.
  time.clock.advance(11'000);
  ComponentLog("third");
  const std::string expected = "0.000000: Adding voice 'Mary' to list of SAPI4 voices\r\n"
                               "1.234567: second\r\n"
                               "12.234567: third\r\n";
  EXPECT_EQ(folder.dir().read("kqcomplog.txt"), expected);
  EXPECT_EQ(folder.dir().read("kqlog.txt"), expected);
}

TEST(ComponentLog, KeepsEarlierRunsInOneFileOnly)
{
  GazeFolder folder;
  ManualProcessClock time;
  folder.dir().write("kqlog.txt", "earlier run\r\n");
  folder.dir().write("kqcomplog.txt", "earlier run\r\n");
  ComponentLog("this run");
  EXPECT_EQ(folder.dir().read("kqlog.txt"), "earlier run\r\n0.000000: this run\r\n");
  EXPECT_EQ(folder.dir().read("kqcomplog.txt"), "0.000000: this run\r\n");

  lumivox::restartComponentLog(); // the next run
  // The minute does not show in the next line, because the restart makes that line the new zero.
  time.clock.advance(60'000);
  ComponentLog("next run");
  EXPECT_EQ(folder.dir().read("kqlog.txt"),
            "earlier run\r\n0.000000: this run\r\n0.000000: next run\r\n");
  EXPECT_EQ(folder.dir().read("kqcomplog.txt"), "0.000000: next run\r\n");
}

TEST(ComponentLog, AFileThatCannotBeOpenedLeavesTheOtherWritten)
{
  GazeFolder folder;
  ManualProcessClock time;
  // A directory of that name makes opening the log file fail.
  std::filesystem::create_directory(folder.dir() / "kqlog.txt");
  EXPECT_NO_THROW(ComponentLog("still logged"));
  EXPECT_EQ(folder.dir().read("kqcomplog.txt"), "0.000000: still logged\r\n");
}
