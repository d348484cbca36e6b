/*
 * Checks where a TKqIniFile puts its file, when a changed Filename takes effect and which
 * permission bits the file gets. Each test makes a temporary program folder, names the file, calls
 * Loaded to bind it and then reads or writes through a TIntIniFileItem attached to the component.
 * Saved results are judged from the bytes or mode on disk, loaded ones from the item's Default.
 */
#include "controls/KqIniFile.h"

#include "SettingsFolder.h"
#include "controls/IntIniFileItem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;
using lumivox::test::CurrentDir;
using lumivox::test::ProgramFolder;
using lumivox::test::TempDir;

namespace {

// Gives 0 when stat fails, so a file that was never created fails the comparison with 0600 or 0644
// instead of passing unnoticed. The mask drops the file type and keeps the permission, set-id and
// sticky bits.
unsigned modeOf(const fs::path& path)
{
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return 0;
  return st.st_mode & 07777;
}

} // namespace

TEST(TKqIniFile, TheFileLiesInTheProgramFolderWhateverPathSays)
{
  struct Case {
    const char* what;
    AnsiString path;
  } cases[] = {
      {"nothing assigned", ""},
      {"the current folder", "."},
      {"a Windows folder", "c:\\Lumivox\\"},
      {"an absolute folder", "/etc"},
      {"the parent folder", ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder program;
    TempDir elsewhere;
    // The process stands in an empty folder apart from the program folder, so a file written
    // relative to the current folder would turn up there and fail the is_empty check below.
    CurrentDir cwd(elsewhere.path());
    TComponent form(nullptr);
    auto* ini = new TKqIniFile(&form);
    ini->Filename = "Qw5.ini";
    ini->Loaded();
    ini->SetPath(c.path);
    EXPECT_EQ(ini->Path(), program.dir().path().string() + "/");

    auto* item = new TIntIniFileItem(&form);
    item->IniFile = ini;
    item->IniGroup = "General";
    item->IniName = "DwellTime";
    item->Default = 900;
    item->Save();
    EXPECT_EQ(program.dir().read("Qw5.ini"), "[General]\r\nDwellTime=900\r\n");
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  }
}

TEST(TKqIniFile, ANewFilenameTakesEffectWhenTheFileIsOpenedAgain)
{
  ProgramFolder program;
  program.dir().write("Qw5.ini", "[General]\r\nDwellTime=1200\r\n");
  program.dir().write("MailStats.ini", "[General]\r\nDwellTime=3000\r\n");
  TComponent form(nullptr);
  auto* ini = new TKqIniFile(&form);
  ini->Filename = "Qw5.ini";
  ini->Loaded();
  auto* item = new TIntIniFileItem(&form);
  item->IniFile = ini;
  item->IniGroup = "General";
  item->IniName = "DwellTime";

  // The new name alone changes nothing: the first Load still reads 1200 from Qw5.ini, and 3000
  // arrives only after the second Loaded.
  ini->Filename = "MailStats.ini";
  item->Load();
  EXPECT_EQ(item->Default, 1200) << "the file stays bound until it is opened again";
  ini->Loaded();
  item->Load();
  EXPECT_EQ(item->Default, 3000);
}

TEST(TKqIniFile, AFileForPasswordsIsCreatedReadableByTheOwnerOnly)
{
  struct Case {
    const char* what;
    bool ownerOnly;
    bool setBeforeBinding;
    unsigned expected;
  } cases[] = {
      {"set before the file is bound", true, true, 0600},
      {"set after the file is bound", true, false, 0600},
      {"an ordinary settings file", false, false, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder program;
    // The mode of a new file depends on the umask, so it is fixed here: 0666 under 022 leaves
    // 0644. The old mask is put back before the check, so later cases and tests are not affected.
    mode_t oldMask = ::umask(022);
    TComponent form(nullptr);
    auto* ini = new TKqIniFile(&form);
    ini->Filename = "Qw5.ini";
    if (c.setBeforeBinding)
      ini->SetOwnerOnly(c.ownerOnly);
    ini->Loaded();
    if (!c.setBeforeBinding)
      ini->SetOwnerOnly(c.ownerOnly);
    auto* item = new TIntIniFileItem(&form);
    item->IniFile = ini;
    item->IniGroup = "Mail";
    item->IniName = "SMTPserverport";
    item->Default = 25;
    item->Save();
    ::umask(oldMask);
    EXPECT_EQ(modeOf(program.dir() / "Qw5.ini"), c.expected);
  }
}

TEST(TKqIniFile, AnOwnerOnlyFileStaysSoWhenItIsRewritten)
{
  ProgramFolder program;
  TComponent form(nullptr);
  auto* ini = new TKqIniFile(&form);
  ini->Filename = "Qw5.ini";
  ini->SetOwnerOnly(true);
  ini->Loaded();
  auto* item = new TIntIniFileItem(&form);
  item->IniFile = ini;
  item->IniGroup = "Mail";
  item->IniName = "SMTPserverport";
  // This first Save creates the file and the second one rewrites it, so the mode is checked after
  // both ways of writing.
  item->Save();
  item->SetValue(587);
  item->Save();
  EXPECT_EQ(modeOf(program.dir() / "Qw5.ini"), 0600u);
  EXPECT_EQ(program.dir().read("Qw5.ini"), "[Mail]\r\nSMTPserverport=587\r\n");
}
