/*
 * Saves list box items to a file and loads them back, checking the bytes written and the two
 * encodings read: UTF-16 behind a byte order mark, and the ANSI code page when there is no mark.
 */
#include "Desk.h"
#include "TempDir.h"
#include "platform/vcl/TntStdCtrls.h"

#include <gtest/gtest.h>

namespace {

TEST(TTntListBox, ItemsSaveAsUtf16WithAByteOrderMarkAndLoadBack)
{
  lumivox::test::Desk desk;
  lumivox::test::TempDir dir;
  auto* list = desk.place<TTntListBox>(10, 10, 100, 100);
  list->Items()->Add(u"<html><body>\u4f60\u597d</body></html>");
  const std::string Path = (dir / "temp.htm").string();
  list->Items()->SaveToFile(Path);
  const std::string Bytes = dir.read("temp.htm");
  // Stops the test here if the file is too short, since the size arithmetic in substr below would
  // wrap round.
  ASSERT_GE(Bytes.size(), 6u);
  EXPECT_EQ(Bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  EXPECT_EQ(Bytes.substr(Bytes.size() - 4), std::string("\r\0\n\0", 4));
  // The text has 28 code units; with CR and LF that makes 30, so 2 + 2 * 30 = 62 bytes.
  EXPECT_EQ(Bytes.size(),
            2 + 2 * (std::u16string(u"<html><body>\u4f60\u597d</body></html>").size() + 2));

  auto* other = desk.place<TTntListBox>(10, 120, 100, 100);
  other->Items()->LoadFromFile(Path);
  ASSERT_EQ(other->Items()->Count(), 1);
  EXPECT_EQ(other->Items()->Get(0), u"<html><body>\u4f60\u597d</body></html>");
}

TEST(TTntListBox, LoadingAFileWithoutAMarkReadsTheAnsiCodePage)
{
  lumivox::test::Desk desk;
  lumivox::test::TempDir dir;
  // The byte E9 followed by CR is not valid UTF-8, so reading the file as UTF-8 could not give the
  // expected letter.
  dir.write("frequency.txt", "caf\xe9\r\nab\r\n");
  auto* list = desk.place<TTntListBox>(10, 10, 100, 100);
  list->Items()->LoadFromFile((dir / "frequency.txt").string());
  ASSERT_EQ(list->Items()->Count(), 2);
  EXPECT_EQ(list->Items()->Get(0), u"caf\u00e9");
  EXPECT_THROW(list->Items()->LoadFromFile((dir / "missing.txt").string()), EFOpenError);
}

} // namespace
