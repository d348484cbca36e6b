/*
 * Checks TIniFile against files on disk: how sections, keys and values are read, what a write does
 * to the text around it, and how failures are reported. Most tests write a known file, act through
 * one or more TIniFile objects and compare the whole file byte for byte, so an unwanted change
 * elsewhere shows as well. Objects on the same path share no state but the file, and each read has
 * to reflect what the file holds at that moment. Permissions, name lookup and refused writes are
 * checked at the file system level.
 */
#include "platform/vcl/IniFiles.h"

#include "StringItems.h"
#include "TempDir.h"
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using lumivox::test::CurrentDir;
using lumivox::test::Items;
using lumivox::test::items;
using lumivox::test::TempDir;

namespace {

unsigned modeOf(const std::filesystem::path& p)
{
  struct stat st {};
  // If the call fails, st stays zeroed and the result is 0, which none of the expected modes
  // equals.
  stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// Two tests share this text. General has 16 setting lines over its two copies, one of them a
// repeated key, so a line added here also changes the count and the index that the listing test
// expects.
const char* const kSettings = "; Lumivox settings\r\n"
                              "[General]\r\n"
                              "DwellTime = 1500 \r\n"
                              "dwelltime=900\r\n"
                              "Caption=\"  quoted  \"\r\n"
                              "Single='x'\r\n"
                              "Mixed=\"x'\r\n"
                              "Lone=\"\r\n"
                              "Hex=0x1F\r\n"
                              "HexUpper=0XfF\r\n"
                              "Dollar=$10\r\n"
                              "NotHex=0x\r\n"
                              "Word=abc\r\n"
                              "Empty=\r\n"
                              "Neg=-12\r\n"
                              "Flag=2\r\n"
                              "Off=0\r\n"
                              "\r\n"
                              "[Mail]\n" // a line end made on Linux
                              "SMTPserverport=25\n"
                              "[general]\r\n"
                              "Later=yes\r\n";

} // namespace

TEST(TIniFile, ReadsFollowTheWindowsProfileRules)
{
  TempDir dir;
  TIniFile ini(dir.write("Qw5.ini", kSettings).string());
  // Each row is read both as text and as a number. An empty value is still a value, so it gives ""
  // as text and not the default, but as a number it gives the default. One pair of matching outer
  // quotes is taken off and the blanks inside are kept; a mismatched pair or a lone quote stays as
  // it is.
  struct {
    const char* section;
    const char* key;
    const char* text; // ReadString with default "def"
    int number;       // ReadInteger with default -1
  } cases[] = {
      {"General", "DwellTime", "1500", 1500},
      {"GENERAL", "dwellTIME", "1500", 1500}, // case ignored, first key wins
      {"General", "Caption", "  quoted  ", -1},
      {"General", "Single", "x", -1},
      {"General", "Mixed", "\"x'", -1},
      {"General", "Lone", "\"", -1},
      {"General", "Hex", "0x1F", 31},
      {"General", "HexUpper", "0XfF", 255},
      {"General", "Dollar", "$10", 16},
      {"General", "NotHex", "0x", -1},
      {"General", "Word", "abc", -1},
      {"General", "Empty", "", -1},
      {"General", "Neg", "-12", -12},
      {"General", "Missing", "def", -1},
      {"Mail", "SMTPserverport", "25", 25},
      {"General", "Later", "yes", -1}, // a second copy of a section still counts
      {"Nowhere", "DwellTime", "def", -1},
      {"Lumivox settings", "x", "def", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.text);
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, -1), c.number);
  }
  // Booleans are read as numbers, and 2 counts as true. A missing key gives the default that was
  // passed in.
  EXPECT_TRUE(ini.ReadBool("General", "Flag", false));
  EXPECT_FALSE(ini.ReadBool("General", "Off", true));
  EXPECT_TRUE(ini.ReadBool("General", "Missing", true));
  EXPECT_FALSE(ini.ReadBool("General", "Word", false));
}

TEST(TIniFile, ALongValueIsCutAt2047Characters)
{
  TempDir dir;
  std::string value(3000, 'v');
  TIniFile ini(dir.write("a.ini", "[S]\r\nK=" + value + "\r\nQ=\"" + value + "\"\r\n").string());
  EXPECT_EQ(ini.ReadString("S", "K", ""), value.substr(0, 2047));
  // The quotes come off before the cut and do not count towards the limit, so both keys give the
  // same 2047 characters.
  EXPECT_EQ(ini.ReadString("S", "Q", ""), value.substr(0, 2047));
}

TEST(TIniFile, AWriteIsSeenAtOnceByAnotherObjectOnTheFile)
{
  TempDir dir;
  auto path = (dir / "Qw5.ini").string();
  TIniFile writer(path);
  TIniFile reader(path);
  // The file does not exist yet, so the default comes back. Reading now also makes sure that the
  // reader does not hold on to the missing file once the writer has created it.
  EXPECT_EQ(reader.ReadInteger("Sound", "Volume", 4), 4);
  writer.WriteInteger("Sound", "Volume", 2);
  EXPECT_EQ(reader.ReadInteger("Sound", "Volume", 4), 2);
  writer.WriteBool("Sound", "Mute", true);
  EXPECT_EQ(reader.ReadString("Sound", "Mute", ""), "1");
  writer.WriteBool("Sound", "Mute", false);
  EXPECT_EQ(reader.ReadString("Sound", "Mute", ""), "0");
  writer.WriteString("Voice", "Name", "Ole");
  // A new section is set off by an empty line, except at the start of the file, and new lines end
  // in CR LF.
  EXPECT_EQ(dir.read("Qw5.ini"), "[Sound]\r\nVolume=2\r\nMute=0\r\n\r\n[Voice]\r\nName=Ole\r\n");
}

TEST(TIniFile, AWriteChangesOnlyItsOwnLine)
{
  TempDir dir;
  // The repeated key, the line that is no setting and the empty line between the sections are
  // there to show that a write leaves its surroundings alone.
  auto path = dir.write("Qw5.ini", "; keep me\r\n[General]\r\nDwellTime = 1500\r\nDWELLTIME=900\r\n"
                                   "junk line\r\n\r\n[Mail]\r\nUser=ole\r\n");
  TIniFile ini(path.string());
  // The line keeps the spelling of the key in the file, not that of the call, but loses the blanks
  // around the equals sign.
  ini.WriteString("general", "dwelltime", "1200"); // the key that a read finds
  // Goes below the last line with content and above the empty line, which therefore still
  // separates the two sections.
  ini.WriteString("General", "ControlType", "2");  // a new key ends its section
  ini.WriteString("Mail", "Port", "110");
  EXPECT_EQ(dir.read("Qw5.ini"),
            "; keep me\r\n[General]\r\nDwellTime=1200\r\nDWELLTIME=900\r\n"
            "junk line\r\nControlType=2\r\n\r\n[Mail]\r\nUser=ole\r\nPort=110\r\n");
}

TEST(TIniFile, DamageNamesTheFirstLineThatIsNoSettingAndTheReadsSkipIt)
{
  struct Case {
    const char* what;
    // If this is empty, no file is written at all, and a missing file counts as undamaged.
    std::string content;
    // Names the line by its number, counted from 1, and quotes it with control bytes shown as
    // question marks. Text over the length limit is cut: of 60 characters the first 40 are shown,
    // followed by three dots.
    std::string damage;
  } cases[] = {
      {"sound", "; note\r\n\r\n[General]\r\nDwellTime=900\r\n  \r\n", ""},
      {"no file", "", ""},
      {"a stray line", "[General]\r\njunk line\r\nDwellTime=900\r\n",
       "line 2 (\"junk line\") is not a setting"},
      {"control bytes", "[General]\r\nDwell\x01\x02Time=900\r\n",
       "line 2 (\"Dwell??Time=900\") is not a setting"},
      {"leading control bytes", "[General]\r\n\x01\x02 junk\r\n",
       "line 2 (\"?? junk\") is not a setting"},
      {"a cut section", "[Gen\r\nDwellTime=900\r\n", "line 1 (\"[Gen\") is not a setting"},
      {"a long line", "[General]\r\n" + std::string(60, 'z') + "\r\n",
       "line 2 (\"" + std::string(40, 'z') + "...\") is not a setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto path = dir / "Qw5.ini";
    if (!c.content.empty())
      dir.write("Qw5.ini", c.content);
    TIniFile ini(path.string());
    EXPECT_EQ(ini.Damage(), c.damage);
  }
  // The lines on either side of a bad one are read, and a write keeps it.
  TempDir dir;
  TIniFile ini(dir.write("Qw5.ini", "[General]\r\nA=1\r\n\x01junk\r\nB=2\r\n").string());
  EXPECT_EQ(ini.ReadInteger("General", "A", 0), 1);
  EXPECT_EQ(ini.ReadInteger("General", "B", 0), 2);
  ini.WriteInteger("General", "B", 3);
  // The bad line goes back byte for byte, with its control byte and not the question mark shown in
  // a damage text.
  EXPECT_EQ(dir.read("Qw5.ini"), "[General]\r\nA=1\r\n\x01junk\r\nB=3\r\n");
}

TEST(TIniFile, SectionsAndKeysAreListedOnceInFileOrder)
{
  TempDir dir;
  TIniFile ini(dir.write("Qw5.ini", kSettings).string());
  TStringList list;
  ini.ReadSections(list);
  // The later [general] is joined to the first copy and listed under the first spelling.
  EXPECT_EQ(items(list), (Items{"General", "Mail"}));
  // The list still holds the section names; the expected result shows that the call replaces them
  // and does not add to them.
  ini.ReadSection("mail", list);
  EXPECT_EQ(items(list), Items{"SMTPserverport"});
  ini.ReadSectionValues("General", list);
  // 16 setting lines less the repeated dwelltime make 15. Keys from the second copy come last, so
  // Later has index 14.
  EXPECT_EQ(list.Count(), 15);
  EXPECT_EQ(list[0], "DwellTime=1500");
  EXPECT_EQ(list.Values("Caption"), "  quoted  ");
  EXPECT_EQ(list[14], "Later=yes");
  EXPECT_TRUE(ini.SectionExists("MAIL"));
  EXPECT_FALSE(ini.SectionExists("Sound"));
  // A key with nothing after the equals sign still exists.
  EXPECT_TRUE(ini.ValueExists("General", "empty"));
  EXPECT_FALSE(ini.ValueExists("Mail", "DwellTime"));
}

TEST(TIniFile, ErasingAndDeletingRemoveEveryCopy)
{
  TempDir dir;
  auto path = dir.write("Qw5.ini", "[A]\r\nk=1\r\nK=2\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n");
  TIniFile ini(path.string());
  // Removes three lines: both spellings in [A] and the one in the later [a]. If only the first
  // went, the next read would find an older value.
  ini.DeleteKey("a", "K");
  EXPECT_EQ(ini.ReadString("A", "k", "gone"), "gone"); // no older copy shows through
  EXPECT_EQ(ini.ReadString("B", "k", ""), "4");
  ini.EraseSection("b");
  // Erasing a section takes its header too, while deleting the last key of [a] leaves the header
  // standing.
  EXPECT_EQ(dir.read("Qw5.ini"), "[A]\r\nj=3\r\n[a]\r\n");
  ini.EraseSection("A");
  EXPECT_EQ(dir.read("Qw5.ini"), "");
}

TEST(TIniFile, LineBreaksCannotPlantKeys)
{
  TempDir dir;
  auto path = dir.write("Qw5.ini", "[Mail]\r\nUser=ole\r\n");
  TIniFile ini(path.string());
  // Covers CR LF, a lone LF and a lone CR in the value, and line breaks in the key and in the
  // section name. Written as it is, the first value would become a second line with a key of its
  // own.
  struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Mail", "User", "eve\r\nSMTPservername=evil.example"},
      {"Mail", "User", "eve\nx=1"},
      {"Mail", "User", "eve\r"},
      {"Mail", "User\r\n[General]", "1"},
      {"Mail]\r\n[General", "User", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), Exception);
  }
  // The refusals must come before anything reaches the file, so it is compared once after all the
  // cases.
  EXPECT_EQ(dir.read("Qw5.ini"), "[Mail]\r\nUser=ole\r\n");
}

TEST(TIniFile, AFailedWriteRaisesAndLeavesTheOldFile)
{
  TempDir dir;
  auto path = dir.write("Qw5.ini", "[Sound]\r\nVolume=4\r\n");
  // Root is not held back by permission bits when it opens a file, so the refusal has to come from
  // looking at the mode itself.
  chmod(path.c_str(), 0444); // read-only, also for root
  TIniFile ini(path.string());
  // Written as a try block because the message, with the full path in it, is checked too.
  try {
    ini.WriteInteger("Sound", "Volume", 1);
    ADD_FAILURE() << "no error raised";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message, "Unable to write to " + path.string());
  }
  EXPECT_EQ(dir.read("Qw5.ini"), "[Sound]\r\nVolume=4\r\n");

  // The folder is missing, and a write does not create it.
  TIniFile nowhere((dir / "missing" / "Qw5.ini").string());
  EXPECT_THROW(nowhere.WriteString("S", "K", "V"), EIniFileException);
}

TEST(TIniFile, EveryValueWrittenReadsBackAsItWas)
{
  TempDir dir;
  TIniFile ini((dir / "Qw5.ini").string());
  struct {
    const char* what;
    // Quotes are added only where a read would otherwise lose something: a blank at either end, or
    // a matching pair of outer quotes. The value "x" with its quotes gets a second pair, of which
    // the read takes off one.
    const char* value;
    const char* line; // as it stands in the file
  } cases[] = {
      {"plain", "ole", "K=ole"},
      {"inner blanks", "a b", "K=a b"},
      {"empty", "", "K="},
      {"a quote inside", "say \"hi", "K=say \"hi"},
      {"leading blank", " secret", "K=\" secret\""},
      {"trailing blank", "secret ", "K=\"secret \""},
      {"in double quotes", "\"x\"", "K=\"\"x\"\""},
      {"in single quotes", "'x'", "K=\"'x'\""},
      {"a lone quote", "\"", "K=\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same key is used in each round, so the file stays at one section and one line and can be
    // compared whole.
    ini.WriteString("S", "K", c.value);
    EXPECT_EQ(ini.ReadString("S", "K", "def"), c.value);
    EXPECT_EQ(dir.read("Qw5.ini"), std::string("[S]\r\n") + c.line + "\r\n");
  }
}

TEST(TIniFile, AFileThatCannotBeReadIsNotOverwritten)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads files without read permission";
  TempDir dir;
  auto path = dir.write("Qw5.ini", "[Sound]\r\nVolume=4\r\n[Mail]\r\nUser=ole\r\n");
  // If the unreadable file were taken for an empty one, writing a single key would replace it and
  // lose the [Mail] section. Each of the three changing calls has to refuse.
  chmod(path.c_str(), 0200); // writable, not readable
  TIniFile ini(path.string());
  EXPECT_THROW(ini.WriteInteger("Sound", "Volume", 1), EIniFileException);
  EXPECT_THROW(ini.DeleteKey("Sound", "Volume"), EIniFileException);
  EXPECT_THROW(ini.EraseSection("Sound"), EIniFileException);
  // Read permission has to come back before the contents can be compared.
  chmod(path.c_str(), 0600);
  EXPECT_EQ(dir.read("Qw5.ini"), "[Sound]\r\nVolume=4\r\n[Mail]\r\nUser=ole\r\n");
}

TEST(TIniFile, OwnerOnlyFilesArePrivateAfterEveryWrite)
{
  TempDir dir;
  TIniFile secret((dir / "Qw5.ini").string());
  // Has to be set before the first write, since the mode is applied when the file is written.
  secret.SetOwnerOnly(true);
  secret.WriteString("Mail", "Pop3ServerPassword", "hemmelig");
  EXPECT_EQ(modeOf(dir / "Qw5.ini"), 0600u);

  // The mode comes from the existing file here, so an object that knows nothing of the option does
  // not open it up again.
  TIniFile plain((dir / "Qw5.ini").string()); // a later writer without the option
  plain.WriteString("Mail", "Pop3ServerName", "pop");
  EXPECT_EQ(modeOf(dir / "Qw5.ini"), 0600u);

  auto shared = dir.write("MailStats.ini", "[Main]\r\n");
  chmod(shared.c_str(), 0644);
  TIniFile stats(shared.string());
  stats.SetOwnerOnly(true);
  stats.WriteString("Main", "Count", "1");
  EXPECT_EQ(modeOf(shared), 0600u); // a copied, world-readable one is made private

  auto other = dir.write("Other.ini", "[Main]\r\n");
  chmod(other.c_str(), 0640);
  TIniFile ordinary(other.string());
  ordinary.WriteString("Main", "Count", "1");
  EXPECT_EQ(modeOf(other), 0640u); // without the option a file keeps its mode
}

TEST(TIniFile, WindowsNamesAndMixedCaseFindTheFile)
{
  TempDir dir;
  dir.write("conf/qw5.INI", "[General]\r\nDwellTime=800\r\n");
  // The name below is relative, so the current folder has to be the temporary one for the lookup
  // to find it.
  CurrentDir here(dir.path());
  TIniFile ini("conf\\Qw5.ini");
  EXPECT_EQ(ini.ReadInteger("General", "DwellTime", 0), 800);
  // The write has to go to the spelling found on disk, qw5.INI, and not to the one passed to the
  // constructor.
  ini.WriteInteger("General", "DwellTime", 700);
  EXPECT_EQ(dir.read("conf/qw5.INI"), "[General]\r\nDwellTime=700\r\n");
  int files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir / "conf"))
    ++files;
  EXPECT_EQ(files, 1); // no second file beside it in other letter case
}

// The file is read once and kept; every change made to it meanwhile, by
// another program or another object, is seen by the next read.
TEST(TIniFile, ReadsSeeEveryChangeMadeToTheFileSinceTheLastRead)
{
  TempDir dir;
  const auto path = dir.write("Qw5.ini", "[General]\r\nDwellTime=800\r\n");
  TIniFile ini(path.string());
  // Fills the kept copy, so the first step starts from contents already held in memory.
  EXPECT_EQ(ini.ReadInteger("General", "DwellTime", 0), 800);

  struct Step {
    const char* what;
    std::function<void()> change;
    int expected;
  };
  // The steps run in order, each on the file that the one before left: the folder can only be made
  // once the file has been removed.
  const Step steps[] = {
      {"rewritten in place, same size, a moment later",
       [&] {
         // 800 and 900 have the same length, so the size does not change and the file time has to
         // give the change away. It is set 20 ms ahead by hand.
         const auto before = std::filesystem::last_write_time(path);
         // The stream is a temporary and closes at the end of this statement, so its last write
         // comes before the time is set.
         std::ofstream(path, std::ios::binary | std::ios::trunc)
             << "[General]\r\nDwellTime=900\r\n";
         // The clock of file times may tick coarser than this test runs.
         std::filesystem::last_write_time(path, before + std::chrono::milliseconds(20));
       },
       900},
      {"replaced by another writer",
       [&] {
         TIniFile other(path.string());
         other.WriteInteger("General", "DwellTime", 1000);
       },
       1000},
      {"written through this object", [&] { ini.WriteInteger("General", "DwellTime", 650); }, 650},
      {"removed", [&] { std::filesystem::remove(path); }, -1},
      {"a folder in its place", [&] { std::filesystem::create_directory(path); }, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // The default of -1 stands for a file that is gone or is no file, as in the last two steps.
    EXPECT_EQ(ini.ReadInteger("General", "DwellTime", -1), s.expected);
    // The existence check has to see the same fresh contents as the read, not an older copy.
    EXPECT_EQ(ini.ValueExists("General", "DwellTime"), s.expected != -1);
  }
}
