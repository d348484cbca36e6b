/*
 * Checks the file helpers against real folders: mapping Windows paths, finding names in other
 * letter case, replacing files whole, converting line ends, and clearing or rotating old files.
 * The writing tests look at the bytes, the permission bits and what is left in the folder, since a
 * failed write must leave the old file and no temporary. Permissions set by chmod are put back
 * where later steps need access.
 */
#include "platform/os/Files.h"

#include "TempDir.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumivox;
using lumivox::test::TempDir;

// The drive and its root are dropped and backslashes become slashes, so a file in the root of C:
// ends up relative to the current folder.
TEST(Files, WindowsPathsMapOneWay)
{
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"c:\\kqlog.txt", "kqlog.txt"},
      {"C:\\kqcomplog.txt", "kqcomplog.txt"},
      {"locale\\Danish.txt", "locale/Danish.txt"},
      {".\\AppInfo.ini", "./AppInfo.ini"},
      {"mail\\inbox\\3.kqm", "mail/inbox/3.kqm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(mapPath(c.in), c.out);
  }
}

TEST(Files, AMissingExactNameFallsBackToACaseInsensitiveMatch)
{
  TempDir dir;
  dir.write("English/Data2.KQ", "x");
  // Folder and file name both differ in case, so each part of the path has to be matched, and the
  // result carries the spelling found on disk.
  auto found = findExisting(dir / "english/data2.kq");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, dir / "English/Data2.KQ");
  EXPECT_FALSE(findExisting(dir / "english/data3.kq").has_value());
}

TEST(Files, AnAtomicWriteReplacesTheWholeFile)
{
  TempDir dir;
  auto target = dir.write("data6.kq", "old");
  writeFileAtomic(target, "new contents");
  EXPECT_EQ(dir.read("data6.kq"), "new contents");
}

TEST(Files, AFailedAtomicWriteLeavesTheOldFile)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  auto target = dir.write("layout.qwl", "old");
  // Write permission is taken from the folder, not from the file: the replacement needs to create
  // a new entry there.
  chmod(dir.path().c_str(), 0500);
  EXPECT_THROW(writeFileAtomic(target, "new"), EInOutError);
  // Without write permission on the folder its contents could not be deleted afterwards.
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(dir.read("layout.qwl"), "old");
}

TEST(Files, AFailedRenameLeavesTheOldFileAndNoTemporary)
{
  TempDir dir;
  dir.write("target/keep", "x"); // a non-empty folder cannot be renamed over
  EXPECT_THROW(writeFileAtomic(dir / "target", "new"), EInOutError);
  EXPECT_EQ(dir.read("target/keep"), "x");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  // The one entry is the folder "target" itself; a second would be a temporary left behind.
  EXPECT_EQ(entries, 1);
}

TEST(Files, SecretsAreWrittenOwnerOnly)
{
  TempDir dir;
  writeFileAtomic(dir / "Qw5.ini", "[Mail]\r\n", true);
  struct stat st {};
  ASSERT_EQ(stat((dir / "Qw5.ini").c_str(), &st), 0);
  // The mask removes the file type bits, which st_mode holds as well.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, AnAtomicWriteKeepsThePermissionsOfTheFileItReplaces)
{
  TempDir dir;
  struct {
    const char* what;
    unsigned before;
    bool ownerOnly;
    unsigned after;
  } cases[] = {
      {"a private file stays private", 0600, false, 0600},
      {"a group-readable file stays so", 0640, false, 0640},
      {"a read-only file stays read-only", 0444, false, 0444},
      {"a secret is made owner-only", 0644, true, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto target = dir.write("user.dict", "old");
    chmod(target.c_str(), c.before);
    // A file with mode 0444 can still be replaced, because a rename asks for rights on the folder
    // and not on the old file.
    writeFileAtomic(target, "new", c.ownerOnly);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.after);
    EXPECT_EQ(dir.read("user.dict"), "new");
    // The next round writes the same file again, which the 0444 case would otherwise prevent.
    chmod(target.c_str(), 0600);
  }
}

TEST(Files, LineEndsConvertBothWays)
{
  // An existing CR LF is not doubled, and a lone CR counts as a line end in both directions.
  EXPECT_EQ(toCrLf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(toLf("a\r\nb\rc\n"), "a\nb\nc\n");
}

TEST(Files, SplitLinesTakesOffEitherLineEndAndKeepsEmptyLines)
{
  using Lines = std::vector<std::string>;
  EXPECT_EQ(splitLines("a\r\n\r\nb\nc"), (Lines{"a", "", "b", "c"}));
  EXPECT_EQ(splitLines("a\n"), Lines{"a"}); // no empty line after the last end
  EXPECT_EQ(splitLines(""), Lines{});
}

TEST(Files, ReadingAFolderOrAMissingFileFailsQuietly)
{
  TempDir dir;
  std::filesystem::create_directory(dir / "data2.kq");
  // Filled beforehand to show that a failed read leaves the caller's string alone.
  std::string bytes = "kept";
  EXPECT_FALSE(readFile(dir / "data2.kq", bytes));
  EXPECT_FALSE(readFile(dir / "missing", bytes));
  EXPECT_EQ(bytes, "kept");
}

TEST(Files, StaleTemporariesOfAKilledWriteGoAndNothingElse)
{
  TempDir dir;
  namespace fs = std::filesystem;
  // Old enough to count as abandoned. Files that keep their present time are taken to belong to a
  // running write.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  struct Case {
    const char* name;
    bool old;
    bool goes;
  };
  // To be removed, a name needs a leading dot and .tmp followed by digits up to its end, so
  // "tmp12x" and a bare ".tmp" both stay.
  const Case cases[] = {
      {"english/.data6.kq.tmp3141592653", true, true},
      {".Qw5.ini.tmp1", true, true},
      {"a/b/c/.deep.txt.tmp7", true, true},  // three levels down
      {"a/b/c/d/.deeper.tmp7", true, false}, // further than that
      {".Qw5.ini.tmp42", false, false},      // a write still in progress
      {"data6.kq.tmp123", true, false},      // not of our naming
      {".data6.kq.tmp12x", true, false},
      {".notes.tmp", true, false},
      {"english/data6.kq", true, false},
  };
  for (const Case& c : cases) {
    auto p = dir.write(c.name, "x");
    if (c.old)
      fs::last_write_time(p, old);
  }
  // Three is the number of rows marked as going; a new row of that kind changes it.
  EXPECT_EQ(removeStaleTemporaries(dir.path()), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(dir / c.name), !c.goes);
  }
}

TEST(Files, AnAppendedFilePastItsLimitBecomesThePreviousOne)
{
  TempDir dir;
  struct Case {
    const char* what;
    std::size_t size;
    bool previousThere;
    // Holds the move back while a previous file is still there, so the current file may grow past
    // its limit until that one has been taken.
    bool keepPrevious;
    bool moves;
  };
  // The limit itself is still allowed: 100 bytes stay and 101 move.
  const Case cases[] = {
      {"under the limit", 100, false, false, false},
      {"past it", 101, false, false, true},
      {"past it, an older previous replaced", 101, true, false, true},
      {"past it, the previous not yet taken", 101, true, true, false},
      {"past it, nothing waiting", 101, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir.write("log.txt", std::string(c.size, 'n'));
    // The rounds share one folder, so a previous file left by the round before has to go first.
    std::filesystem::remove(previousOf(file));
    if (c.previousThere)
      dir.write("log.txt.1", "old");
    EXPECT_EQ(rotateIfLarger(file, 100, c.keepPrevious), c.moves);
    EXPECT_EQ(std::filesystem::exists(file), !c.moves);
    // For a file that is not there, read gives an empty string, as the first row expects.
    EXPECT_EQ(dir.read("log.txt.1"),
              c.moves ? std::string(c.size, 'n') : (c.previousThere ? "old" : ""));
  }
  // A missing file is no error, even with a limit of zero.
  EXPECT_FALSE(rotateIfLarger(dir / "none.txt", 0));
}
