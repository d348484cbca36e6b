#include "platform/vcl/Canvas.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program with an argument vector and the given environment; returns
// its exit status, or -1 when it could not be started.
int run(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

// This process's environment without the variables named, plus extra ones.
std::vector<std::string> environment(const std::vector<std::string>& drop,
                                     const std::vector<std::string>& add)
{
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const std::string& d : drop)
      dropped = dropped || d == name;
    if (!dropped)
      out.push_back(entry);
  }
  out.insert(out.end(), add.begin(), add.end());
  return out;
}

}  // namespace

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
