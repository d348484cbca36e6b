/*
 * Pins how the layout enumerations turn into text and back: the names, the numbers behind them,
 * and what happens to a name or value that is not known. A table of lambda pairs lets one loop
 * carry nine enumerations from number to name and back, while a second table holds chosen names to
 * literal numbers. A BoxRecorder is set up where message boxes matter, so a box that must appear
 * and one that must not are both checked. Unknown names are not handled alike: some readers show a
 * box, some fall back silently, and the accent reader leaves its target alone.
 */
#include "layout/QwDefs.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using lumivox::toUtf8;
using lumivox::test::BoxRecorder;

namespace {

// One enumeration seen through its two conversions.
struct Vocabulary {
  // Goes into the failure trace, since the assertions in the loop are the same lines for every
  // enumeration.
  const char* what;
  // The values are taken to run from 0 to count - 1 without a gap, because the loop casts each
  // number in that range.
  int count;
  std::function<WideString(int)> toName;
  std::function<int(const WideString&)> fromName; // from a fresh target
};

// Some readers fill a reference and others return the value; the lambdas bring both shapes to int
// so that one loop can compare them.
std::vector<Vocabulary> vocabularies()
{
  return {
      {"Tevent", lumivox::eventCount, [](int v) { return EventToString(static_cast<Tevent>(v)); },
       [](const WideString& n) {
         Tevent t = eNONE;
         StringToEvent(t, n);
         return int(t);
       }},
      {"Tbuttontype", lumivox::buttonTypeCount,
       [](int v) { return ButtonTypeToString(static_cast<Tbuttontype>(v)); },
       [](const WideString& n) {
         Tbuttontype t = bDEAD;
         StringToButtonType(t, n);
         return int(t);
       }},
      {"Twindowstate", lumivox::windowStateCount,
       [](int v) { return WindowStateToString(static_cast<Twindowstate>(v)); },
       [](const WideString& n) {
         Twindowstate t = wsEDITOR;
         StringToWindowState(t, n);
         return int(t);
       }},
      {"Taccent", lumivox::accentCount,
       [](int v) { return AccentToString(static_cast<Taccent>(v)); },
       [](const WideString& n) {
         // An unknown name leaves this target as it is, so a reader that did nothing could pass
         // for jaBALL alone and would fail for the other accents.
         Taccent t = jaBALL;
         StringToAccent(t, n);
         return int(t);
       }},
      {"Taddresslist", lumivox::addressListCount,
       [](int v) { return AddressListToString(static_cast<Taddresslist>(v)); },
       [](const WideString& n) {
         Taddresslist t = alNONE;
         StringToAddressList(t, n);
         return int(t);
       }},
      {"Tcaptiongenerator", lumivox::captionGeneratorCount,
       [](int v) { return CaptionGeneratorToString(static_cast<Tcaptiongenerator>(v)); },
       [](const WideString& n) {
         Tcaptiongenerator t = cgNONE;
         StringToCaptionGenerator(t, n);
         return int(t);
       }},
      {"Tmode", lumivox::modeCount, [](int v) { return ModeToString(static_cast<Tmode>(v)); },
       [](const WideString& n) { return int(StringToMode(n)); }},
      {"Tpredictor", lumivox::predictorCount,
       [](int v) { return PredictorToString(static_cast<Tpredictor>(v)); },
       [](const WideString& n) { return int(StringToPredictor(n)); }},
      {"Tlayoutlanguage", lumivox::languageCount,
       [](int v) { return LanguageToString(static_cast<Tlayoutlanguage>(v)); },
       [](const WideString& n) { return int(StringToLanguage(n)); }},
  };
}

} // namespace

TEST(QwDefs, EveryValueOfEveryEnumerationGoesToADistinctNameAndBack)
{
  BoxRecorder boxes;
  for (const auto& v : vocabularies()) {
    SCOPED_TRACE(v.what);
    // Collects the names of one enumeration. Two values sharing a name could not both be read
    // back.
    std::set<WideString> names;
    for (int value = 0; value < v.count; ++value) {
      WideString name = v.toName(value);
      EXPECT_FALSE(name.empty());
      EXPECT_TRUE(names.insert(name).second) << toUtf8(name) << " twice";
      EXPECT_EQ(v.fromName(name), value) << toUtf8(name);
    }
  }
  // The recorder lives through the whole loop, so a reader that warns about a valid name is caught
  // even if the value came out right.
  EXPECT_TRUE(boxes.boxes.empty());
}

// The round trip above would still pass if enumerators and names were reordered together. Literal
// numbers catch that: number 2 has to give "eSAVE" whatever the enumeration says.
TEST(QwDefs, ValuesKeepTheirFixedNumbers)
{
  struct Case {
    const char* name;
    int value;
    std::function<WideString(int)> toName;
  };
  auto ev = [](int v) { return EventToString(static_cast<Tevent>(v)); };
  auto bt = [](int v) { return ButtonTypeToString(static_cast<Tbuttontype>(v)); };
  auto ws = [](int v) { return WindowStateToString(static_cast<Twindowstate>(v)); };
  auto lang = [](int v) { return LanguageToString(static_cast<Tlayoutlanguage>(v)); };
  const Case cases[] = {
      {"eINVALID", 0, ev},
      {"eSAVE", 2, ev},
      {"eNONE", 4, ev},
      {"eWWWSTOPLOADING", 75, ev},
      {"eCONFIGSAVEUSERLANGUAGE", 83, ev},
      {"eUSERSENTENCE", 119, ev},
      {"eMINIMIZE", 163, ev},
      {"eEXIT", 183, ev},
      {"eKEZTEST", 221, ev},
      {"eINPUTCHINESEORENGLISH", 223, ev},
      {"bMLC", 0, bt},
      {"bDEAD", 9, bt},
      {"bEVENT", 10, bt},
      {"bNEWLINE", 19, bt},
      {"bCHINESE", 22, bt},
      {"wsEDITOR", 0, ws},
      {"wsEDITOR2", 1, ws},
      {"wsALLBUTTONS", 10, ws},
      {"wsWEBBROWSER", 24, ws},
      {"wsWEBBROWSER1", 25, ws},
      {"wsCHINESE", 26, ws},
      {"jaDOUBLESTROKE", 1, [](int v) { return AccentToString(static_cast<Taccent>(v)); }},
      {"alBCC", 3, [](int v) { return AddressListToString(static_cast<Taddresslist>(v)); }},
      {"cgMLW", 3,
       [](int v) { return CaptionGeneratorToString(static_cast<Tcaptiongenerator>(v)); }},
      {"cgRECENTFILE", 6,
       [](int v) { return CaptionGeneratorToString(static_cast<Tcaptiongenerator>(v)); }},
      {"mEXPERIMENT", 1, [](int v) { return ModeToString(static_cast<Tmode>(v)); }},
      {"ptAMB2BUTTONS", 2, [](int v) { return PredictorToString(static_cast<Tpredictor>(v)); }},
      {"Danish", 0, lang},
      {"ChineseNew", 6, lang},
      {"Norwegian", 13, lang},
      {"Swedish", 16, lang},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes from the number to the name, so the row for eEXIT asks for the name of 183 and compares
    // the text.
    EXPECT_EQ(toUtf8(c.toName(c.value)), c.name);
  }
  // The enumerators the code uses carry the same numbers.
  EXPECT_EQ(int(eSAVE), 2);
  // The table sees only casts of plain numbers; these lines tie the enumerators themselves to the
  // same values.
  EXPECT_EQ(int(eWWWSTOPLOADING), 75);
  EXPECT_EQ(int(eEXIT), 183);
  EXPECT_EQ(int(eINPUTCHINESEORENGLISH), 223);
  EXPECT_EQ(int(bEVENT), 10);
  EXPECT_EQ(int(wsWEBBROWSER1), 25);
  EXPECT_EQ(int(ChineseNew), 6);
  EXPECT_EQ(int(cgRECENTFILE), 6);
}

// Matching is exact. Other letter case, a blank at either end, a shortened name, the number of
// eSAVE as text and the empty string are all unknown.
TEST(QwDefs, AnUnknownEventNameGivesInvalidAfterABoxShowingTheName)
{
  for (const char* name : {"esave", "ESAVE", " eSAVE", "eSAVE ", "eSAV", "2", ""}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    // A new recorder for each name, so the count of one below belongs to this call alone.
    BoxRecorder boxes;
    // Starts away from eINVALID, so the result shows that the call wrote to the target.
    Tevent e = eNONE;
    StringToEvent(e, lumivox::fromUtf8(name));
    EXPECT_EQ(e, eINVALID);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, name);
    EXPECT_EQ(boxes.boxes[0].caption, "kez");
    EXPECT_EQ(boxes.boxes[0].flags, MB_OK);
  }
}

TEST(QwDefs, AnUnknownCaptionGeneratorGivesNoneAfterItsOwnBox)
{
  BoxRecorder boxes;
  // Starts at a value other than cgNONE. The text differs from the valid name cgMLW only in letter
  // case, which is enough to make it unknown.
  Tcaptiongenerator g = cgMLW;
  StringToCaptionGenerator(g, u"cgmlw");
  EXPECT_EQ(g, cgNONE);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "cgmlw");
  EXPECT_EQ(boxes.boxes[0].caption, "kez, 3261");
}

TEST(QwDefs, OtherUnknownNamesFallBackQuietly)
{
  BoxRecorder boxes;
  // This target and the two below start at something other than their fallback, so a reader that
  // left them untouched would fail.
  Tbuttontype b = bEVENT;
  StringToButtonType(b, u"");
  EXPECT_EQ(b, bDEAD);
  Twindowstate w = wsBROWSER;
  // wsWEBBROWSER and wsWEBBROWSER1 are both valid names, so this one shows that a matching
  // beginning is not enough.
  StringToWindowState(w, u"wsWEBBROWSER2");
  EXPECT_EQ(w, wsEDITOR);
  Taddresslist a = alCC;
  StringToAddressList(a, u"alcc");
  EXPECT_EQ(a, alNONE);
  EXPECT_EQ(StringToMode(u"experiment"), mNORMAL);
  EXPECT_EQ(StringToPredictor(u"ptAMB6"), ptNORMAL);
  EXPECT_EQ(StringToLanguage(u"New Chinese"), English);
  EXPECT_EQ(StringToLanguage(u"danish"), English);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Unlike the other readers, this one has no fallback value of its own: what the caller put in the
// target before the call decides the result.
TEST(QwDefs, AnUnknownAccentLeavesTheTargetAsItWas)
{
  Taccent a = jaDOUBLESTROKE;
  StringToAccent(a, u"jaball");
  EXPECT_EQ(a, jaDOUBLESTROKE);
  // A new button already holds jaBALL, so an unknown accent read into it ends as jaBALL without
  // the reader choosing it.
  Tqwbutton fresh;
  StringToAccent(fresh.Accent, u"");
  EXPECT_EQ(fresh.Accent, jaBALL);
}

TEST(QwDefs, ALanguageOutsideTheTableIsNamedOneWhichReadsBackAsEnglish)
{
  // 17 is the number after Swedish (16). Here the writer returns a text where the event, button
  // type, window state and mode writers throw, and the trip is one way: 17 becomes "1", and "1"
  // becomes English.
  WideString name = LanguageToString(static_cast<Tlayoutlanguage>(17));
  EXPECT_EQ(name, u"1");
  EXPECT_EQ(StringToLanguage(name), English);
}

TEST(QwDefs, AValueOutsideItsEnumerationHasNoNameAndSaysSo)
{
  // Each number is one above the largest that the table of fixed numbers lists for its enumeration
  // (223, 22, 26 and 1), so a bound that is off by one would show here.
  EXPECT_THROW(EventToString(static_cast<Tevent>(224)), Exception);
  EXPECT_THROW(ButtonTypeToString(static_cast<Tbuttontype>(23)), Exception);
  EXPECT_THROW(WindowStateToString(static_cast<Twindowstate>(27)), Exception);
  EXPECT_THROW(ModeToString(static_cast<Tmode>(2)), Exception);
}
