// The programs as a user gets them from `make install`: installed into a
// prefix of the test's own, started through the launcher with a fresh home.
#include "Qw5E2e.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace lumivox::e2e;

namespace {

// Runs a shell command line of the test's own making; its exit code.
int run(const std::string& Command)
{
  // std::system returns a wait status, not an exit code: an exit with 2 has to be unpacked first.
  // -1 matches none of the codes the tests expect.
  const int Status = std::system(Command.c_str());
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// Inside single quotes the shell takes every character literally, so blanks in a path do no harm;
// the path itself must not contain a single quote.
std::string shellQuoted(const fs::path& P)
{
  return "'" + P.string() + "'";
}

// Every file and folder below Root, as paths relative to it.
std::set<std::string> tree(const fs::path& Root)
{
  std::set<std::string> All;
  // With an error code in place of exceptions, a folder that does not exist gives an empty set,
  // and the walk stops at the first error.
  std::error_code Ec;
  for (auto It = fs::recursive_directory_iterator(Root, Ec); !Ec && It != fs::end(It);
       It.increment(Ec))
    All.insert(fs::relative(It->path(), Root).string());
  return All;
}

// The install of the build, once per test process.
const fs::path& installed()
{
  // The initializer of a static local runs on the first call only; later tests get the same
  // prefix.
  static const fs::path Prefix = [] {
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char Pattern[] = "/tmp/lumivox-install-XXXXXX";
    const fs::path P = ::mkdtemp(Pattern);
    const std::string Log = (P / "install.log").string();
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The log lies
    // beside usr, so it never shows up in a listing of the prefix.
    EXPECT_EQ(run("cmake --install " + shellQuoted(LUMIVOX_BINARY_DIR) + " --prefix " +
                  shellQuoted(P / "usr") + " >" + shellQuoted(Log) + " 2>&1"),
              0);
    // atexit takes a plain function, so the lambda cannot capture and needs a static. Keep is
    // constructed before the handler is registered and is therefore destroyed after the handler
    // has run.
    static const std::string Keep = P.string();
    std::atexit([] {
      std::error_code Ec;
      fs::remove_all(Keep, Ec);
    });
    return P / "usr";
  }();
  return Prefix;
}

// Passed as Unset, so that values from the tester's own environment cannot redirect the launcher
// away from the paths checked below.
const std::vector<std::string> OwnFolders = {"LUMIVOX_PROGRAM_DIR", "LUMIVOX_WORK_DIR",
                                             "LUMIVOX_PROGRAM_FILE", "LUMIVOX_DATA_SOURCES",
                                             "XDG_DATA_HOME"};

} // namespace

TEST(Installed, TheLauncherShowsTheGridAndWritesOnlyInTheUsersDataFolder)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  const fs::path& Prefix = installed();
  ASSERT_TRUE(fs::exists(Prefix / "bin/lumivox"));
  E2eSession S;
  const fs::path Home = S.data().parent_path() / "home";
  const fs::path StartedIn = S.data().parent_path() / "elsewhere";
  fs::create_directories(Home);
  fs::create_directories(StartedIn);
  // Taken before the launch and compared at the end; it holds names, so added and removed entries
  // show up.
  const std::set<std::string> Before = tree(Prefix);

  S.startCommand({(Prefix / "bin/lumivox").string()}, StartedIn, {{"HOME", Home.string()}},
                 OwnFolders);
  const std::optional<Rect> W = S.waitMainWindow();
  ASSERT_TRUE(W) << S.programOutput();
  ASSERT_TRUE(S.waitStill(*W, 10s));
  // The shipped English layout's grid: a caption in every button of it.
  const Screen Shot = S.grab();
  // Column 0 is not checked. The inset of 20 keeps the buttons' edges out of the count: a cell of
  // 320 x 341 is examined as 280 x 301.
  for (int Row = 0; Row < 3; ++Row)
    for (int Column = 1; Column < 4; ++Column) {
      SCOPED_TRACE("cell " + std::to_string(Column) + "," + std::to_string(Row));
      EXPECT_GT(darkPixels(Shot, gridCell(*W, Column, Row).inset(20)), 20) << S.shot("grid");
    }
  ASSERT_EQ(::kill(S.pid(), SIGTERM), 0);
  const std::optional<int> Code = S.waitExit(10s);
  ASSERT_TRUE(Code.has_value());
  // 0 shows that the program handled SIGTERM and closed down in order; killed by the signal it
  // would give 143.
  EXPECT_EQ(*Code, 0) << S.programOutput();

  const fs::path Data = Home / ".local/share/lumivox";
  EXPECT_TRUE(fs::exists(Data / "layouts"));
  EXPECT_TRUE(fs::exists(Data / "english"));
  // Exactly mode 0600: readable and writable by the owner, nothing for anyone else.
  EXPECT_EQ(fs::status(Data / "Qw5.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The listing includes folders, so the two parents of the data folder have to be allowed by
  // name.
  for (const std::string& P : tree(Home))
    EXPECT_TRUE(P == ".local" || P == ".local/share" || P.rfind(".local/share/lumivox", 0) == 0)
        << "written outside the data folder: " << P;
  EXPECT_TRUE(tree(StartedIn).empty()) << "written where it was started";
  EXPECT_EQ(tree(Prefix), Before) << "written into the installed files";
}

TEST(Installed, AFileTheUserHasIsNeverWrittenOver)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  const fs::path& Prefix = installed();
  // The process id keeps test runs at the same time apart, and remove_all clears what an earlier
  // run with the same id may have left.
  const fs::path Home = fs::path(testing::TempDir()) / ("lumivox-home-" + std::to_string(getpid()));
  fs::remove_all(Home);
  const fs::path Data = Home / ".local/share/lumivox";
  fs::create_directories(Data / "layouts");
  {
    std::FILE* F = std::fopen((Data / "layouts/English.qwl").c_str(), "w");
    ASSERT_NE(F, nullptr);
    std::fputs("mine", F);
    std::fclose(F);
  }
  // The launcher prepares the folder and hands over; --version ends at once,
  // and without any option the folder is made: so run it with a program
  // that ends at once.
  const std::string Env =
      "env -u LUMIVOX_PROGRAM_DIR -u LUMIVOX_WORK_DIR -u XDG_DATA_HOME HOME=" + shellQuoted(Home) +
      " LUMIVOX_PROGRAM_FILE=/bin/true ";
  EXPECT_EQ(run(Env + shellQuoted(Prefix / "bin/lumivox")), 0);
  std::FILE* F = std::fopen((Data / "layouts/English.qwl").c_str(), "r");
  ASSERT_NE(F, nullptr);
  // Zeroed so that an emptied file, from which fgets stores nothing, compares as "" and fails the
  // check.
  char Text[16] = {};
  std::fgets(Text, sizeof Text, F);
  std::fclose(F);
  EXPECT_STREQ(Text, "mine");
  EXPECT_TRUE(fs::exists(Data / "Qw5.ini")); // what the user lacked is filled in
  fs::remove_all(Home);
}

TEST(Installed, HelpAndVersionAnswerBeforeAnyWindowAndAWrongOptionIsAnError)
{
  const fs::path& Prefix = installed();
  struct Case {
    const char* launcher;
    const char* args;
    int code;
    const char* says;
  };
  // Each text is searched for as a part of the output, so the version texts stop before the number
  // and need no change with a release.
  const Case Cases[] = {
      {"lumivox", "--help", 0, "Usage: Qw5 [--help] [--version]"},
      {"lumivox", "--version", 0, "Qw5 (Lumivox) "},
      {"tessaplan", "--help", 0, "Usage: Tessaplan [--help] [--version]"},
      {"tessaplan", "--version", 0, "Tessaplan (Lumivox) "},
      {"lumivox", "--frobnicate", 2, "Qw5: unknown option '--frobnicate'\nUsage: Qw5"},
      {"tessaplan", "layout.qwl", 2, "Tessaplan: unexpected argument 'layout.qwl'"},
  };
  const fs::path Out = fs::path(testing::TempDir()) / ("lumivox-cli-" + std::to_string(getpid()));
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.launcher) + " " + C.args);
    // No display at all: the answer comes before any window is asked for.
    EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuoted(Prefix / "bin" / C.launcher) +
                  " " + C.args + " >" + shellQuoted(Out) + " 2>&1"),
              C.code);
    std::FILE* F = std::fopen(Out.c_str(), "r");
    ASSERT_NE(F, nullptr);
    std::string Text;
    char Buffer[512];
    // fgets returns at most 511 characters at a time; appending the pieces restores longer lines.
    while (std::fgets(Buffer, sizeof Buffer, F))
      Text += Buffer;
    std::fclose(F);
    EXPECT_NE(Text.find(C.says), std::string::npos) << Text;
  }
  fs::remove(Out);
}

TEST(Installed, TheDesktopEntriesAreValidAndTheManPagesRender)
{
  const fs::path& Prefix = installed();
  for (const char* Entry : {"lumivox.desktop", "tessaplan.desktop"}) {
    SCOPED_TRACE(Entry);
    // A missing desktop-file-validate also fails here, as the shell then exits with 127.
    EXPECT_EQ(run("desktop-file-validate " + shellQuoted(Prefix / "share/applications" / Entry)),
              0);
  }
  for (const char* Icon : {"lumivox.svg", "tessaplan.svg"})
    EXPECT_TRUE(fs::exists(Prefix / "share/icons/hicolor/scalable/apps" / Icon)) << Icon;
  for (const char* Page : {"lumivox.1", "tessaplan.1"}) {
    SCOPED_TRACE(Page);
    // The order of the redirections matters: stderr goes into the pipe first, then stdout is
    // discarded, so grep sees only warnings. Any non-empty line turns into exit code 1. MANWIDTH
    // fixes the line width, so the result does not depend on the terminal.
    EXPECT_EQ(run("MANWIDTH=80 man -l " + shellQuoted(Prefix / "share/man/man1" / Page) +
                  " 2>&1 >/dev/null | grep -q . && exit 1 || exit 0"),
              0)
        << "man reported problems";
    // A page could be free of warnings and still come out empty, so the rendered text is checked
    // for a heading; the pipe's exit code is grep's.
    EXPECT_EQ(run("MANWIDTH=80 man -l " + shellQuoted(Prefix / "share/man/man1" / Page) +
                  " | grep -q SYNOPSIS"),
              0);
  }
}
