/*
 * Feeds strings into TStringList as single items, as text, as comma text and from files, then
 * compares the whole content in order through items(). The sorting, duplicate and case settings
 * decide where Add places a string and what a search finds, so the tests set them before the calls
 * that depend on them. Items hold bytes of the 8-bit code page; loading and saving files converts
 * from and to Unicode where the encoding asks for it.
 */
#include "platform/vcl/Classes.h"

#include "StringItems.h"
#include "TempDir.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

using lumivox::test::Items;
using lumivox::test::items;
using lumivox::test::TempDir;

TEST(TStringList, SettingTextSplitsAtEveryKindOfLineEnd)
{
  // CR LF counts as one line end, so "a\n\r\nb" has a single empty line between its letters. A
  // line end closes a line and does not start another: "a\r\nb\r\n" gives two items, "\r\n" one
  // empty item and "" none.
  struct {
    const char* text;
    Items lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},     {"a\nb", {"a", "b"}}, {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}}, {"\r\n", {""}},       {"", {}},
      {"a\n\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(items(list), c.lines);
  }
  TStringList list;
  // Text() puts CR LF after every item, the last one too, whatever line ends came in.
  list.SetText("x\ny");
  EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(TStringList, ASortedListPlacesItemsAndObeysDuplicates)
{
  // With dupIgnore, Add returns the place of the "B" already there and drops the new string. With
  // dupAccept, the newcomer goes behind its equal, at index 2.
  struct {
    TDuplicates duplicates;
    Items afterAdding;
    int indexOfSecondB;
  } cases[] = {
      {dupIgnore, {"a", "B", "c"}, 1},
      {dupAccept, {"a", "B", "b", "c"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duplicates);
    TStringList list;
    list.SetSorted(true);
    list.Duplicates = c.duplicates;
    list.Add("c");
    list.Add("B");
    list.Add("a");
    EXPECT_EQ(list.Add("b"), c.indexOfSecondB); // equal to "B" when case is ignored
    EXPECT_EQ(items(list), c.afterAdding);
  }

  TStringList strict;
  strict.SetSorted(true);
  strict.Duplicates = dupError;
  strict.Add("x");
  EXPECT_THROW(strict.Add("X"), EStringListError);
  EXPECT_EQ(strict.Count(), 1);
  // A sorted list chooses the places itself, so writing at a given index raises even though "a" is
  // no duplicate.
  EXPECT_THROW(strict.Insert(0, "a"), EStringListError);
  EXPECT_THROW(strict.SetStrings(0, "a"), EStringListError);
}

TEST(TStringList, CaseSensitivityDecidesFindAndOrder)
{
  TStringList list;
  list.Add("beta");
  list.Add("Alpha");
  list.Add("alpha");
  EXPECT_EQ(list.IndexOf("ALPHA"), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("ALPHA"), -1);
  EXPECT_EQ(list.IndexOf("alpha"), 2);
  list.SetSorted(true);
  EXPECT_EQ(items(list), (Items{"Alpha", "alpha", "beta"})); // bytes: capitals first
  int at = -1;
  EXPECT_TRUE(list.Find("beta", at));
  EXPECT_EQ(at, 2);
  // "b" is a prefix of "beta" and sorts before it but after "alpha", so a failed Find still sets
  // the index to 2.
  EXPECT_FALSE(list.Find("b", at));
  EXPECT_EQ(at, 2); // where "b" would go
  list.SetCaseSensitive(false);
  EXPECT_EQ(items(list), (Items{"Alpha", "alpha", "beta"})); // stable: equals keep their order
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
}

TEST(TStringList, CommaTextQuotesWhatWouldOtherwiseSplit)
{
  // An item is quoted when it holds a blank, a comma or a quote, and inner quotes are doubled. A
  // lone empty item needs "" because empty text already means an empty list, while in "a," the
  // comma is enough to show the empty second item.
  struct {
    Items list;
    const char* text;
  } cases[] = {
      {{"a", "b c", "d,e", "say \"hi\""}, "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\""},
      {{""}, "\"\""},
      {{"a", ""}, "a,"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    for (const auto& s : c.list)
      list.Add(s);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(items(back), c.list);
  }
  TStringList loose;
  // Outside quotes a run of blanks separates items just as a comma does, and blanks next to a
  // comma add no empty item.
  loose.SetCommaText("  one two , \"three, four\" ,five");
  EXPECT_EQ(items(loose), (Items{"one", "two", "three, four", "five"}));
}

TEST(TStringList, NamesAndValuesSplitAtTheFirstEquals)
{
  TStringList list;
  list.Add("Host=mail.example.org");
  list.Add("no value here");
  list.Add("Url=http://x/?a=b");
  EXPECT_EQ(list.Names(0), "Host");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.Values("url"), "http://x/?a=b");
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.IndexOfName("HOST"), 0);
  // The whole string is replaced, so the name takes on the new spelling: "Host" becomes "host".
  list.SetValues("host", "pop.example.org");
  EXPECT_EQ(list[0], "host=pop.example.org");
  list.SetValues("Port", "110");
  EXPECT_EQ(list[3], "Port=110");
  // An empty value deletes the item: three strings plus "Port" make four, and removing "Url"
  // leaves three.
  list.SetValues("Url", "");
  EXPECT_EQ(list.IndexOfName("Url"), -1);
  EXPECT_EQ(list.Count(), 3);
}

TEST(TStringList, ObjectsTravelWithTheirStrings)
{
  int one = 1, two = 2;
  TStringList list;
  list.SetSorted(true);
  list.AddObject("b", &two);
  list.AddObject("a", &one);
  EXPECT_EQ(list.Objects(0), &one);
  EXPECT_EQ(list.Objects(1), &two);
  EXPECT_EQ(list.AddObject("A", &two), 0); // ignored duplicate keeps its object
  EXPECT_EQ(list.Objects(0), &one);
  TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.IndexOfObject(&two), 1);
  EXPECT_THROW(list.Objects(2), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
}

TEST(TStringList, FilesRoundTripInBothEncodings)
{
  TempDir dir;
  TStringList list;
  list.Add("\xC6gte \xF8l"); // Latin-1 letters
  list.Add("");
  list.Add("\x80 euro");

  list.SaveToFile((dir / "ansi.txt").string());
  EXPECT_EQ(dir.read("ansi.txt"), "\xC6gte \xF8l\r\n\r\n\x80 euro\r\n");

  list.SaveToFile((dir / "wide.txt").string(), lumivox::TextEncoding::utf16);
  std::string wide = dir.read("wide.txt");
  ASSERT_GE(wide.size(), 4u);
  // The length is given because the literal ends in a zero byte. FF FE is the mark and C6 00 the
  // first letter, low byte first.
  EXPECT_EQ(wide.substr(0, 4), std::string("\xFF\xFE\xC6\x00", 4));
  // Byte 80 was saved as U+20AC, so the code page named CP_LATIN1 here has the euro sign of code
  // page 1252.
  EXPECT_EQ(lumivox::decodeTextFile(wide, lumivox::CP_LATIN1),
            u"\u00c6gte \u00f8l\r\n\r\n\u20ac euro\r\n");

  for (const char* name : {"ansi.txt", "wide.txt"}) {
    SCOPED_TRACE(name);
    TStringList back;
    back.LoadFromFile((dir / name).string());
    EXPECT_EQ(items(back), items(list));
  }
}

TEST(TStringList, LoadingDetectsEveryByteOrderMark)
{
  TempDir dir;
  // The UTF-16 cases pass a length of 8, a two-byte mark and three two-byte units, because their
  // zero bytes would otherwise end the string. Splitting a literal before "a" keeps that letter
  // from being read as another hex digit of the escape.
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"le.txt", std::string("\xFF\xFE"
                             "a\0\n\0\xE6\0",
                             8)},
      {"be.txt", std::string("\xFE\xFF\0a\0\n\0\xE6", 8)},
      {"utf8.txt", "\xEF\xBB\xBF"
                   "a\n\xC3\xA6"},
      {"ansi.txt", "a\r\n\xE6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.bytes);
    TStringList list;
    list.LoadFromFile((dir / c.name).string());
    EXPECT_EQ(items(list), (Items{"a", "\xE6"}));
  }
}

TEST(TStringList, AMissingFileRaisesAndLeavesTheList)
{
  TempDir dir;
  TStringList list;
  list.Add("kept");
  EXPECT_THROW(list.LoadFromFile((dir / "none.txt").string()), EFOpenError);
  EXPECT_EQ(items(list), Items{"kept"});
}
