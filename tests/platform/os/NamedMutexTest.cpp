/*
 * Tests a mutex known by name across processes, and the runtime folder in which its lock files
 * lie. RuntimeDirScope gives a test an empty folder through the environment, so no lock of the
 * real user is touched. Holder forks a child that competes for a name, and pipes keep parent and
 * child in step. RuntimeDirScope has to come first in a test, since the child inherits the
 * environment at the fork.
 */
#include "platform/os/NamedMutex.h"

#include "TempDir.h"
#include "platform/os/RuntimeDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

using lumivox::NamedMutex;
using lumivox::test::TempDir;

namespace {

// Points XDG_RUNTIME_DIR at a fresh folder for the test and restores it after.
class RuntimeDirScope {
public:
  RuntimeDirScope()
  {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
      m_old = old;
    setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
  }
  // The variable is restored before the members are destroyed, so it never names a folder already
  // removed.
  ~RuntimeDirScope()
  {
    if (m_old)
      setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  const TempDir& dir() const { return m_dir; }

private:
  TempDir m_dir;
  // No value means the variable was not set at all, which is different from being set to an empty
  // string.
  std::optional<std::string> m_old;
};

// A child process that takes a mutex, says so, and holds it until told to end.
class Holder {
public:
  explicit Holder(const std::string& name)
  {
    // The child reports one byte through up. Nothing is ever written to down; closing it is the
    // signal to end.
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0)
      throw std::runtime_error("pipe");
    m_pid = fork();
    if (m_pid == 0) {
      close(up[0]);
      // If the child kept its own copy of this write end, its read below would never see the
      // parent close the pipe.
      close(down[1]);
      NamedMutex m;
      char r = m.tryCreate(name) == NamedMutex::Result::held ? 'h' : 'x';
      (void)!write(up[1], &r, 1);
      char c;
      (void)!read(down[0], &c, 1); // returns when the parent closes its end
      // Leaves without running destructors, so the lock goes because the process ends, not because
      // the mutex is released.
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    m_tell = down[1];
    // Stays 0 if the child dies before it answers, and then counts as not held.
    char r = 0;
    (void)!read(up[0], &r, 1);
    close(up[0]);
    m_held = r == 'h';
  }
  ~Holder() { end(); }
  bool held() const { return m_held; }
  // May be called early and again by the destructor; the reset pid makes the second call do
  // nothing.
  void end()
  {
    if (m_pid <= 0)
      return;
    close(m_tell);
    int status = 0;
    // Waiting here makes sure the process is gone, and its lock with it, once end() returns.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

private:
  pid_t m_pid = -1;
  int m_tell = -1;
  bool m_held = false;
};

} // namespace

TEST(NamedMutex, ASecondProcessFindsTheNameTakenUntilTheHolderEnds)
{
  RuntimeDirScope runtime;
  Holder first("LUMIVOX_MAIN");
  ASSERT_TRUE(first.held());
  EXPECT_TRUE(std::filesystem::exists(runtime.dir() / "LUMIVOX_MAIN.lock"));

  NamedMutex second;
  EXPECT_EQ(second.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::alreadyExists);
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(NamedMutex::probe("LUMIVOX_MAIN"));

  first.end(); // the process is gone, so is its lock
  EXPECT_FALSE(NamedMutex::probe("LUMIVOX_MAIN"));
  // An object whose first attempt found the name taken can be used again for another.
  EXPECT_EQ(second.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::held);
  EXPECT_TRUE(second.held());
}

TEST(NamedMutex, ReleasingFreesTheNameAndOtherNamesAreApart)
{
  RuntimeDirScope runtime;
  NamedMutex main;
  ASSERT_EQ(main.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::held);
  EXPECT_FALSE(NamedMutex::probe("LUMIVOX_CONFIG"));
  {
    Holder other("LUMIVOX_MAIN");
    EXPECT_FALSE(other.held());
  }
  main.release();
  Holder again("LUMIVOX_MAIN");
  EXPECT_TRUE(again.held());
}

TEST(NamedMutex, ProbingAFreeNameLeavesNothingBehind)
{
  RuntimeDirScope runtime;
  EXPECT_FALSE(NamedMutex::probe("LUMIVOX_CONFIG"));
  // Asking must not create the lock file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(runtime.dir() / "LUMIVOX_CONFIG.lock"));
  Holder config("LUMIVOX_CONFIG");
  EXPECT_TRUE(NamedMutex::probe("LUMIVOX_CONFIG"));
  EXPECT_TRUE(NamedMutex::probe("LUMIVOX_CONFIG")); // a probe takes nothing away
}

TEST(NamedMutex, ANameThatIsNoFileNameFails)
{
  RuntimeDirScope runtime;
  // The name becomes a file name with ".lock" added, so an empty one or one with a path in it must
  // fail rather than lead out of the runtime folder.
  for (const char* name : {"", "../escape", "a/b", ".."}) {
    SCOPED_TRACE(name);
    NamedMutex m;
    EXPECT_EQ(m.tryCreate(name), NamedMutex::Result::failed);
    EXPECT_FALSE(m.error().empty());
    EXPECT_FALSE(NamedMutex::probe(name));
  }
}

TEST(NamedMutex, ALinkPlantedAsTheLockFileIsNotFollowed)
{
  RuntimeDirScope runtime;
  auto target = runtime.dir().write("victim", "keep");
  std::filesystem::create_symlink(target, runtime.dir() / "LUMIVOX_MAIN.lock");
  NamedMutex m;
  EXPECT_EQ(m.tryCreate("LUMIVOX_MAIN"), NamedMutex::Result::failed);
  EXPECT_EQ(runtime.dir().read("victim"), "keep");
}

TEST(RuntimeDir, TheRuntimeFolderComesFromTheEnvironment)
{
  RuntimeDirScope runtime;
  auto dir = lumivox::userRuntimeDir();
  ASSERT_TRUE(dir.has_value());
  EXPECT_EQ(*dir, runtime.dir().path());
}

TEST(RuntimeDir, TheFallbackFolderIsTheUsersAloneOrRefused)
{
  TempDir base;
  auto mode = [](const std::filesystem::path& p) {
    // lstat looks at the entry itself and not at a link's target. If it fails, the zeroed mode
    // matches none of the expected values.
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_mode & 0777;
  };

  auto fresh = lumivox::privateDir(base / "fresh");
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(mode(*fresh), 0700u);

  std::filesystem::create_directory(base / "open");
  // Set explicitly because the umask cuts the mode of a new folder, for example 0777 to 0755 with
  // a umask of 022.
  chmod((base / "open").c_str(), 0777);
  ASSERT_TRUE(lumivox::privateDir(base / "open").has_value());
  EXPECT_EQ(mode(base / "open"), 0700u); // closed to others before use

  std::filesystem::create_directory(base / "elsewhere");
  std::filesystem::create_directory_symlink(base / "elsewhere", base / "link");
  std::string why;
  EXPECT_FALSE(lumivox::privateDir(base / "link", &why).has_value());
  EXPECT_FALSE(why.empty());

  base.write("file", "x");
  EXPECT_FALSE(lumivox::privateDir(base / "file").has_value());

  if (geteuid() == 0) { // only root can hand a folder to another user
    std::filesystem::create_directory(base / "planted");
    ASSERT_EQ(chown((base / "planted").c_str(), 4242, 4242), 0);
    EXPECT_FALSE(lumivox::privateDir(base / "planted").has_value());
  }
}
