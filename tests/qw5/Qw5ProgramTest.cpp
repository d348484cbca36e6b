#include "Qw5TestSupport.h"
#include "platform/draw/RunProgram.h"
#include "platform/os/NamedMutex.h"
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

using lumivox::NamedMutex;
using lumivox::test::ProgramFolders;

namespace {

// Starts the program on a virtual display in the test's folders.
int startQw5(const ProgramFolders& folders, std::string* output)
{
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  const std::string shot = (folders.work().parent_path() / "screen.png").string();
  return lumivox::test::run(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "-C", folders.work().string(),
       program},
      lumivox::test::environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
                                 {"LUMIVOX_SCREENSHOT=" + shot}),
      output);
}

} // namespace

TEST(Qw5, ASecondStartIsRefusedAndLeavesTheFirstOnesFilesAlone)
{
  ProgramFolders folders;
  folders.writeWorkFile("Predictorlog.txt", "first run\n");
  folders.writeWorkFile("Stats.txt", "first run\n");
  NamedMutex first; // the running program's hold
  ASSERT_EQ(first.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::held);
  std::string output;
  EXPECT_EQ(startQw5(folders, &output), 0) << output;
  // What it showed is its message box, not the main window.
  const lumivox::Image box =
      lumivox::Image::loadPng((folders.work().parent_path() / "screen.png").string());
  EXPECT_LT(box.width(), 800);
  EXPECT_LT(box.height(), 300);
  EXPECT_EQ(folders.readWorkFile("Predictorlog.txt"), "first run\n");
  EXPECT_EQ(folders.readWorkFile("Stats.txt"), "first run\n");
  EXPECT_FALSE(folders.workFileExists("Letterposlog.txt"));
  EXPECT_FALSE(std::filesystem::exists(folders.program() / "Qw5.ini"));
}

TEST(Qw5, StartsInItsWindowOnceTheNameIsFree)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n");
  folders.writeWorkFile("Predictorlog.txt", "last run\n");
  std::string output;
  EXPECT_EQ(startQw5(folders, &output), 0) << output;
  const lumivox::Image window =
      lumivox::Image::loadPng((folders.work().parent_path() / "screen.png").string());
  // Without a layout its first picture is the gaze message saying so, a
  // third of the screen high at least, far above a message box.
  EXPECT_GT(window.height(), 300);
  EXPECT_EQ(folders.readWorkFile("Predictorlog.txt"), "");
  EXPECT_TRUE(folders.workFileExists("Stats.txt"));
}
