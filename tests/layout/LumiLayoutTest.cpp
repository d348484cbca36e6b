/*
 * Tests the typed wrappers around the XML tree of a layout file. GetLumiLayout gives the root
 * wrapper, from which lists, items and fields are reached step by step. Reading is lenient for
 * texts and strict for integers: a missing text is empty, while a missing or malformed number
 * throws. The last test writes through the setters and reads the same document again.
 */
#include "layout/LumiLayout.h"

#include <gtest/gtest.h>

using lumivox::xml::Document;
using lumivox::xml::XmlError;

namespace {

// The document is local, so the tests rely on the returned wrapper keeping the tree usable after
// this function ends. The result is null when the root element is another one.
std::shared_ptr<TXMLLumiLayoutType> rootOf(const std::string& xml)
{
  Document doc = Document::loadFromBytes(xml);
  return GetLumiLayout(doc);
}

} // namespace

TEST(TXMLLumiLayoutType, AnnouncedTotalIsTheAttributeNotTheItemCount)
{
  // The announced 3 and the actual 2 differ on purpose; items are bounded by the actual count, so
  // index 2 already throws.
  auto root = rootOf("<LumiLayout><STATES total=\"3\"><STATE id=\"0\"/><STATE id=\"1\"/>"
                     "</STATES></LumiLayout>");
  ASSERT_TRUE(root);
  TXMLSTATESType states = root->Get_STATES();
  EXPECT_EQ(states.Get_total(), 3);
  EXPECT_EQ(states.Count(), 2);
  EXPECT_EQ(states.Get_STATE(1).Get_id(), 1);
  EXPECT_THROW(states.Get_STATE(2), XmlError);
  EXPECT_THROW(states.Get_STATE(-1), XmlError);
}

TEST(TXMLBUTTONSType, ItemsAreTheButtonElementsOnly)
{
  // Positions count BUTTON elements only: Other is skipped, and position 1 holds the button with
  // id 9. The id is independent of the position.
  auto root = rootOf("<LumiLayout><STATES><STATE><BUTTONS><BUTTON id=\"4\"/><Other/>"
                     "<BUTTON id=\"9\"/></BUTTONS></STATE></STATES></LumiLayout>");
  TXMLBUTTONSType buttons = root->Get_STATES().Get_STATE(0).Get_BUTTONS();
  ASSERT_EQ(buttons.Count(), 2);
  EXPECT_EQ(buttons.Get_BUTTON(0).Get_id(), 4);
  EXPECT_EQ(buttons.Get_BUTTON(1).Get_id(), 9);
}

TEST(TXMLBUTTONType, ReadsItsFieldsAsIntegersAndTexts)
{
  // Both the button and its state have a ColorScheme, each with a different colour. A getter must
  // look at direct children only, or the state, whose own scheme comes last, would find the
  // button's.
  auto root = rootOf(
      "<LumiLayout><STATES><STATE><Title/><BorderWidth></BorderWidth><BUTTONS><BUTTON id=\"2\">"
      "<Properties>14</Properties><OverrideStateColors>1</OverrideStateColors>"
      "<Caption>Hej &amp; dav</Caption><NextState>-1</NextState>"
      "<ColorScheme><Buttoncolor>-2147483633</Buttoncolor></ColorScheme>"
      "</BUTTON></BUTTONS><ColorScheme><Fontcolor>255</Fontcolor></ColorScheme></STATE></STATES>"
      "</LumiLayout>");
  TXMLSTATEType state = root->Get_STATES().Get_STATE(0);
  TXMLBUTTONType button = state.Get_BUTTONS().Get_BUTTON(0);
  EXPECT_EQ(button.Get_Properties(), 14);
  EXPECT_EQ(button.Get_OverrideStateColors(), 1);
  EXPECT_EQ(button.Get_Caption(), u"Hej & dav");
  EXPECT_EQ(button.Get_NextState(), -1);
  EXPECT_EQ(button.Get_ColorScheme().Get_Buttoncolor(), -2147483633);
  EXPECT_EQ(state.Get_ColorScheme().Get_Fontcolor(), 255);
  EXPECT_EQ(state.Get_Title(), u"");
  EXPECT_EQ(button.Get_Parameter(), u"");          // missing text element
  EXPECT_THROW(state.Get_BorderWidth(), XmlError); // empty
  EXPECT_THROW(button.Get_idx(), XmlError);        // missing
  // The scheme exists but holds only Buttoncolor; the state's Fontcolor of 255 does not stand in
  // for the missing one.
  EXPECT_THROW(button.Get_ColorScheme().Get_Fontcolor(), XmlError);
  EXPECT_THROW(state.Get_BUTTONS().Get_BUTTON(0).Get_ColorScheme().Get_Barcolor(), XmlError);
}

TEST(TXMLLumiLayoutType, AMissingListGivesAnEmptyNodeWhoseTotalFails)
{
  auto root = rootOf("<LumiLayout><FILEFORMATVERSION>x</FILEFORMATVERSION></LumiLayout>");
  // A missing list can still be counted, giving 0, but its total cannot be read, so check exists()
  // first where the list may be absent.
  EXPECT_FALSE(root->Get_LAYOUTS().exists());
  EXPECT_EQ(root->Get_LAYOUTS().Count(), 0);
  EXPECT_THROW(root->Get_LAYOUTS().Get_total(), XmlError);
  EXPECT_THROW(root->Get_FILEFORMATVERSION(), XmlError);
  EXPECT_EQ(root->Get_LANGUAGE(), u"");
}

TEST(TXMLSTATEType, AnElementHoldingElementsCannotBeReadAsAValue)
{
  // Nested elements make even a text field throw, unlike an empty or missing one, which reads as
  // an empty string.
  auto root = rootOf("<LumiLayout><STATES><STATE><Title><b>x</b></Title>"
                     "<DwellFactor><n>1</n></DwellFactor></STATE></STATES></LumiLayout>");
  TXMLSTATEType state = root->Get_STATES().Get_STATE(0);
  EXPECT_THROW(state.Get_Title(), XmlError);
  EXPECT_THROW(state.Get_DwellFactor(), XmlError);
}

TEST(GetLumiLayout, ADocumentWithAnotherRootIsNoLayout)
{
  EXPECT_FALSE(rootOf("<STATES total=\"0\"/>"));
}

TEST(GetLumiLayout, AnEmptyDocumentGetsTheRootElement)
{
  // With no root at all, GetLumiLayout adds one to the document, whereas a root of another name
  // gives null.
  Document doc;
  auto root = GetLumiLayout(doc);
  ASSERT_TRUE(root);
  EXPECT_EQ(doc.root().name(), "LumiLayout");
  EXPECT_TRUE(doc.root().children().empty());
}

TEST(TXMLLumiLayoutType, SettersWriteWhatGettersRead)
{
  Document doc;
  auto root = GetLumiLayout(doc);
  root->Set_title(u"T");
  root->Set_FILEFORMATVERSION(11);
  root->Set_FILEFORMATVERSION(10); // replaces, no second element
  root->Set_LANGUAGE(u"Japanese");
  TXMLSTATESType states = TXMLSTATESType(doc.root().addChild("STATES"));
  TXMLSTATEType second = states.Add();
  second.Set_id(2);
  // Insert(0) puts this state before the one already added, so the ids read back as 1, 2 although
  // 2 was written first.
  TXMLSTATEType first = states.Insert(0);
  first.Set_id(1);
  first.Set_Title(u"Første");
  // Taken from Count() only after both states are in; set earlier, the attribute would announce
  // too few.
  states.Set_total(states.Count());

  // A second wrapper over the same document shows that the values live in the tree and that the
  // existing root is reused.
  auto again = GetLumiLayout(doc);
  EXPECT_EQ(again->Get_title(), u"T");
  EXPECT_EQ(again->Get_FILEFORMATVERSION(), 10);
  EXPECT_EQ(doc.root().childElements("FILEFORMATVERSION").size(), 1u);
  EXPECT_EQ(again->Get_LANGUAGE(), u"Japanese");
  EXPECT_EQ(again->Get_STATES().Get_total(), 2);
  EXPECT_EQ(again->Get_STATES().Get_STATE(0).Get_id(), 1);
  EXPECT_EQ(again->Get_STATES().Get_STATE(0).Get_Title(), u"Første");
  EXPECT_EQ(again->Get_STATES().Get_STATE(1).Get_id(), 2);
}
