#include "platform/vcl/Canvas.h"
#include "RunProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

using lumivox::test::environment;
using lumivox::test::run;

// The one test with a display: the gaze program opens its real window on a
// virtual X server and writes what the window shows.
TEST(Qw5, OpensItsWindowAndTakesAScreenshotOfIt)
{
  lumivox::test::TempDir dir;
  const std::string shot = (dir / "screen.png").string();
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  int status = run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", program},
                   environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
                               {"LUMIVOX_SCREENSHOT=" + shot}));
  ASSERT_EQ(status, 0);
  lumivox::Image picture = lumivox::Image::loadPng(shot);
  // The picture is read back from the window, so it has the window's size:
  // the main form's client area, on the virtual screen.
  EXPECT_GE(picture.width(), 320);
  EXPECT_GE(picture.height(), 240);
  EXPECT_LE(picture.width(), 1280);
  EXPECT_LE(picture.height(), 1024);
  // The form fills the window to its corners.
  EXPECT_EQ(picture.at(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(picture.at(picture.width() / 2, picture.height() / 2), ColorToRGB(clBtnFace));
  EXPECT_EQ(picture.at(picture.width() - 1, picture.height() - 1), ColorToRGB(clBtnFace));
}

TEST(Qw5, RefusesToStartWithoutADisplay)
{
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  EXPECT_EQ(run({program}, environment({"DISPLAY", "WAYLAND_DISPLAY"}, {})), 1);
}
