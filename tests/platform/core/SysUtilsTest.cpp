/*
 * Pins down how the string, number and file name helpers behave at their limits: bad numbers,
 * positions outside a string, names without a directory or extension. Most checks are plain calls
 * with an expected result, and tables hold the longer series. Case conversion depends on a code
 * page shared by the whole process, and the path lookups depend on the current directory, so those
 * tests set up that state first.
 */
#include "platform/vcl/SysUtils.h"

#include "TempDir.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

using lumivox::test::CurrentDir;
using lumivox::test::TempDir;

TEST(SysUtils, StrToIntReadsTheClassLibrarySyntax)
{
  // Hexadecimal input fills the 32 bits of an int, so $FFFFFFFF is -1, while $100000000 needs a
  // 33rd bit and fails. Decimal input must lie in the signed range. Blanks are accepted in front
  // but not behind.
  struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},
      {"  -17", true, -17},
      {"+8", true, 8},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"0XfF", true, 255},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
      {"12 ", false, 0},
      {"1e3", false, 0},
      {"abc", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(StrToIntDef(c.text, -99), -99);
      // The error is caught by hand, not with EXPECT_THROW, because its message is compared as
      // well.
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no error raised";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, AnsiString("'") + c.text + "' is not a valid integer value");
      }
    }
  }
}

TEST(SysUtils, TrimRemovesEverythingUpToCode32)
{
  EXPECT_EQ(Trim(" \t\r\n abc d \x01"), "abc d");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \t"), "  a");
  EXPECT_EQ(Trim("   "), "");
  // Where char is signed these bytes are negative, and a plain comparison with 32 would trim them
  // away.
  EXPECT_EQ(Trim("\xE6\xF8"), "\xE6\xF8"); // high bytes are letters, not blanks
}

TEST(SysUtils, AnsiCaseFollowsTheCodePageInForce)
{
  EXPECT_EQ(UpperCase("abc\xE6\xF8\xE5"), "ABC\xE6\xF8\xE5");
  // The characters @ [ ` { are the direct neighbours of the two letter ranges, so a range one too
  // wide would change them.
  EXPECT_EQ(LowerCase("AZ@[`{\xC6\xD8"), "az@[`{\xC6\xD8"); // A to Z only
  // Partners need not lie 0x20 apart: FF pairs with 9F and 9A with 8A. F7 is the division sign and
  // has no capital.
  EXPECT_EQ(AnsiUpperCase("abc\xE6\xF8\xE5\xFF\x9A\xF7"), "ABC\xC6\xD8\xC5\x9F\x8A\xF7");
  EXPECT_EQ(AnsiLowerCase("ABC\xC6\xD8\xC5\x9F\xD7"), "abc\xE6\xF8\xE5\xFF\xD7");
  EXPECT_TRUE(SameText("\xC6"
                       "ble",
                       "\xE6"
                       "BLE"));

  // In Shift-JIS the trail byte of a two-byte character may look like a
  // letter; it must stay as it is.
  lumivox::setAnsiCodePage(lumivox::CP_SHIFTJIS);
  AnsiString kana = "\x83\x61"; // one character whose trail byte is 'a'
  EXPECT_EQ(AnsiUpperCase("x" + kana + "y"), "X" + kana + "Y");
  // The code page outlives this test, so it is put back for tests that expect Latin-1 letters. A
  // failed EXPECT above does not return early, so this line still runs.
  lumivox::setAnsiCodePage(lumivox::CP_LATIN1);
}

TEST(SysUtils, FileNamePartsFollowTheLastSeparator)
{
  // The path keeps its separator, which may be a backslash, a slash or a colon, so path and file
  // joined give the name again. A dot in a directory, as in "dir.d\noext", starts no extension,
  // and of "a.b.c" just ".c" is replaced.
  struct {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
    const char* changed;
  } cases[] = {
      {"text\\brev.rtf", "text\\", "brev.rtf", ".rtf", "text\\brev.txt"},
      {"c:brev", "c:", "brev", "", "c:brev.txt"},
      {"mail/inbox/3.kqm", "mail/inbox/", "3.kqm", ".kqm", "mail/inbox/3.txt"},
      {"dir.d\\noext", "dir.d\\", "noext", "", "dir.d\\noext.txt"},
      {"a.b.c", "", "a.b.c", ".c", "a.b.txt"},
      {"", "", "", "", ".txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
    EXPECT_EQ(ChangeFileExt(c.name, ".txt"), c.changed);
  }
}

TEST(SysUtils, FileExistsTakesWindowsPathsAndMixedCase)
{
  TempDir dir;
  dir.write("Voice/SpeexM/wordidx.dat", "x");
  CurrentDir here(dir.path());
  EXPECT_TRUE(FileExists(".\\voice\\speexm\\WordIdx.dat"));
  EXPECT_FALSE(FileExists(".\\voice\\speexm"));
  EXPECT_TRUE(DirectoryExists(".\\voice\\speexm"));
  EXPECT_FALSE(DirectoryExists(".\\voice\\speexk"));
  EXPECT_FALSE(FileExists(".\\voice\\speexk\\wordidx.dat"));
}

TEST(SysUtils, OneBasedHelpersClipInsteadOfOverrunning)
{
  AnsiString s = "Lumivox";
  EXPECT_EQ(lumivox::charAt(s, 1), 'L');
  EXPECT_EQ(lumivox::charAt(s, 7), 'x');
  EXPECT_EQ(lumivox::charAt(s, 0), '\0');
  EXPECT_EQ(lumivox::charAt(s, 8), '\0');
  EXPECT_EQ(Copy(s, 2, 3), "umi");
  EXPECT_EQ(Copy(s, 5, 100), "vox");
  EXPECT_EQ(Copy(s, 8, 1), "");
  // Position 0 is moved up to 1 without shortening the count, so two characters come back, not
  // one.
  EXPECT_EQ(Copy(s, 0, 2), "Lu");
  EXPECT_EQ(Pos("vox", s), 5);
  EXPECT_EQ(Pos("L", s), 1);
  EXPECT_EQ(Pos("z", s), 0);
  // An empty search string counts as not found, unlike in std::string::find, which would report
  // the start.
  EXPECT_EQ(Pos("", s), 0);

  AnsiString d = s;
  // Positions 2 to 4 hold "umi", which leaves "Lvox"; deleting from 4 then stops at the end, and a
  // start of 9 lies beyond it and changes nothing.
  Delete(d, 2, 3);
  EXPECT_EQ(d, "Lvox");
  Delete(d, 4, 10);
  EXPECT_EQ(d, "Lvo");
  Delete(d, 9, 1);
  EXPECT_EQ(d, "Lvo");
  Insert("umi", d, 2);
  EXPECT_EQ(d, "Lumivo");
  Insert("x", d, 99);
  EXPECT_EQ(d, "Lumivox");

  WideString w = u"\u00e6bc";
  EXPECT_EQ(Copy(w, 1, 1), u"\u00e6");
  EXPECT_EQ(Pos(WideString(u"c"), w), 3);
}

TEST(SysUtils, FormatWritesPrintfFieldsWithAPoint)
{
  EXPECT_EQ(Format("%8.3f seconds", 1.5), "   1.500 seconds");
  EXPECT_EQ(Format("<rate absspeed=\"%d\">", -3), "<rate absspeed=\"-3\">");
  EXPECT_EQ(Format("%s", std::string(300, 'a').c_str()).size(), 300u);
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  // The value exceeds the largest 32-bit int, so passing it through int would print a wrong
  // number.
  EXPECT_EQ(IntToStr(std::size_t{4000000000u}), "4000000000");
}
