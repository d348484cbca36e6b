#include "TempDir.h"
#include "platform/draw/RunProgram.h"
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

#include <string>

using lumivox::test::environment;
using lumivox::test::run;

// The editor opens its real window on a virtual X server and shows the grid
// of its first state.
TEST(Tessaplan, OpensItsWindowOnTheGridOfStateZero)
{
  lumivox::test::TempDir dir;
  const std::string shot = (dir / "screen.png").string();
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/tessaplan/Tessaplan";
  int status = run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", program},
                   environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
                               {"LUMIVOX_SCREENSHOT=" + shot}));
  ASSERT_EQ(status, 0);
  lumivox::Image picture = lumivox::Image::loadPng(shot);
  ASSERT_GE(picture.width(), 560);
  ASSERT_GE(picture.height(), 500);
  // Cell B1 shows its white face; A1 lies under the text editor and is hidden.
  EXPECT_EQ(picture.at(12 + 136 + 6, 36 + 6), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(picture.at(12 + 6, 36 + 6), ColorToRGB(clBtnFace));
}
