#include "platform/vcl/Canvas.h"
#include "RunProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using lumivox::test::environment;
using lumivox::test::run;

// The one test with a display: the gaze program opens its real window on a
// virtual X server and writes what the window shows. It runs in folders of
// its own, on a layout of one blank state, so what it shows first is its
// main window.
TEST(Qw5, OpensItsWindowAndTakesAScreenshotOfIt)
{
  lumivox::test::TempDir dir;
  std::filesystem::create_directories(dir / "prog");
  std::filesystem::create_directories(dir / "work");
  // The layout's language folder, empty: without it the program stops.
  std::filesystem::create_directories(dir / "work" / "english");
  std::filesystem::create_directories(dir / "rt");
  std::filesystem::permissions(dir / "rt", std::filesystem::perms::owner_all);
  dir.write("work/blank.qwl",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<LumiLayout title=\"Blank\"><FILEFORMATVERSION>11</FILEFORMATVERSION>"
            "<STARTSTATE>0</STARTSTATE><PREDICTOR>ptNORMAL</PREDICTOR><MODE>mNORMAL</MODE>"
            "<LANGUAGE>English</LANGUAGE><LAYOUTS total=\"1\"><LAYOUT id=\"0\">wsEDITOR</LAYOUT>"
            "</LAYOUTS><STATES total=\"1\"><STATE id=\"0\"><Title>Blank</Title><ColorScheme>"
            "<Fontcolor>0</Fontcolor><Buttoncolor>-2147483633</Buttoncolor>"
            "<Highlightcolor>-2147483628</Highlightcolor><Barcolor>16777215</Barcolor>"
            "<Bordercolor>0</Bordercolor></ColorScheme><BorderWidth>0</BorderWidth>"
            "<DwellFactor>100</DwellFactor><BUTTONS total=\"0\"></BUTTONS></STATE></STATES>"
            "</LumiLayout>\n");
  dir.write("prog/Qw5.ini",
            "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=blank.qwl\r\n[Voice]\r\nOutputDevice=1\r\n");
  const std::string shot = (dir / "screen.png").string();
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  int status = run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "-C",
                    (dir / "work").string(), program},
                   environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY",
                                "LUMIVOX_PROGRAM_DIR", "XDG_RUNTIME_DIR"},
                               {"LUMIVOX_SCREENSHOT=" + shot,
                                "LUMIVOX_PROGRAM_DIR=" + (dir / "prog").string(),
                                "XDG_RUNTIME_DIR=" + (dir / "rt").string()}));
  ASSERT_EQ(status, 0);
  lumivox::Image picture = lumivox::Image::loadPng(shot);
  // The picture is read back from the window, so it has the window's size:
  // the main form's client area, on the virtual screen.
  EXPECT_GE(picture.width(), 320);
  EXPECT_GE(picture.height(), 240);
  EXPECT_LE(picture.width(), 1280);
  EXPECT_LE(picture.height(), 1024);
  // The grid fills the window: the editor in cell A1, a blank button in
  // the layout's button colour in cell B2.
  EXPECT_EQ(picture.at(picture.width() / 8, picture.height() / 6), ColorToRGB(clWindow));
  EXPECT_EQ(picture.at(picture.width() * 3 / 8, picture.height() / 2), ColorToRGB(clBtnFace));
  EXPECT_EQ(picture.at(picture.width() * 7 / 8, picture.height() * 5 / 6), ColorToRGB(clBtnFace));
}

TEST(Qw5, RefusesToStartWithoutADisplay)
{
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  EXPECT_EQ(run({program}, environment({"DISPLAY", "WAYLAND_DISPLAY"}, {})), 1);
}
