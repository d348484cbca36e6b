/*
 * Checks the XML document class from both ends: which bytes it accepts, what its nodes hand out,
 * and which bytes it saves. A fault in the markup stops the load with an XmlError, whereas a
 * node's value is judged only when text() or integer() asks for it. Saving gives UTF-16 with a
 * byte order mark and a fixed declaration, and a second load must return the same texts. Several
 * tests hold that declared entities do not end up as expanded text.
 */
#include "platform/xml/XmlDocument.h"

#include "LayoutTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using lumivox::xml::Document;
using lumivox::xml::Node;
using lumivox::xml::XmlError;
using namespace std::string_literals;

TEST(XmlDocument, MalformedXmlIsRefusedWithTheLine)
{
  // Among these are an unclosed child, an unclosed root, no input at all, a second root element,
  // an unquoted attribute and an undeclared entity.
  const char* cases[] = {
      "<a><b></a>", "<a>", "", "<a></a><b/>", "<a x=1/>", "<a>&undefined;</a>", "\xFF\xFE<\0a\0",
  };
  for (const char* xml : cases) {
    SCOPED_TRACE(xml);
    EXPECT_THROW(Document::loadFromBytes(xml, "bad.xml"), XmlError);
  }
  try {
    Document::loadFromBytes("<a>\n<b>\n</a>", "bad.xml");
    FAIL();
  } catch (const XmlError& e) {
    EXPECT_NE(e.Message.find("bad.xml, line 3"), std::string::npos) << e.Message;
  }
}

TEST(XmlDocument, ExternalEntitiesAreNeverLoaded)
{
  lumivox::test::TempDir dir;
  // The file has to exist with known contents; otherwise the missing word in the saved text would
  // prove nothing.
  auto secret = dir.write("secret.txt", "SECRET");
  std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file://" +
                    secret.string() + "\">]><a><b>&x;</b></a>";
  try {
    Document doc = Document::loadFromBytes(xml);
    Node b = doc.root().child("b");
    // If the document loads, reading the value must throw. An empty result would look like a value
    // that is really empty.
    EXPECT_THROW(b.text(), XmlError);
    // The saved bytes are UTF-16, where a search for the plain word could not match, so they are
    // converted first.
    std::string saved = lumivox::test::utf16LeToUtf8(doc.saveToBytes());
    EXPECT_EQ(saved.find("SECRET"), std::string::npos);
  } catch (const XmlError&) {
    // Refusing the document is as good.
  }
}

TEST(XmlDocument, CommentsAndWhitespaceBetweenElementsAreNoChildren)
{
  Document doc = Document::loadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<!-- list -->\n<a>\n  <!-- first -->\n  <b> </b>\n"
                                         "  <?pi x?>\n  <c><![CDATA[<x>]]></c>\n  text\n</a>\n");
  std::vector<Node> kids = doc.root().children();
  // The three are b, c and the run holding "text". Blank runs, the comment and the processing
  // instruction are dropped, but other text stays as a node, so code walking the children has to
  // ask isElement().
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0].name(), "b");
  EXPECT_EQ(kids[0].text(), u" "); // whitespace inside a value is the value
  EXPECT_EQ(kids[1].text(), u"<x>");
  EXPECT_FALSE(kids[2].isElement());
}

TEST(XmlDocument, IntegersFollowTheClassLibrarySyntax)
{
  // Hexadecimal input may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal input has to
  // fit the signed range. The smallest int is written as a subtraction because 2147483648 is not
  // an int literal.
  const std::pair<const char*, int> good[] = {
      {"0", 0},
      {"-1", -1},
      {"+7", 7},
      {" 12\n", 12},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$FF", 255},
      {"0x10", 16},
      {"$FFFFFFFF", -1},
      {"007", 7},
  };
  for (const auto& [text, value] : good) {
    SCOPED_TRACE(text);
    Document doc = Document::loadFromBytes(std::string("<a>") + text + "</a>");
    EXPECT_EQ(doc.root().integer(), value);
  }
  for (const char* text : {"", " ", "2147483648", "-2147483649", "1e3", "12a", "0x", "$123456789",
                           "- 1", "1 2", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    Document doc = Document::loadFromBytes(std::string("<a>") + text + "</a>");
    // Only this call is expected to throw: the document itself loads, and the syntax of the number
    // is checked when it is asked for.
    EXPECT_THROW(doc.root().integer(), XmlError);
  }
}

TEST(XmlDocument, SavesUtf16WithItsMarkAndTheDeclaration)
{
  Document doc;
  Node root = doc.createRoot("r");
  // A raw tab in an attribute is read back as a blank under the XML rules, so it has to be saved
  // as &#9;.
  root.setAttribute("t", u"a\"b\tc");
  root.addChild("e");
  // A parser turns a raw carriage return and line feed into a line feed alone, so the carriage
  // return has to be saved as &#13;.
  root.addChild("v").setText(u"x<y&z>\r\n\u65E5\U0001F600");
  std::string bytes = doc.saveToBytes();
  // The s suffix keeps the embedded zero bytes. The literal is split before the digits because \0
  // followed by 1 or 0 would be read as one octal escape.
  const std::string start = "\xFF\xFE<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0\"\0"
                            "1\0.\0"
                            "0\0\"\0 \0"s;
  ASSERT_GE(bytes.size(), start.size());
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  EXPECT_EQ(lumivox::test::utf16LeToUtf8(bytes),
            "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?>\r\n"
            "<r t=\"a&quot;b&#9;c\"><e/><v>x&lt;y&amp;z&gt;&#13;\n\xE6\x97\xA5\xF0\x9F\x98\x80"
            "</v></r>\r\n");

  // And it reads back to the same texts, carriage return included.
  Document again = Document::loadFromBytes(bytes);
  EXPECT_EQ(again.root().attribute("t"), u"a\"b\tc");
  EXPECT_EQ(again.root().child("v").text(), u"x<y&z>\r\n\u65E5\U0001F600");
}

TEST(XmlDocument, TextsAnXmlFileCannotCarryAreRefused)
{
  const WideString bad[] = {u"a\x01",
                            WideString(1, u'\0'),
                            u"\x1F",
                            u"\uFFFE",
                            u"\uFFFF",
                            WideString(1, char16_t(0xD800)),
                            WideString(1, char16_t(0xDC00))};
  Document doc;
  Node root = doc.createRoot("r");
  for (const auto& text : bad) {
    SCOPED_TRACE(lumivox::toUtf8(text));
    // The function returns an index, or -1 if every character can be written. Zero already means
    // found, as with the string holding a single zero character.
    EXPECT_GE(lumivox::xml::firstUnwritableChar(text), 0);
    EXPECT_THROW(root.addChild("v").setText(text), XmlError);
    EXPECT_THROW(root.setAttribute("a", text), XmlError);
  }
  // Tab, line feed and carriage return are the control characters below 0x20 that XML 1.0 allows,
  // and a complete surrogate pair is a valid character.
  EXPECT_EQ(lumivox::xml::firstUnwritableChar(u"tab\t lf\n cr\r \U0001F600"), -1);
}

TEST(XmlDocument, ReadsAnyDeclaredEncoding)
{
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE6\xF8\xE5</a>";
  EXPECT_EQ(Document::loadFromBytes(latin1).root().text(), u"æøå");
  // The length is given because the text holds zero bytes: 2 for the mark and 8 characters of 2
  // bytes make 18. Without a declaration, the mark alone tells the encoding.
  const std::string utf16be = std::string("\xFE\xFF\0<\0a\0>\0\xE6\0<\0/\0a\0>", 18);
  EXPECT_EQ(Document::loadFromBytes(utf16be).root().text(), u"æ");
}

TEST(XmlDocument, AMissingFileIsAnInputError)
{
  lumivox::test::TempDir dir;
  // A file that cannot be opened raises another type than bad contents do, so callers can tell the
  // two apart.
  EXPECT_THROW(Document::loadFromFile((dir / "none.xml").string()), EInOutError);
}

// A few thousand references to one large entity in attribute values once
// took half a minute and half a gigabyte before failing.
TEST(XmlDocument, ADocumentThatDeclaresEntitiesIsRefusedBeforeAnyIsExpanded)
{
  // Expanded, 4000 references to 50000 characters would make 200 million, from a document of about
  // 70000 bytes.
  const std::string big(50000, 'x');
  std::string refs;
  for (int i = 0; i < 4000; ++i)
    refs += "&big;";
  // One large entity used in an attribute, one small entity used in text, and a parameter entity
  // that nothing refers to: the declaration alone is enough for a refusal.
  const std::string cases[] = {
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY big \"" + big + "\">]><a v=\"" + refs + "\"/>",
      "<!DOCTYPE a [<!ENTITY small \"y\">]><a>&small;</a>",
      "<!DOCTYPE a [<!ENTITY % p \"z\">]><a/>",
  };
  for (const std::string& xml : cases) {
    SCOPED_TRACE(xml.substr(0, 40));
    try {
      Document::loadFromBytes(xml, "hostile.xml");
      ADD_FAILURE() << "loaded";
    } catch (const XmlError& e) {
      // The wording is checked because a refusal for some other parse error would also be an
      // XmlError.
      EXPECT_NE(e.Message.find("hostile.xml: the document declares entities"), std::string::npos)
          << e.Message;
    }
  }
  // A document type without declarations is still read.
  EXPECT_EQ(Document::loadFromBytes("<!DOCTYPE a><a>1 &amp; 2</a>").root().text(), u"1 & 2");
}

TEST(XmlDocument, NestedEntitiesAreNotExpanded)
{
  // Each level refers ten times to the one below, starting from ten characters. So e1 stands for
  // 100 characters and e9 for ten thousand million.
  std::string dtd = "<!DOCTYPE a [<!ENTITY e0 \"xxxxxxxxxx\">";
  for (int i = 1; i < 10; ++i)
    dtd += "<!ENTITY e" + std::to_string(i) + " \"" + [&] {
      std::string refs;
      for (int k = 0; k < 10; ++k)
        refs += "&e" + std::to_string(i - 1) + ";";
      return refs;
    }() + "\">";
  const std::string xml = "<?xml version=\"1.0\"?>" + dtd + "]><a><b>&e9;</b><c>1</c></a>";
  try {
    Document doc = Document::loadFromBytes(xml);
    // If the load succeeds, only the element that uses the entity may fail; its neighbour c must
    // still give its number.
    EXPECT_THROW(doc.root().child("b").text(), XmlError);
    EXPECT_EQ(doc.root().child("c").integer(), 1);
  } catch (const XmlError&) {
    // Refusing the document is as good.
  }
}
