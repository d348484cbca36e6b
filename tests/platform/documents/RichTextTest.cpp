/*
 * Takes text out to rich text and back, both by rtf::write and rtf::read and through the Lines()
 * of an editor. The rtf functions are compared in UTF-8, the editor in bytes of code page 1252.
 * unrtf, pdfinfo and pdftotext give a second reading of what was saved or printed; they are
 * started through a shell and must be installed. The editor tests enter a temporary directory
 * first, because they save, load and print by bare file names.
 */
#include "controls/RichText.h"
#include "controls/KqRichEdit.h"

#include "Desk.h"
#include "TempDir.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Printers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

using lumivox::fromUtf8;
using lumivox::toUtf8;
namespace rtf = lumivox::rtf;

namespace {

// What a program prints for a file (stdout), run to its end.
std::string run(const std::string& Command)
{
  // The result stays empty when the pipe cannot be opened, and the exit status is not looked at,
  // so a program that fails shows up as missing text in the caller's comparison.
  std::string Out;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe)
    return Out;
  std::array<char, 4096> Buffer{};
  std::size_t n = 0;
  // Reads until the pipe is at its end before closing it, so the program can write everything it
  // has, whatever the buffer size.
  while ((n = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
    Out.append(Buffer.data(), n);
  pclose(Pipe);
  return Out;
}

// unrtf's text of a file: what follows its banner.
std::string unrtfText(const std::filesystem::path& File)
{
  const std::string Out = run("unrtf --text '" + File.string() + "' 2>/dev/null");
  const std::size_t Rule = Out.find("-----------------\n");
  // Skips the 18 characters of the match, dashes and newline. As the newline is part of the
  // search, a longer row of dashes is still passed whole. Without the rule the text is empty.
  return Rule == std::string::npos ? std::string() : Out.substr(Rule + 18);
}

} // namespace

TEST(RichText, WhatIsWrittenReadsBackAsTheSameText)
{
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x86"
  // directly before "bler" would swallow the b.
  struct Case {
    const char* name;
    const char* utf8;
  } Cases[] = {
      {"plain words", "Dear Anna, thank you"},
      {"paragraphs and an empty line", "One\nTwo\n\nFour"},
      {"a line end at the end", "Ends here\n"},
      {"Danish letters", "\xC3\x86"
                         "bler og r\xC3\xB8"
                         "dgr\xC3\xB8"
                         "d p\xC3\xA5 \xC3\xB8"
                         "en"},
      {"what rich text escapes", "a \\ b { c } d"},
      {"a tab", "name\tvalue"},
      {"the euro of code page 1252", "\xE2\x82\xAC"
                                     "5"},
      {"Greek and Japanese", "\xCE\xB1\xCE\xB2 \xE3\x81\x82\xE3\x81\x84"},
      {"a character beyond the first plane", "smile \xF0\x9F\x98\x80!"},
      {"nothing", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    const WideString Text = fromUtf8(C.utf8);
    const std::string File = rtf::write(Text, "Arial", 12);
    EXPECT_TRUE(rtf::isRichText(File));
    // The text must come back exactly, so a line end at the very end may be neither lost nor
    // doubled, and empty text must still make a file that isRichText accepts.
    EXPECT_EQ(toUtf8(rtf::read(File, lumivox::CP_LATIN1)), C.utf8);
  }
}

TEST(RichText, UnrtfReadsTheSavedDocument)
{
  lumivox::test::TempDir Dir;
  lumivox::test::CurrentDir Here(Dir.path());
  lumivox::test::Desk desk;
  auto* Editor = desk.place<TKqRichEdit>(0, 0, 300, 200);
  // F is a copy, so the editor keeps its old font until SetFont hands the changed one back.
  TFont F = Editor->Font();
  F.Name = "Arial";
  F.SetSize(14);
  Editor->SetFont(F);
  // 8-bit text of code page 1252: "æblegrød {på} ø\\nLine two".
  Editor->SetText("\xE6"
                  "blegr\xF8"
                  "d {p\xE5} \\ \xF8\nLine two");
  Editor->Lines()->SaveToFile("letter.rtf");

  const std::string Bytes = Dir.read("letter.rtf");
  EXPECT_NE(Bytes.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"), std::string::npos);
  // Rich text counts font sizes in half points, so 14 points are written as 28.
  EXPECT_NE(Bytes.find("\\fs28"), std::string::npos) << "the editor's size in half points";
  // unrtf prints the letters of code page 1252 as their bytes.
  EXPECT_EQ(unrtfText(Dir / "letter.rtf"), "\xE6"
                                           "blegr\xF8"
                                           "d {p\xE5} \\ \xF8\nLine two");

  // A character outside code page 1252 goes as \uN, which unrtf reads too.
  lumivox::writeFileAtomic(Dir / "greek.rtf",
                           rtf::write(fromUtf8("\xCE\xB1 and \xCE\xB2"), "Arial", 10));
  // The HTML output names Greek letters by plain ASCII entities, so the comparison does not hang
  // on an output encoding.
  const std::string Html = run("unrtf --html '" + (Dir / "greek.rtf").string() + "' 2>/dev/null");
  EXPECT_NE(Html.find("&alpha; and &beta;"), std::string::npos) << Html;

  // And the editor reads its own file back, not modified.
  Editor->SetText("other");
  // Set by hand so that the last check passes only if loading clears it.
  Editor->Modified = true;
  Editor->Lines()->LoadFromFile("letter.rtf");
  EXPECT_EQ(Editor->GetText(), "\xE6"
                               "blegr\xF8"
                               "d {p\xE5} \\ \xF8\nLine two");
  EXPECT_FALSE(Editor->Modified);
}

TEST(RichText, FilesOfOtherProgramsAndDamagedOnesGiveTheirText)
{
  struct Case {
    const char* name;
    std::string bytes;
    const char* utf8;
  } Cases[] = {
      {"a word processor's file",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fswiss\\fcharset0 "
       "Calibri;}}{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 "
       "10.0;}\\viewkind4\\uc1 \\pard\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22\\lang6 "
       "Hej\\b0  med\\i  dig\\i0\\par\r\nNy linje\\par\r\n}\r\n",
       "Hej med dig\nNy linje\n"},
      {"pictures and headers are no text",
       "{\\rtf1{\\header Page}{\\pict\\pngblip 89504e47}Body{\\*\\shppict{\\pict 00}}}", "Body"},
      {"\\uc2 skips two fallback characters", "{\\rtf1\\uc2 a\\u945 xyb}",
       "a\xCE\xB1"
       "b"},
      {"a negative \\u is the upper half", "{\\rtf1 \\u-4064?}", "\xEF\x80\xA0"},
      {"Shift-JIS bytes of a Japanese file", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}",
       "\xE3\x81\x82"},
      {"named punctuation", "{\\rtf1 \\ldblquote x\\rdblquote\\emdash y}",
       "\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x80\x94y"},
      {"a file cut short", "{\\rtf1 Half a le", "Half a le"},
      {"a cut hex escape", "{\\rtf1 ok\\'4", "ok"},
      {"a closing brace too many", "{\\rtf1 one}} two", "one"},
      {"binary data longer than the file", "{\\rtf1 before{\\bin99999999 xx}", "before"},
      {"binary data holding braces", "{\\rtf1 a{\\*\\blob\\bin3 }{}}b}", "ab"},
      {"an overlong control word and number",
       "{\\rtf1 \\" + std::string(500, 'q') + "12345678901234567 t}", "t"},
      {"plain text with CR LF", "first\r\nsecond\r\n", "first\nsecond\n"},
      {"plain text in UTF-8 with its mark", "\xEF\xBB\xBF\xC3\xA6\xC3\xB8", "\xC3\xA6\xC3\xB8"},
      {"plain text in code page 1252",
       "r\xF8"
       "d",
       "r\xC3\xB8"
       "d"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.name);
    // Code page 1252 is passed each time, yet 82 A0 comes back as one Japanese letter, because the
    // file's own \ansicpg932 takes precedence. For plain text without a mark the argument decides,
    // as with F8 in "r\xF8d".
    EXPECT_EQ(toUtf8(rtf::read(C.bytes, lumivox::CP_LATIN1)), C.utf8);
  }
}

TEST(RichText, NestingBeyondTheCapIsSkippedNotFollowed)
{
  // A million open groups: no recursion, no growing stack, and the text
  // outside the deep part stays.
  std::string Deep = "{\\rtf1 top ";
  Deep += std::string(1000000, '{') + "deep" + std::string(1000000, '}');
  Deep += " end}";
  // Two blanks remain, the one after "top" and the one before "end", since both stand in the outer
  // group. The skipped braces must still be counted, or " end" would be taken as part of the deep
  // groups.
  EXPECT_EQ(toUtf8(rtf::read(Deep, lumivox::CP_LATIN1)), "top  end");

  std::string Shallow = "{\\rtf1 ";
  // Adds kMaxGroupDepth - 1 groups to the outer one, so "kept" stands exactly at the cap, where
  // text is still read. The groups are left open, which must not cost the text either.
  for (int i = 1; i < rtf::kMaxGroupDepth; ++i)
    Shallow += "{";
  Shallow += "kept";
  EXPECT_EQ(toUtf8(rtf::read(Shallow, lumivox::CP_LATIN1)), "kept");
}

TEST(RichText, AFileThatCannotBeReadLeavesTheTextAndAFailedSaveLeavesTheFile)
{
  lumivox::test::TempDir Dir;
  lumivox::test::CurrentDir Here(Dir.path());
  lumivox::test::Desk desk;
  auto* Editor = desk.place<TKqRichEdit>(0, 0, 300, 200);
  Editor->SetText("my words");
  EXPECT_THROW(Editor->Lines()->LoadFromFile("missing.rtf"), EFOpenError);
  std::filesystem::create_directory(Dir / "folder.rtf");
  // A folder raises the same error as a missing file, and the editor's text may not be touched
  // before the reading has succeeded.
  EXPECT_THROW(Editor->Lines()->LoadFromFile("folder.rtf"), EFOpenError);
  EXPECT_EQ(Editor->GetText(), "my words");

  EXPECT_THROW(Editor->Lines()->SaveToFile("folder.rtf"), EInOutError);
  EXPECT_TRUE(std::filesystem::is_directory(Dir / "folder.rtf"));
  // The backslash acts as a separator here. Taken as an ordinary character, it would give a file
  // with an odd name and no error. The missing folder is reported, not created.
  EXPECT_THROW(Editor->Lines()->SaveToFile("no folder\\x.rtf"), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(Dir / "no folder"));
}

// The margin comes from 15 / 25.4 * 300 = 177.2 pixels, cut to 177, and PageRect must be set
// before Print for it to count. The text has 1 + 120 + 1 = 122 short paragraphs.
TEST(RichText, PrintingPutsTheWholeTextOnPagesInsideTheMargins)
{
  lumivox::test::TempDir Dir;
  lumivox::test::CurrentDir Here(Dir.path());
  lumivox::test::Desk desk;
  auto* Editor = desk.place<TKqRichEdit>(0, 0, 300, 200);
  TFont F = Editor->Font();
  F.Name = "Arial";
  F.SetSize(12);
  Editor->SetFont(F);
  std::string Text = "First line of the letter\n";
  for (int i = 0; i < 120; ++i)
    Text += "Line " + std::to_string(i) + "\n";
  Text += "Last words";
  Editor->SetText(Text);
  // 15 mm margins at 300 pixels per inch.
  Editor->PageRect = TRect(177, 177, Printer()->PageWidth() - 177, Printer()->PageHeight() - 177);
  Editor->Print("letter.rtf");

  ASSERT_TRUE(std::filesystem::exists(Dir / "letter.rtf.pdf"));
  const std::string Pages = run("pdfinfo '" + (Dir / "letter.rtf.pdf").string() + "'");
  // With one line to a paragraph, three pages mean 41 to 60 lines on a full page; other line
  // heights or margins can change the count.
  EXPECT_NE(Pages.find("Pages:           3\n"), std::string::npos) << Pages;
  // The final dash sends the text to standard output, where run() collects it. The last paragraph
  // has no line end, so finding it shows that an unfinished line is printed too.
  const std::string Printed =
      run("pdftotext -layout '" + (Dir / "letter.rtf.pdf").string() + "' -");
  EXPECT_NE(Printed.find("First line of the letter"), std::string::npos);
  EXPECT_NE(Printed.find("Line 119"), std::string::npos);
  EXPECT_NE(Printed.find("Last words"), std::string::npos);
}
