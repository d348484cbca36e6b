/*
 * Checks the parts a page passes through on its way to the screen: addresses resolved against
 * their page, bytes turned into UTF-8, markup built into a document, pictures decoded. The address
 * and text tests run tables of input and expected output, with a trace naming the row that fails.
 * The document tests hand markup straight to WebDocument::create, which returns either a document
 * or null with the reason in Message. Links are read after layout has run at 300 by 200.
 */
#include "TempDir.h"
#include "platform/web/ImageDecode.h"
#include "platform/web/TextDecode.h"
#include "platform/web/Url.h"
#include "platform/web/WebDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumivox::web {
namespace {

TEST(WebUrl, AReferenceResolvesAgainstItsPage)
{
  struct Row {
    const char* base;
    const char* reference;
    const char* resolved;
  };
  const Row Rows[] = {
      {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
      {"http://a/b/c/d;p?q", "/g", "http://a/g"},
      {"http://a/b/c/d;p?q", "//g", "http://g"},
      {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
      {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
      {"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
      {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
      {"http://a/b/c/d;p?q", "HTTPS://Other/x", "https://other/x"},
      {"http://Host:8080", "x.html", "http://host:8080/x.html"},
      {"file:///home/u/temp.htm", "author", "file:///home/u/author"},
      {"file:///home/u/temp.xml", "WorkStyleSheet.xsl", "file:///home/u/WorkStyleSheet.xsl"},
      {"http://a/b", "javascript:go()", "javascript:go()"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::string(R.base) + " + " + R.reference);
    EXPECT_EQ(resolveUrl(R.base, R.reference), R.resolved);
  }
  // The port stays in the origin even when it is the default 80, and a different port makes a
  // different origin.
  EXPECT_EQ(Url::parse("http://127.0.0.1:80/x").origin(), "http://127.0.0.1:80");
  EXPECT_NE(Url::parse("http://127.0.0.1:80/x").origin(),
            Url::parse("http://127.0.0.1:81/x").origin());
  // %20 becomes a space, but the final %2 lacks its second digit and is kept as it stands.
  EXPECT_EQ(percentDecode("a%20b%2"), "a b%2");
}

TEST(WebText, PageBytesBecomeUtf8ByMarkCharsetOrMeta)
{
  struct Row {
    // A std::string rather than a char pointer, because the UTF-16 rows hold zero bytes that would
    // end a C string; those rows give their length for the same reason.
    std::string bytes;
    const char* charset;
    std::string utf8;
  };
  // The letter U+00E9 arrives as EF BB BF C3 A9, as FF FE E9 00, as FE FF 00 E9 and as a lone E9
  // under iso-8859-1, and leaves as C3 A9 with the mark removed. Bytes that cannot be decoded
  // become U+FFFD, which is EF BF BD, and an unknown charset name does not lose the text.
  const Row Rows[] = {
      {"plain", "", "plain"},
      {"\xEF\xBB\xBF\xC3\xA9", "", "\xC3\xA9"},
      {std::string("\xFF\xFE\xE9\x00", 4), "", "\xC3\xA9"},
      {std::string("\xFE\xFF\x00\xE9", 4), "", "\xC3\xA9"},
      {"\xE9", "iso-8859-1", "\xC3\xA9"},
      {"\x80", "", "\xE2\x82\xAC"}, // not UTF-8: read as Windows-1252
      {"<meta charset=\"iso-8859-1\">\xE5", "", "<meta charset=\"iso-8859-1\">\xC3\xA5"},
      {"\xC3\xA9", "utf-8", "\xC3\xA9"},
      {"\xFF", "utf-8", "\xEF\xBF\xBD"},
      {std::string("\xFF\xFE\x41", 3), "", "\xEF\xBF\xBD"}, // UTF-16 cut off
      {"x", "no-such-charset", "x"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.bytes);
    EXPECT_EQ(decodeToUtf8(R.bytes, R.charset), R.utf8);
  }
  // The name is put in lower case, and a type without a charset gives the empty string that the
  // rows above pass for "none named".
  EXPECT_EQ(charsetOf("text/html; charset=UTF-8"), "utf-8");
  EXPECT_EQ(charsetOf("text/html"), "");
}

TEST(WebDocumentLoading, PagesThatWouldOverrunTheLayoutAreRefusedWithAReason)
{
  std::string Message;
  std::string Deep;
  // The divs are never closed, so each one lies inside the last, 5000 levels deep.
  for (int I = 0; I < 5000; ++I)
    Deep += "<div>";
  EXPECT_EQ(WebDocument::create(Deep, "http://x/", nullptr, Message), nullptr);
  EXPECT_NE(Message.find("nested too deeply"), std::string::npos);

  // Past about a hundred thousand words the layout would take seconds.
  std::string Long;
  // 15000 paragraphs of ten words make 150000 words. Each paragraph is closed, so the page is long
  // without being deep and meets the length limit instead.
  for (int I = 0; I < 15000; ++I)
    Long += "<p>one two three four five six seven eight nine ten</p>";
  EXPECT_EQ(WebDocument::create(Long, "http://x/", nullptr, Message), nullptr);
  EXPECT_NE(Message.find("too long"), std::string::npos);

  // Tables in tables take twice as long per level: a deep pile is refused.
  for (const char* Open : {"<table><tr><td>", "<div style='display:table-cell'>",
                           "<div style='display:inline-table'>"}) {
    SCOPED_TRACE(Open);
    std::string Tables;
    for (int I = 0; I < 40; ++I)
      Tables += Open;
    // All three kinds of table expect the same words, so a message left from the previous round
    // would satisfy the search.
    Message.clear();
    EXPECT_EQ(WebDocument::create(Tables, "http://x/", nullptr, Message), nullptr);
    EXPECT_NE(Message.find("tables lie too deep"), std::string::npos);
  }
  std::string Some;
  // Six levels double the work to only 64 times, against about a million million times for forty,
  // so this page must still be accepted and its innermost link found.
  for (int I = 0; I < 6; ++I)
    Some += "<table><tr><td>";
  auto Six = WebDocument::create(Some + "<a href=x>in</a>", "http://x/", nullptr, Message);
  ASSERT_NE(Six, nullptr) << Message;
  Six->layout(300, 200);
  EXPECT_EQ(Six->linkCount(), 1);

  auto Doc =
      WebDocument::create("<a href=x>1</a><a>no</a><area href=y>", "http://h/p/", nullptr, Message);
  ASSERT_NE(Doc, nullptr);
  Doc->layout(300, 200);
  // An anchor without an href is not a link, but an area with one is; the two are numbered in page
  // order.
  EXPECT_EQ(Doc->linkCount(), 2);
  EXPECT_EQ(Doc->link(0)->href(), "http://h/p/x");
  EXPECT_EQ(Doc->link(1)->href(), "http://h/p/y");
  // A frame without a page shows empty and counts as a frame.
  Doc = WebDocument::create("<iframe></iframe><iframe src='f.html'></iframe>", "http://h/", nullptr,
                            Message);
  ASSERT_NE(Doc, nullptr);
  EXPECT_EQ(Doc->frameCount(), 2);
  // A frame without a src reports about:blank. The other reports its resolved address, yet has no
  // document after create alone.
  EXPECT_EQ(Doc->frameSource(0), "about:blank");
  EXPECT_EQ(Doc->frameSource(1), "http://h/f.html");
  EXPECT_EQ(Doc->frameDocument(1), nullptr);
}

TEST(WebDocumentLoading, AStyleBorderKeepsTheOtherDeclarations)
{
  std::string Message;
  auto Doc = WebDocument::create("<a href=x style='color: green; BORDER: 1px dotted blue'>x</a>",
                                 "http://h/", nullptr, Message);
  ASSERT_NE(Doc, nullptr);
  Doc->layout(300, 200);
  auto L = Doc->link(0);
  // The property name is matched whatever its case, and the value comes back without the space
  // after the colon.
  EXPECT_EQ(L->styleBorder(), "1px dotted blue");
  L->setStyleBorder("1.0mm solid red");
  EXPECT_EQ(L->styleBorder(), "1.0mm solid red");
  EXPECT_NE(L->attribute("style").find("color: green"), std::string::npos);
  L->setStyleBorder("");
  EXPECT_EQ(L->styleBorder(), "");
  // An empty border takes the whole declaration out, and the text before it stays to the letter,
  // trailing space included.
  EXPECT_EQ(L->attribute("style"), "color: green; ");
}

TEST(WebImages, APictureIsReadAndOneTooLargeIsRefused)
{
  lumivox::test::TempDir Folder;
  // Makes real PNG bytes by saving a filled image and reading the file back. The file name holds
  // only the width, so pictures of equal width share one file.
  auto bytesOf = [&](int W, int H, TColor Fill) {
    const auto File = Folder / ("p" + std::to_string(W) + ".png");
    Image(W, H, Fill).savePng(File.string());
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  };
  const Image Small = decodeImage(bytesOf(40, 30, clBlue));
  EXPECT_EQ(Small.width(), 40);
  EXPECT_EQ(Small.height(), 30);
  EXPECT_EQ(Small.at(39, 29), clBlue);
  // One pixel over the limit on one side is enough to refuse; a height of 2 keeps the picture
  // small.
  EXPECT_TRUE(decodeImage(bytesOf(MaxImageSide + 1, 2, clRed)).empty());
  EXPECT_TRUE(decodeImage("not a picture").empty());
  EXPECT_TRUE(decodeImage("").empty());
}

} // namespace
} // namespace lumivox::web
