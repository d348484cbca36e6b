/*
 * Checks the layout records in memory, with no file involved. Fresh objects are compared with
 * their expected defaults, and the map-like containers are shown to create an entry whenever a
 * missing key is indexed. The remaining tests cover the conversion between the wide title and
 * 8-bit text, the cell names of button indexes, and which state indexes count as valid.
 */
#include "layout/LayoutRecords.h"

#include <gtest/gtest.h>

TEST(Tprogram, AFreshLayoutHasTheDefaults)
{
  Tprogram p;
  EXPECT_EQ(p.Version, 11);
  EXPECT_EQ(p.Mode, mNORMAL);
  EXPECT_EQ(p.Predictor, ptNORMAL);
  EXPECT_EQ(p.Language, Danish);
  EXPECT_EQ(p.StartState, 0);
  EXPECT_TRUE(p.States.empty());
  EXPECT_TRUE(p.Layouts.empty());
  EXPECT_FALSE(p.Modified);
  EXPECT_FALSE(p.Document);
}

TEST(Tqwbutton, AFreshButtonIsADeadButtonThatStays)
{
  Tqwbutton b;
  EXPECT_EQ(b.Buttontype, bDEAD);
  EXPECT_EQ(b.Event, eNONE);
  EXPECT_EQ(b.NextState, -1);
  EXPECT_EQ(b.NextStateOnEventFail, -1);
  EXPECT_EQ(b.DwellFactor, 100);
  EXPECT_EQ(b.Alignment, 2);
  EXPECT_EQ(b.CaptionGenerator, cgNONE);
  EXPECT_EQ(b.Accent, jaBALL);
  EXPECT_EQ(b.AddressList, alNONE);
  EXPECT_FALSE(b.OverrideStateColors);
  EXPECT_EQ(b.ColorScheme.Fontcolor, 0);
  EXPECT_EQ(b.ColorScheme.Buttoncolor, -2147483633);
  EXPECT_EQ(b.ColorScheme.Highlightcolor, -2147483628);
  EXPECT_EQ(b.ColorScheme.Barcolor, 0x00FFFFFF);
  EXPECT_EQ(b.ColorScheme.Bordercolor, 0);
}

TEST(Tstate, AFreshStateHasNoButtonsAndIndexingInsertsAFreshOne)
{
  Tstate s;
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(s.Title.empty());
  EXPECT_EQ(s.BorderWidth, 1);
  EXPECT_EQ(s.DwellFactor, 100);
  // Indexing is itself the insertion, so this line must come after the empty() check and before
  // the size check.
  EXPECT_EQ(s[7], Tqwbutton());
  EXPECT_EQ(s.size(), 1u);
}

TEST(Tprogram, IndexingAMissingStateOrLayoutKindInsertsTheDefault)
{
  Tprogram p;
  EXPECT_TRUE(p.States[4].empty());
  EXPECT_EQ(p.Layouts[4], wsEDITOR);
  EXPECT_EQ(p.States.size(), 1u);
  EXPECT_EQ(p.Layouts.size(), 1u);
}

TEST(Tstate, AWideTitleKeepsWhatTheCodePageLacksAndGivesQuestionMarksAs8BitText)
{
  Tstate s;
  // Each Japanese character gives one question mark, while Ø has a code of its own, D8. The letter
  // l can follow the escape directly because it is no hex digit.
  s.Title = u"Øl \u65E5\u672C";
  EXPECT_EQ(s.titleAnsi(), "\xD8l ??");
  s.setTitleAnsi("B\xE6r");
  EXPECT_EQ(s.Title, u"Bær");
}

TEST(ButtonIndexToString, NamesTheTwelveCellsAndNothingElse)
{
  // The name is column letter index % 4 and row index / 4 + 1: 9 gives column 1 and row 3, so B3.
  const std::pair<int, const char*> cases[] = {
      {0, "A1"}, {3, "D1"},  {4, "A2"}, {7, "D2"}, {8, "A3"},
      {9, "B3"}, {11, "D3"}, {-1, ""},  {12, ""},  {-2147483647 - 1, ""}};
  for (const auto& [index, name] : cases) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ButtonIndexToString(index), name);
  }
}

TEST(IsValidStateIndex, MinusOneIsAlwaysValidOtherIndexesOnlyWhenTheStateExists)
{
  Tprogram empty;
  EXPECT_TRUE(IsValidStateIndex(empty, -1));
  EXPECT_FALSE(IsValidStateIndex(empty, 0));
  Tprogram p;
  // The bare index expression creates state 3.
  p.States[3];
  EXPECT_TRUE(IsValidStateIndex(p, 3));
  EXPECT_FALSE(IsValidStateIndex(p, 4));
  // Asking about state 4 must not insert it, as plain indexing would.
  EXPECT_EQ(p.States.size(), 1u);
}
