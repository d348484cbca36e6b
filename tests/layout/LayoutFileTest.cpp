/*
 * Covers the saving and loading of Tprogram layouts. SaveProgram writes the bytes that saveToBytes
 * makes, and LoadProgram takes a file name or an already parsed xml::Document. The tests either
 * fill a Tprogram in memory or assemble XML from FileParts with counts, names or elements changed
 * on purpose, then compare with sameLayout or field by field, while BoxRecorder collects the
 * message boxes. A load that throws must leave the layout in use as it was, and a save that throws
 * must leave the old file and the Modified flag alone.
 */
#include "layout/LayoutRecords.h"

#include "LayoutTestSupport.h"
#include "layout/LumiLayout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using lumivox::fromUtf8;
using lumivox::toUtf8;
using lumivox::test::BoxRecorder;
using lumivox::test::FileParts;
using lumivox::test::layoutFile;
using lumivox::test::loadFromText;
using lumivox::test::utf16LeToUtf8;

namespace {

// Every field set away from its default somewhere, every value of every
// enumeration used, texts the 8-bit code page cannot hold.
Tprogram richLayout()
{
  Tprogram p;
  p.Mode = mEXPERIMENT;
  p.Predictor = ptAMB2BUTTONS;
  p.Language = ChineseNew;
  p.StartState = 30;
  const WideString titles[] = {u"Start – 日本語", u"Ærø & <Ølstue>", u"", u"Ελληνικά \U0001F600"};
  // Unsorted, negative and very large ids, so that a reader or writer that takes ids for places in
  // a list would fail.
  const int stateIds[] = {30, -4, 0, 2000000000};
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    Tstate& state = p.States[stateIds[s]];
    state.Title = titles[s];
    // The lowest int is written as a difference because 2147483648 does not fit an int, and
    // negating it would give a value of a wider type.
    state.ColorScheme = {s, -2147483647 - 1, INT_MAX, 0x123456, -s};
    state.BorderWidth = s * 3;
    state.DwellFactor = 50 + s;
    p.Layouts[stateIds[s]] = static_cast<Twindowstate>(s * 8 % lumivox::windowStateCount);
    // n runs on across the four states, from 0 to 47, so the remainders below reach further into
    // the enumerations than the twelve buttons of a single state would.
    for (int b = 0; b < 12; ++b, ++n) {
      Tqwbutton& button = state[b];
      button.Buttontype = static_cast<Tbuttontype>(n % lumivox::buttonTypeCount);
      button.Event = static_cast<Tevent>(n * 5 % lumivox::eventCount);
      button.Accent = static_cast<Taccent>(n % lumivox::accentCount);
      button.AddressList = static_cast<Taddresslist>(n % lumivox::addressListCount);
      button.CaptionGenerator = static_cast<Tcaptiongenerator>(n % lumivox::captionGeneratorCount);
      button.idx = n;
      // An XML reader turns a plain \r\n into \n, so this caption comes back unchanged only if the
      // carriage return is written as a character reference. The blank at the end must not be
      // trimmed either.
      button.Caption = u"Knap " + fromUtf8(std::to_string(n)) + u" \u4E2D\u6587 \"'\r\n\t end ";
      // A lone blank could be mistaken for indentation, and the other text consists of markup
      // characters that need escaping.
      button.Parameter = n % 2 ? u" " : u"<&>";
      // Buttons with n = 0, 3, 6 and so on keep -1; the others lead to the next state in the list,
      // where (3 + 1) % 4 = 0 takes the last one back to the first.
      button.NextState = n % 3 ? stateIds[(s + 1) % 4] : -1;
      button.NextStateOnEventFail = -n;
      button.Intparameter = n % 2 ? INT_MIN : INT_MAX;
      button.ColorScheme = {n, n + 1, n + 2, n + 3, -n};
      button.OverrideStateColors = n % 2 == 0;
      button.DwellFactor = 100 + n * 10;
    }
  }
  p.States[30][12].Caption = u"outside the grid"; // the writer writes it all
  p.States[77];                                   // a state without buttons
  // The ids from 100 on have a window state but no entry in States, so the round trip also shows
  // that neither list depends on the other.
  for (int k = 0; k < lumivox::windowStateCount; ++k)
    p.Layouts[100 + k] = static_cast<Twindowstate>(k);
  // The formula above may step over some events; state 78 gets one button for each of them.
  for (int e = 0; e < lumivox::eventCount; ++e)
    p.States[77 + 1][e].Event = static_cast<Tevent>(e);
  return p;
}

// Goes through bytes in memory and writes no file. An exception from the load passes on to the
// calling test.
Tprogram roundTrip(const Tprogram& p)
{
  Tprogram back;
  back.LoadProgram(lumivox::xml::Document::loadFromBytes(p.saveToBytes()));
  return back;
}

std::string writtenText(const Tprogram& p)
{
  // The saved bytes are UTF-16; as UTF-8 they can be searched with ordinary string literals.
  return utf16LeToUtf8(p.saveToBytes());
}

// Cuts one element, tags and content, out of the standard properties of a button. The closing tag
// is three characters longer than the name, for "</" and ">", which gives the length to erase. The
// element must be present with both an opening and a closing tag.
std::string propsWithout(const std::string& element)
{
  std::string props = lumivox::test::letterProperties();
  auto at = props.find("<" + element + ">");
  auto end = props.find("</" + element + ">");
  return props.erase(at, end + element.size() + 3 - at);
}

} // namespace

TEST(Tprogram, AWrittenLayoutReadsBackAsTheSameLayout)
{
  BoxRecorder boxes;
  Tprogram original = richLayout();
  original.Modified = true;
  lumivox::test::TempDir dir;
  const WideString name = fromUtf8((dir / "rich.qwl").string());
  original.SaveProgram(name);
  // A save that succeeds clears the flag; the tests of failing saves further down expect it to
  // stay set.
  EXPECT_FALSE(original.Modified);

  Tprogram back;
  back.Modified = true;
  // SaveProgram takes a wide name and LoadProgram a UTF-8 one, hence the conversion.
  back.LoadProgram(toUtf8(name));
  EXPECT_TRUE(back.sameLayout(original));
  EXPECT_TRUE(back.Document);
  EXPECT_TRUE(back.Root);
  // The twelve buttons of the grid have keys 0 to 11. Key 12 is kept by the reader as well as by
  // the writer.
  EXPECT_EQ(back.States.at(30).at(12).Caption, u"outside the grid");
  EXPECT_EQ(back.States.at(0).Title, u"");
  EXPECT_TRUE(boxes.boxes.empty());

  // And writing what was read gives the same bytes.
  EXPECT_EQ(back.saveToBytes(), original.saveToBytes());
}

TEST(Tprogram, TheFileStartsWithTheMarkTheDeclarationAndTheRootWithoutWhitespace)
{
  std::string bytes = lumivox::test::freshEditorLayout().saveToBytes();
  const std::string mark = "\xFF\xFE";
  ASSERT_EQ(bytes.substr(0, 2), mark);
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?>";
  std::string declUtf16;
  // Widens ASCII to UTF-16 with the low byte first: the character itself, then a zero byte.
  for (char c : decl) {
    declUtf16 += c;
    declUtf16 += '\0';
  }
  EXPECT_EQ(bytes.substr(2, declUtf16.size()), declUtf16);
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::string text = utf16LeToUtf8(bytes);
  // Cutting off decl.size() characters lands right behind the declaration, since the converted
  // text no longer holds the mark. Searching backwards from position 0 can match only at the very
  // start, so this tests what the rest begins with.
  EXPECT_EQ(text.substr(decl.size())
                .rfind("\r\n<LumiLayout title=\"LumiLayout Layout\">"
                       "<FILEFORMATVERSION>11</FILEFORMATVERSION>"
                       "<STARTSTATE>0</STARTSTATE><PREDICTOR>ptNORMAL</PREDICTOR>"
                       "<MODE>mNORMAL</MODE><LANGUAGE>Danish</LANGUAGE>",
                       0),
            0u);
}

TEST(Tprogram, TheFreshEditorLayoutIsWrittenElementByElement)
{
  std::string text = writtenText(lumivox::test::freshEditorLayout());
  const std::string colors =
      "<ColorScheme><Fontcolor>0</Fontcolor><Buttoncolor>-2147483633</Buttoncolor>"
      "<Highlightcolor>-2147483628</Highlightcolor><Barcolor>16777215</Barcolor>"
      "<Bordercolor>0</Bordercolor></ColorScheme>";
  EXPECT_NE(text.find("<LAYOUTS total=\"1\"><LAYOUT id=\"0\">wsEDITOR</LAYOUT></LAYOUTS>"
                      "<STATES total=\"1\"><STATE id=\"0\"><Title>Untitled</Title>" +
                      colors +
                      "<BorderWidth>1</BorderWidth><DwellFactor>100</DwellFactor>"
                      "<BUTTONS total=\"12\"><BUTTON id=\"0\">"),
            std::string::npos);
  // The 14 counts the elements that follow it, with ColorScheme as one and Properties itself left
  // out. Button 11 is the last of the twelve, so the match also fixes the closing tags and the
  // line end after the root.
  EXPECT_NE(
      text.find("<BUTTON id=\"11\"><Properties>14</Properties><Buttontype>bDEAD</Buttontype>"
                "<idx>0</idx><Caption/><NextState>-1</NextState>"
                "<NextStateOnEventFail>-1</NextStateOnEventFail><Parameter/>"
                "<Intparameter>0</Intparameter><Accent>jaBALL</Accent><Event>eNONE</Event>"
                "<AddressList>alNONE</AddressList><CaptionGenerator>cgNONE</CaptionGenerator>" +
                colors +
                "<OverrideStateColors>0</OverrideStateColors><DwellFactor>100</DwellFactor>"
                "</BUTTON></BUTTONS></STATE></STATES></LumiLayout>\r\n"),
      std::string::npos);
}

TEST(Tprogram, StatesAreWrittenInAscendingOrderAndAnEmptyStateHasNoButtons)
{
  Tprogram p;
  // Naming a state is enough to create it. They are made as 3, 1, 2 so that the order of creation
  // differs from the order of ids.
  p.States[3];
  p.States[1];
  p.States[2];
  std::string text = writtenText(p);
  auto one = text.find("<STATE id=\"1\">");
  auto two = text.find("<STATE id=\"2\">");
  auto three = text.find("<STATE id=\"3\">");
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
  // find returns the largest possible position when it finds nothing. With one < two < three
  // already checked, finding the third proves that the other two were found as well.
  EXPECT_NE(three, std::string::npos);
  EXPECT_NE(text.find("<BUTTONS total=\"0\"/>"), std::string::npos);
  EXPECT_NE(text.find("<LAYOUTS total=\"0\"/>"), std::string::npos);
}

TEST(Tprogram, APrettyPrintedUtf8FileWithCommentsReadsLikeOurOwn)
{
  BoxRecorder boxes;
  Tprogram p;
  p.LoadProgram(LUMIVOX_TEST_DATA_DIR "/fixtures/pretty-utf8.qwl");
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(p.StartState, 2);
  EXPECT_EQ(p.Predictor, ptAMB2BUTTONS);
  EXPECT_EQ(p.Mode, mEXPERIMENT);
  EXPECT_EQ(p.Language, Japanese);
  EXPECT_EQ(p.Layouts, (Tlayouts{{2, wsINPUT}, {7, wsALLBUTTONS}}));
  ASSERT_EQ(p.States.size(), 2u);
  const Tstate& s = p.States.at(2);
  EXPECT_EQ(s.Title, u"日本語 – Ærø");
  EXPECT_EQ(s.ColorScheme, (Tcolorscheme{255, clBtnFace, clBtnHighlight, 16777215, 0}));
  EXPECT_EQ(s.BorderWidth, 3);
  EXPECT_EQ(s.DwellFactor, 80);
  ASSERT_EQ(s.size(), 2u);
  // Fields not set here keep the defaults of Tqwbutton, so the comparison also checks that the
  // load leaves them at those defaults.
  Tqwbutton save;
  save.Buttontype = bEVENT;
  save.Caption = u"Gem";
  save.NextState = 7;
  save.Intparameter = 5;
  save.Accent = jaDOUBLESTROKE;
  save.Event = eSAVE;
  save.AddressList = alCC;
  save.CaptionGenerator = cgADDDATE;
  save.ColorScheme = {1, 2, 3, 4, 5};
  save.OverrideStateColors = true;
  save.DwellFactor = 150;
  EXPECT_EQ(s.at(0), save);
  Tqwbutton space;
  space.Buttontype = bCHAR;
  space.Caption = u" ";
  // Blanks between elements are skipped as indentation, but a blank that is the whole content of
  // an element is a value and has to survive.
  space.Parameter = u" ";
  EXPECT_EQ(s.at(5), space);
  EXPECT_TRUE(p.States.at(7).empty());

  // Our own file of the same layout reads the same.
  EXPECT_TRUE(roundTrip(p).sameLayout(p));
}

TEST(Tprogram, TheVersionDecidesWhetherPredictorAndModeAreRead)
{
  struct Case {
    int version;
    bool warns;
    Tpredictor predictor;
    Tmode mode;
  };
  // Versions below 1 warn and still load. The predictor is taken from the file from version 7 on
  // and the mode from version 10 on. For version 6 the Predictor set beforehand therefore stays,
  // and for version 9 the file's mEXPERIMENT does not arrive.
  const Case cases[] = {
      {0, true, ptAMB2BUTTONS, mNORMAL},       {-3, true, ptAMB2BUTTONS, mNORMAL},
      {1, false, ptAMB2BUTTONS, mNORMAL},      {6, false, ptAMB2BUTTONS, mNORMAL},
      {7, false, ptAMB6BUTTONS, mNORMAL},      {9, false, ptAMB6BUTTONS, mNORMAL},
      {10, false, ptAMB6BUTTONS, mEXPERIMENT}, {11, false, ptAMB6BUTTONS, mEXPERIMENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    BoxRecorder boxes;
    Tprogram p;
    p.Predictor = ptAMB2BUTTONS; // what the record held before
    p.Modified = true;
    FileParts parts;
    parts.version = c.version;
    loadFromText(p, layoutFile(parts));
    EXPECT_EQ(p.Predictor, c.predictor);
    EXPECT_EQ(p.Mode, c.mode);
    EXPECT_EQ(p.Language, English);
    // Holds the version that is written, not the one just read: a file of version 1 also ends at
    // 11.
    EXPECT_EQ(p.Version, 11);
    EXPECT_FALSE(p.Modified);
    EXPECT_EQ(p.States.size(), 1u);
    ASSERT_EQ(boxes.boxes.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_EQ(boxes.boxes[0].text, "The layout has an unknown version number. It may not load "
                                     "correctly on this version of the program!");
      EXPECT_EQ(boxes.boxes[0].caption, "Warning");
      EXPECT_EQ(boxes.boxes[0].flags, MB_OK | MB_ICONWARNING);
    }
  }
}

TEST(Tprogram, ANewerVersionIsRefusedAfterTheWarningAndTheLayoutStays)
{
  BoxRecorder boxes;
  Tprogram p = richLayout();
  p.Modified = true;
  const Tprogram before = p;
  FileParts parts;
  // One above the 11 that the writer puts out. Versions 0 and -3 warn and go on; this one warns
  // and then throws.
  parts.version = 12;
  EXPECT_THROW(loadFromText(p, layoutFile(parts)), lumivox::LayoutFileError);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Warning");
  EXPECT_TRUE(p.sameLayout(before));
}

TEST(Tprogram, AnnouncedCountsAreHonouredFewerChildrenFailMoreAreIgnored)
{
  struct Case {
    const char* what;
    FileParts parts;
    bool loads;
    // Only looked at when the file loads, so the failing cases leave them out and they become 0.
    std::size_t layouts, states, buttons;
  };
  // Begins with the default FileParts and changes only what a case is about, so a failure can be
  // traced to that one change.
  auto with = [](auto change) {
    FileParts p;
    change(p);
    return p;
  };
  using lumivox::test::layoutXml;
  using lumivox::test::letterButtonXml;
  using lumivox::test::stateXml;
  const std::string threeLayouts = layoutXml(0) + layoutXml(1) + layoutXml(2);
  const std::string threeButtons = letterButtonXml(0) + letterButtonXml(1) + letterButtonXml(2);
  // A total says how many children are read. With 2 of 3 the third is ignored, with 4 of 3 the
  // load fails for want of a fourth, and a negative total fails too. A foreign element matters
  // only inside that number: as the second of 2 it is an error, behind the first of 1 it is not
  // looked at.
  const Case cases[] = {
      {"layouts 2 of 3", with([&](FileParts& p) { p.layouts = threeLayouts, p.layoutTotal = 2; }),
       true, 2, 1, 1},
      {"layouts 4 of 3", with([&](FileParts& p) { p.layouts = threeLayouts, p.layoutTotal = 4; }),
       false},
      {"layouts -1", with([&](FileParts& p) { p.layoutTotal = -1; }), false},
      {"layouts 0 of 1", with([&](FileParts& p) { p.layoutTotal = 0; }), true, 0, 1, 1},
      {"states 1 of 2",
       with([&](FileParts& p) { p.states = stateXml(0, "", 0) + stateXml(1, "", 0); }), true, 1, 1,
       0},
      {"states 3 of 2", with([&](FileParts& p) {
         p.states = stateXml(0, "", 0) + stateXml(1, "", 0);
         p.stateTotal = 3;
       }),
       false},
      {"states huge", with([&](FileParts& p) { p.stateTotal = 2147483647; }), false},
      {"buttons 2 of 3", with([&](FileParts& p) { p.states = stateXml(0, threeButtons, 2); }), true,
       1, 1, 2},
      {"buttons 4 of 3", with([&](FileParts& p) { p.states = stateXml(0, threeButtons, 4); }),
       false},
      {"buttons -2", with([&](FileParts& p) { p.states = stateXml(0, threeButtons, -2); }), false},
      {"a stranger among the announced buttons", with([&](FileParts& p) {
         p.states = stateXml(0, letterButtonXml(0) + "<Other/>" + letterButtonXml(1), 2);
       }),
       false},
      {"a stranger after the announced buttons",
       with([&](FileParts& p) { p.states = stateXml(0, letterButtonXml(0) + "<Other/>", 1); }),
       true, 1, 1, 1},
      {"text among the buttons",
       with([&](FileParts& p) { p.states = stateXml(0, "stray" + letterButtonXml(0), 1); }), false},
      {"no BUTTONS", with([&](FileParts& p) {
         p.states = "<STATE id=\"0\"><Title/>" + lumivox::test::colorsXml() +
                    "<BorderWidth>1</BorderWidth><DwellFactor>100</DwellFactor></STATE>";
       }),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tprogram p;
    if (!c.loads) {
      EXPECT_THROW(loadFromText(p, layoutFile(c.parts)), Exception);
      continue;
    }
    loadFromText(p, layoutFile(c.parts));
    EXPECT_EQ(p.Layouts.size(), c.layouts);
    EXPECT_EQ(p.States.size(), c.states);
    // The first state is the one with the lowest id, which is state 0 in these cases.
    EXPECT_EQ(p.States.begin()->second.size(), c.buttons);
  }
}

TEST(Tprogram, PropertiesCountsThePropertyElementsOfAButton)
{
  using lumivox::test::buttonXml;
  using lumivox::test::letterProperties;
  struct Case {
    const char* what;
    std::string button;
    bool loads;
    WideString caption;
  };
  std::string reversed;
  {
    // The same fourteen elements, last first.
    lumivox::xml::Document doc =
        lumivox::xml::Document::loadFromBytes("<b>" + letterProperties("\xC3\x85") + "</b>");
    std::vector<lumivox::xml::Node> kids = doc.root().children();
    lumivox::xml::Document out;
    lumivox::xml::Node b = out.createRoot("b");
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      lumivox::xml::Node copy = b.addChild(it->name());
      // The colour scheme holds elements of its own, so its children are copied one by one; the
      // other properties hold only text.
      if (it->name() == "ColorScheme")
        for (const auto& c : it->children())
          copy.addChild(c.name()).setText(c.text());
      else
        copy.setText(it->text());
    }
    std::string text = utf16LeToUtf8(out.saveToBytes());
    // Takes what lies between the tags of the helper root; 3 is the length of "<b>".
    reversed = text.substr(text.find("<b>") + 3, text.find("</b>") - text.find("<b>") - 3);
  }
  // Properties may stand anywhere and gives the number of other children to read. So 13 suits a
  // button without its caption and 14 does not. With 2, the unknown third element is never
  // reached; with 15, the fifteenth child is the unknown Colour and the load fails. The id
  // 4294967296 is one more than 32 bits can hold.
  const Case cases[] = {
      {"in another order", buttonXml(0, "<Properties>14</Properties>" + reversed), true, u"Å"},
      {"13 and no caption", buttonXml(0, "<Properties>13</Properties>" + propsWithout("Caption")),
       true, u""},
      {"14 and no caption", buttonXml(0, "<Properties>14</Properties>" + propsWithout("Caption")),
       false},
      {"Properties last", buttonXml(0, letterProperties() + "<Properties>14</Properties>"), true,
       u"a"},
      {"2: only the first two children",
       buttonXml(0, "<Properties>2</Properties><Buttontype>bCHAR</Buttontype><Caption>c</Caption>"
                    "<Unknown/>"),
       true, u"c"},
      {"twice: the later value stays",
       buttonXml(0, "<Properties>2</Properties><Caption>x</Caption><Caption>y</Caption>"), true,
       u"y"},
      {"an unknown element",
       buttonXml(0, "<Properties>15</Properties>" + letterProperties() + "<Colour>1</Colour>"),
       false},
      {"a name in another case", buttonXml(0, "<Properties>1</Properties><caption>x</caption>"),
       false},
      {"no Properties", buttonXml(0, letterProperties()), false},
      {"negative Properties", buttonXml(0, "<Properties>-1</Properties>"), false},
      {"huge Properties", buttonXml(0, "<Properties>2147483647</Properties>"), false},
      {"text among the properties",
       buttonXml(0, "<Properties>1</Properties>stray<Caption>x</Caption>"), false},
      {"no id", "<BUTTON><Properties>0</Properties></BUTTON>", false},
      {"an id beyond 32 bits", "<BUTTON id=\"4294967296\"><Properties>0</Properties></BUTTON>",
       false},
      {"a bad integer", buttonXml(0, "<Properties>1</Properties><NextState>one</NextState>"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileParts parts;
    parts.states = lumivox::test::stateXml(0, c.button, 1);
    Tprogram p;
    if (!c.loads) {
      EXPECT_THROW(loadFromText(p, layoutFile(parts)), Exception);
      // The record was new, so a state found here could only have come from a load that broke off
      // halfway.
      EXPECT_TRUE(p.States.empty());
      continue;
    }
    loadFromText(p, layoutFile(parts));
    EXPECT_EQ(p.States.at(0).at(0).Caption, c.caption);
  }
}

TEST(Tprogram, TheLaterOfTwoEqualIdsWins)
{
  using namespace lumivox::test;
  FileParts parts;
  parts.layouts = layoutXml(0, "wsINPUT") + layoutXml(0, "wsMUSIC");
  parts.layoutTotal = 2;
  // The second state 4 replaces the first as a whole and is not merged with it: the title becomes
  // "second" and both buttons are gone.
  parts.states = stateXml(4, letterButtonXml(1, "x") + letterButtonXml(1, "y"), 2, "first") +
                 stateXml(4, "", 0, "second");
  parts.stateTotal = 2;
  Tprogram p;
  loadFromText(p, layoutFile(parts));
  EXPECT_EQ(p.Layouts, (Tlayouts{{0, wsMUSIC}}));
  ASSERT_EQ(p.States.size(), 1u);
  EXPECT_EQ(p.States.at(4).Title, u"second");
  EXPECT_TRUE(p.States.at(4).empty());

  parts.states = stateXml(4, letterButtonXml(1, "x") + letterButtonXml(1, "y"), 2);
  parts.stateTotal = 1;
  // Loads into the same record, which still holds the state titled "second"; a load replaces the
  // earlier states and does not add to them.
  loadFromText(p, layoutFile(parts));
  EXPECT_EQ(p.States.at(4).at(1).Caption, u"y");
}

TEST(Tprogram, UnknownEnumerationNamesAreNoErrors)
{
  using namespace lumivox::test;
  BoxRecorder boxes;
  // "bchar" differs from a valid name only in its case. The valid DwellFactor stands last to show
  // that reading goes on after names that are not recognised.
  std::string props = "<Properties>6</Properties><Buttontype>bchar</Buttontype>"
                      "<Event></Event><Accent>jaX</Accent><AddressList>alALL</AddressList>"
                      "<CaptionGenerator>cgNEW</CaptionGenerator><DwellFactor>150</DwellFactor>";
  FileParts parts;
  parts.states = stateXml(0, buttonXml(3, props), 1);
  parts.layouts = layoutXml(0, "wsNOWHERE");
  parts.predictor = "ptNEW";
  parts.mode = "";
  parts.language = "Klingon";
  Tprogram p;
  // Set to the other value first, so that mNORMAL below proves the empty name was replaced and did
  // not simply leave the old mode in place.
  p.Mode = mEXPERIMENT;
  loadFromText(p, layoutFile(parts));
  const Tqwbutton& b = p.States.at(0).at(3);
  EXPECT_EQ(b.Buttontype, bDEAD);
  // An empty event becomes eINVALID, not the eNONE that an untouched button is written with.
  EXPECT_EQ(b.Event, eINVALID);
  EXPECT_EQ(b.Accent, jaBALL);
  EXPECT_EQ(b.AddressList, alNONE);
  EXPECT_EQ(b.CaptionGenerator, cgNONE);
  EXPECT_EQ(b.DwellFactor, 150);
  EXPECT_EQ(p.Layouts.at(0), wsEDITOR);
  EXPECT_EQ(p.Predictor, ptNORMAL);
  EXPECT_EQ(p.Mode, mNORMAL);
  EXPECT_EQ(p.Language, English);
  // Names such as "bchar", "jaX" and "Klingon" are replaced without a message. Two boxes appear in
  // total, and the second shows the unknown caption generator.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, "kez");
  EXPECT_EQ(boxes.boxes[0].text, "");
  EXPECT_EQ(boxes.boxes[1].caption, "kez, 3261");
  EXPECT_EQ(boxes.boxes[1].text, "cgNEW");
}

TEST(Tprogram, AFailedLoadLeavesTheLayoutInUseAsItWas)
{
  using namespace lumivox::test;
  // From the top: an error in the last state, a wrong root element, a root that lacks nearly all
  // its elements, and text that is not well-formed XML. They fail at different depths of the load.
  const std::string damaged[] = {
      // the last state is damaged: everything before it was read fine
      layoutFile([] {
        FileParts p;
        // State 1 announces two buttons and holds one, so the load fails only after state 0 has
        // been read in full.
        p.states = stateXml(0, letterButtonXml(0), 1) + stateXml(1, letterButtonXml(0), 2);
        p.stateTotal = 2;
        return p;
      }()),
      "<STATES total=\"0\"/>",
      "<LumiLayout><FILEFORMATVERSION>11</FILEFORMATVERSION></LumiLayout>",
      "<LumiLayout>",
  };
  for (const auto& xml : damaged) {
    SCOPED_TRACE(xml.substr(0, 60));
    Tprogram p = richLayout();
    p.Modified = true;
    // Stands for the document of an earlier load. It is compared by pointer below, so even an
    // equal but newly made document would fail the test.
    auto keptDocument = std::make_shared<lumivox::xml::Document>();
    p.Document = keptDocument;
    const Tprogram before = p;
    EXPECT_THROW(loadFromText(p, xml), Exception);
    EXPECT_TRUE(p.sameLayout(before));
    EXPECT_EQ(p.Document, keptDocument);
  }
}

TEST(Tprogram, LoadErrorsNameTheFileAndThePlace)
{
  using namespace lumivox::test;
  lumivox::test::TempDir dir;
  FileParts parts;
  parts.states = stateXml(6, buttonXml(9, "<Properties>1</Properties><Wrong/>"), 1);
  auto path = dir.write("bad.qwl", layoutFile(parts));
  Tprogram p;
  // The message has to be examined, which EXPECT_THROW does not allow. FAIL catches a load that
  // wrongly succeeds.
  try {
    p.LoadProgram(path.string());
    FAIL();
  } catch (const lumivox::LayoutFileError& e) {
    // The message narrows from the outside in: the file, state 6, button 9, and last the cause.
    EXPECT_EQ(e.Message, path.string() + ": State 6: Button 9: A button holds the unknown element "
                                         "<Wrong>");
  }
  // A file that cannot be opened gives the input and output error, not the LayoutFileError used
  // for bad content.
  EXPECT_THROW(p.LoadProgram((dir / "missing.qwl").string()), EInOutError);
}

TEST(Tprogram, ASaveThatCannotCarryATextFailsAndLeavesTheOldFile)
{
  lumivox::test::TempDir dir;
  const auto path = dir / "layout.qwl";
  const WideString name = fromUtf8(path.string());
  Tprogram p = lumivox::test::freshEditorLayout();
  // Puts a good file in place first, so that there are old bytes for the failing saves to leave
  // alone.
  p.SaveProgram(name);
  const std::string old = dir.read("layout.qwl");

  struct Case {
    const char* what;
    // Puts a character into one text that XML 1.0 cannot carry, not even as a character reference.
    std::function<void(Tprogram&)> spoil;
    const char* where;
  };
  // The title with a NUL states its length of 3, because without it the string would end at the
  // NUL and hold nothing but "a".
  const Case cases[] = {
      {"bell in a caption", [](Tprogram& q) { q.States[0][4].Caption = u"ding\a"; },
       "the caption of button 4 of state 0 holds the character U+0007"},
      {"NUL in a title", [](Tprogram& q) { q.States[0].Title = WideString(u"a\0b", 3); },
       "the title of state 0 holds the character U+0000"},
      {"lone surrogate in a parameter",
       [](Tprogram& q) { q.States[0][11].Parameter = WideString(1, char16_t(0xD83D)); },
       "the parameter of button 11 of state 0 holds the character U+D83D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a copy, so that the damage of one case does not reach the next.
    Tprogram q = p;
    c.spoil(q);
    q.Modified = true;
    try {
      q.SaveProgram(name);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_NE(e.Message.find(c.where), std::string::npos) << e.Message;
    }
    // The flag stays set because nothing has reached the file.
    EXPECT_TRUE(q.Modified);
    EXPECT_EQ(dir.read("layout.qwl"), old);
  }
  std::error_code ec;
  // The folder must hold layout.qwl and nothing else, so a failed save may not leave a temporary
  // file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path(), ec), {}), 1);
}

TEST(Tprogram, ASaveToAFolderThatCannotBeWrittenFailsAndKeepsModified)
{
  lumivox::test::TempDir dir;
  Tprogram p = lumivox::test::freshEditorLayout();
  p.Modified = true;
  // The folder "no/such" does not exist, and the save reports that instead of creating it.
  EXPECT_THROW(p.SaveProgram(fromUtf8((dir / "no" / "such" / "x.qwl").string())), EInOutError);
  EXPECT_TRUE(p.Modified);
}

TEST(Tprogram, OurLayoutReEncodedByAnotherToolReadsTheSame)
{
  Tprogram source = lumivox::test::freshEditorLayout();
  // The emoji lies beyond U+FFFF and takes two UTF-16 units, so both byte orders are also tested
  // on a surrogate pair.
  source.States[0].Title = u"Ǆ 한국어 \U0001F600";
  source.States[0][3].Caption = u"Ærø\r\n";
  const std::string ours = utf16LeToUtf8(source.saveToBytes());
  // Splits our own text at the root element, so that the cases can combine the same content with
  // other declarations and encodings.
  const std::string body = ours.substr(ours.find("<LumiLayout"));
  const std::string ourDecl = ours.substr(0, ours.find("<LumiLayout"));
  auto utf16 = [](const std::string& utf8, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Walks over UTF-16 units, not characters; a surrogate pair goes out as two units in their
    // order, and only the bytes within a unit change places.
    for (char16_t c : fromUtf8(utf8)) {
      char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      bytes += bigEndian ? hi : lo;
      bytes += bigEndian ? lo : hi;
    }
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Our declaration names utf-16, yet UTF-8 bytes under it must still load, with or without a
  // mark. The encoding is therefore settled by the bytes, and the declared name must not override
  // them.
  const Case cases[] = {
      {"UTF-16 LE, plain declaration", utf16("<?xml version=\"1.0\"?>\n" + body, false)},
      {"UTF-16 BE, our declaration", utf16(ourDecl + body, true)},
      {"UTF-16 LE, no declaration", utf16(body, false)},
      {"UTF-8 with its mark, our declaration kept", "\xEF\xBB\xBF" + ourDecl + body},
      {"UTF-8 without a mark, our declaration kept", ourDecl + body},
      {"UTF-8, its own declaration", "<?xml version='1.0' encoding='UTF-8'?>" + body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tprogram p;
    p.LoadProgram(lumivox::xml::Document::loadFromBytes(c.bytes));
    EXPECT_TRUE(p.sameLayout(source));
  }
}
