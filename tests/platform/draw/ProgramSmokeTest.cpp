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
  // The empty main form: 1024 x 768 with its frame, so its client area shows.
  EXPECT_EQ(picture.width(), 1016);
  EXPECT_EQ(picture.height(), 741);
  EXPECT_EQ(picture.at(picture.width() / 2, picture.height() / 2), ColorToRGB(clBtnFace));
}

TEST(Qw5, RefusesToStartWithoutADisplay)
{
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  EXPECT_EQ(run({program}, environment({"DISPLAY", "WAYLAND_DISPLAY"}, {})), 1);
}
