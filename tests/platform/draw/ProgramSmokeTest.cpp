#include "RunProgram.h"
#include "TempDir.h"
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <string>

using lumivox::test::environment;
using lumivox::test::run;
using lumivox::test::Started;

namespace {

std::string programPath(const std::string& name)
{
  return std::string(LUMIVOX_BINARY_DIR) +
         (name == "Qw5" ? "/src/qw5/Qw5" : "/src/tessaplan/Tessaplan");
}

// A display number no X server answers on.
std::string deadDisplay()
{
  for (int n = 611;; ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
}

// An X server of the test's own, on the number it picks itself; empty name
// when it did not come up.
class VirtualDisplay {
public:
  VirtualDisplay()
  {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    m_server = std::make_unique<Started>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp"},
        environment());
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (!number.empty())
      m_name = ":" + number;
  }
  const std::string& name() const { return m_name; }

private:
  std::unique_ptr<Started> m_server;
  std::string m_name;
};

// What xdotool prints, or empty when it fails.
std::string xdotool(const std::string& display, std::vector<std::string> args)
{
  args.insert(args.begin(), "xdotool");
  std::string out;
  if (run(args, environment({"DISPLAY"}, {"DISPLAY=" + display}), &out) != 0)
    return {};
  return out;
}

// The main window's place and size on the screen, once it is there.
bool windowGeometry(const std::string& display, int& x, int& y, int& w, int& h)
{
  const std::string out =
      xdotool(display, {"search", "--classname", "Qw5", "getwindowgeometry", "%1"});
  const std::size_t at = out.find("Position: ");
  const std::size_t size = out.find("Geometry: ");
  return at != std::string::npos && size != std::string::npos &&
         std::sscanf(out.c_str() + at, "Position: %d,%d", &x, &y) == 2 &&
         std::sscanf(out.c_str() + size, "Geometry: %dx%d", &w, &h) == 2;
}

} // namespace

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
  dir.write("prog/Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=blank.qwl\r\n["
                            "Voice]\r\nOutputDevice=1\r\n");
  const std::string shot = (dir / "screen.png").string();
  const std::string program = std::string(LUMIVOX_BINARY_DIR) + "/src/qw5/Qw5";
  int status = run(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "-C", (dir / "work").string(),
       program},
      environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "LUMIVOX_PROGRAM_DIR",
                   "XDG_RUNTIME_DIR"},
                  {"LUMIVOX_SCREENSHOT=" + shot, "LUMIVOX_PROGRAM_DIR=" + (dir / "prog").string(),
                   "XDG_RUNTIME_DIR=" + (dir / "rt").string(),
                   // A machine without a sound card would show its box first.
                   "SDL_AUDIODRIVER=dummy"}));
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

TEST(ProgramStart, ADisplayThatDoesNotAnswerIsRefusedUnlessSomeoneAskedForAWindowNobodySees)
{
  const std::string display = deadDisplay();
  for (const std::string program : {"Qw5", "Tessaplan"}) {
    SCOPED_TRACE(program);
    lumivox::test::TempDir dir;
    std::filesystem::create_directories(dir / "rt");
    std::filesystem::permissions(dir / "rt", std::filesystem::perms::owner_all);
    const std::string errors = (dir / "errors.txt").string();
    const std::vector<std::string> base{"SDL_AUDIODRIVER=dummy", "DISPLAY=" + display,
                                        "XDG_RUNTIME_DIR=" + (dir / "rt").string(),
                                        "LUMIVOX_PROGRAM_DIR=" + dir.path().string()};
    const std::vector<std::string> drop{"SDL_VIDEODRIVER",     "DISPLAY",
                                        "WAYLAND_DISPLAY",     "LUMIVOX_SCREENSHOT",
                                        "LUMIVOX_PROGRAM_DIR", "XDG_RUNTIME_DIR"};

    // SDL falls back on a driver that draws into memory: no window anyone sees.
    Started refused({"env", "-C", dir.path().string(), programPath(program)},
                    environment(drop, base), errors);
    EXPECT_EQ(refused.waitExit(10'000), 1);
    EXPECT_NE(dir.read("errors.txt").find("cannot show its window"), std::string::npos)
        << dir.read("errors.txt");

    // Asked for by name, that driver is what the caller wants; the program
    // runs until it is told to end.
    std::vector<std::string> asked = base;
    asked.push_back("SDL_VIDEODRIVER=dummy");
    Started running({"env", "-C", dir.path().string(), programPath(program)},
                    environment(drop, asked), errors);
    EXPECT_EQ(running.waitExit(1'500), -1) << "it ran";
    kill(running.pid(), SIGTERM);
    EXPECT_EQ(running.waitExit(5'000), 0);
  }
}

TEST(Qw5, SigtermWhileTheExitQuestionIsOpenEndsTheProgramAsTheExitButtonDoes)
{
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual display";
  lumivox::test::TempDir dir;
  for (const char* folder : {"prog", "work/english", "rt"})
    std::filesystem::create_directories(dir / folder);
  std::filesystem::permissions(dir / "rt", std::filesystem::perms::owner_all);
  // One state: the editor, and an exit button in the bottom right cell.
  dir.write("work/exit.qwl",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<LumiLayout title=\"Exit\"><FILEFORMATVERSION>11</FILEFORMATVERSION>"
            "<STARTSTATE>0</STARTSTATE><PREDICTOR>ptNORMAL</PREDICTOR><MODE>mNORMAL</MODE>"
            "<LANGUAGE>English</LANGUAGE><LAYOUTS total=\"1\"><LAYOUT id=\"0\">wsEDITOR</LAYOUT>"
            "</LAYOUTS><STATES total=\"1\"><STATE id=\"0\"><Title>Exit</Title><ColorScheme>"
            "<Fontcolor>0</Fontcolor><Buttoncolor>-2147483633</Buttoncolor>"
            "<Highlightcolor>-2147483628</Highlightcolor><Barcolor>16777215</Barcolor>"
            "<Bordercolor>0</Bordercolor></ColorScheme><BorderWidth>0</BorderWidth>"
            "<DwellFactor>100</DwellFactor><BUTTONS total=\"1\"><BUTTON id=\"11\">"
            "<Properties>14</Properties><Buttontype>bEVENT</Buttontype><idx>11</idx>"
            "<Caption>Exit</Caption><NextState>-1</NextState>"
            "<NextStateOnEventFail>-1</NextStateOnEventFail><Parameter></Parameter>"
            "<Intparameter>0</Intparameter><Accent>jaBALL</Accent><Event>eEXIT</Event>"
            "<AddressList>alNONE</AddressList><CaptionGenerator>cgNONE</CaptionGenerator>"
            "<ColorScheme><Fontcolor>0</Fontcolor><Buttoncolor>0</Buttoncolor>"
            "<Highlightcolor>0</Highlightcolor><Barcolor>0</Barcolor><Bordercolor>0</Bordercolor>"
            "</ColorScheme><OverrideStateColors>0</OverrideStateColors>"
            "<DwellFactor>100</DwellFactor></BUTTON></BUTTONS></STATE></STATES></LumiLayout>\n");
  dir.write("prog/Qw5.ini",
            "[General]\r\nAskForStat=0\r\nSaveUserLanguage=1\r\n"
            "LumivoxLeft=0\r\nLumivoxTop=0\r\nLumivoxWidth=800\r\n"
            "LumivoxHeight=600\r\nControlType=0\r\n[Path]\r\nDefaultLayout=exit.qwl\r\n"
            "[Voice]\r\nOutputDevice=1\r\n");
  Started qw5({"env", "-C", (dir / "work").string(), programPath("Qw5")},
              environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "LUMIVOX_PROGRAM_DIR",
                           "XDG_RUNTIME_DIR", "LUMIVOX_SCREENSHOT"},
                          {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
                           "LUMIVOX_PROGRAM_DIR=" + (dir / "prog").string(),
                           "XDG_RUNTIME_DIR=" + (dir / "rt").string()}),
              (dir / "errors.txt").string());
  int x = 0, y = 0, w = 0, h = 0;
  for (int tries = 0; tries < 200 && !windowGeometry(display.name(), x, y, w, h); ++tries)
    usleep(50'000);
  ASSERT_GT(w, 0) << "the main window never came";
  ASSERT_LT(w, 1280);
  // The user writes a word the dictionary does not know, then presses Exit;
  // the question comes up, larger than the main window.
  usleep(500'000);
  xdotool(display.name(),
          {"mousemove", std::to_string(x + w / 8), std::to_string(y + h / 6), "click", "1"});
  xdotool(display.name(), {"type", "--delay", "20", "quuxfrob zorpwig "});
  usleep(300'000);
  // On a loaded machine the first click may come before the grid takes
  // presses: clicked again until the question is up.
  const int ExitX = x + w * 7 / 8;
  const int ExitY = y + h * 5 / 6;
  for (int clicks = 0; clicks < 5 && w != 1280; ++clicks) {
    xdotool(display.name(),
            {"mousemove", std::to_string(ExitX), std::to_string(ExitY), "click", "1"});
    for (int tries = 0; tries < 40 && !(windowGeometry(display.name(), x, y, w, h) && w == 1280);
         ++tries)
      usleep(50'000);
  }
  ASSERT_EQ(w, 1280) << "the exit question did not take the whole screen";
  ASSERT_EQ(h, 1024);
  EXPECT_EQ(dir.read("work/data6.kq").find("quuxfrob"), std::string::npos);

  kill(qw5.pid(), SIGTERM);
  EXPECT_EQ(qw5.waitExit(5'000), 0) << dir.read("errors.txt");
  EXPECT_NE(dir.read("work/data6.kq").find("quuxfrob"), std::string::npos)
      << "what the user taught is saved";
}
