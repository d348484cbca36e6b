/*
 * Tests ValidateProgram, which returns whether a layout has no findings and writes the findings as
 * text into a report. Each test starts from the valid editor layout, breaks it in a chosen way and
 * compares the whole report, so wording, order and repetition all matter. The helpers at the top
 * assemble the expected sentences.
 */
#include "layout/LayoutValidation.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* const noStates = "Critical: No states defined (fix this in designer)\n";
const char* const badStart =
    "Critical: StartState points to undefined state (fix this in designer)\n";
const char* const mismatch =
    "Critical: Mismatch in number of layouts and states (indicates program error)\n";

// An index outside the twelve cells has no name, so position may be empty, which leaves two spaces
// in a row in the expected text.
std::string pointsNowhere(const std::string& position, int state)
{
  return "Possible problem: Button " + position + " in state " + std::to_string(state) +
         " points to non=existing state (fix this in designer - perhaps you are testing an "
         "unfinished layout?)\n";
}

std::string notTwelve(int state)
{
  return "Possible problem: State " + std::to_string(state) +
         " does not have 12 buttons defined (indicates problem in state designer)\n"
         "Versions of Quillon newer than 27 sept. 2001 do not have a problem with this.\n";
}

} // namespace

TEST(ValidateProgram, TheFreshEditorLayoutHasNoFindings)
{
  // The old content must be gone afterwards, so a report without findings is empty and not merely
  // unchanged.
  AnsiString report = "left over";
  EXPECT_TRUE(ValidateProgram(lumivox::test::freshEditorLayout(), report));
  EXPECT_EQ(report, "");
}

TEST(ValidateProgram, ReportsEachFindingWithItsExactText)
{
  struct Case {
    const char* what;
    // Applied to a fresh layout for each case, so no change carries over to the next one.
    std::function<void(Tprogram&)> change;
    std::string report;
  };
  const Case cases[] = {
      {"no states, start state 0",
       [](Tprogram& p) {
         p.States.clear();
         p.Layouts.clear();
       },
       std::string(badStart) + noStates},
      {"no states, start state -1",
       [](Tprogram& p) {
         p.States.clear();
         p.Layouts.clear();
         // -1 is a valid state index even without states, so only the missing states are reported;
         // with start state 0 both findings appear.
         p.StartState = -1;
       },
       noStates},
      {"start state missing", [](Tprogram& p) { p.StartState = 3; }, badStart},
      {"layout kind of a missing state", [](Tprogram& p) { p.Layouts[9] = wsINPUT; },
       std::string(mismatch) +
           "Critical: Layout number 9 matched to non=existent state (indicates program error)\n"},
      {"negative layout key",
       [](Tprogram& p) {
         // Removing one kind and adding another keeps the count at one, equal to the number of
         // states, so no mismatch is reported.
         p.Layouts.erase(0);
         p.Layouts[-5] = wsINPUT;
       },
       "Critical: Layout number -5 matched to non=existent state (indicates program error)\n"},
      {"both next states missing",
       [](Tprogram& p) {
         // Index 10 is C3. Both targets are missing, and the text does not say which field is
         // meant, so the same sentence appears twice.
         p.States[0][10].NextState = 4;
         p.States[0][10].NextStateOnEventFail = 5;
       },
       pointsNowhere("C3", 0) + pointsNowhere("C3", 0)},
      {"state with eleven buttons", [](Tprogram& p) { p.States[0].erase(3); }, notTwelve(0)},
      {"state 5 with a button at 12 pointing to 7",
       [](Tprogram& p) {
         // This creates state 5 with a single button, giving three findings: index 12 is beyond
         // 11, state 7 does not exist, and the state has one button instead of twelve.
         p.States[5][12].NextState = 7;
         p.Layouts[5] = wsEDITOR;
       },
       "Critical: Button in state 5 has bad index (12) (indicates program error)\n" +
           pointsNowhere("", 5) + notTwelve(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tprogram p = lumivox::test::freshEditorLayout();
    c.change(p);
    // The copy shows that validation leaves the layout alone, for instance by not inserting the
    // states it looks for.
    Tprogram before = p;
    AnsiString report;
    EXPECT_FALSE(ValidateProgram(p, report));
    EXPECT_EQ(report, c.report);
    EXPECT_TRUE(p.sameLayout(before));
  }
}

TEST(ValidateProgram, ButtonFindingsOfAllStatesComeBeforeTheButtonCounts)
{
  Tprogram p = lumivox::test::freshEditorLayout();
  // State 1 is changed first, yet the finding for state 0 is expected first.
  p.States[1][0].NextState = 8;
  p.Layouts[1] = wsEDITOR;
  p.States[0][11].NextStateOnEventFail = 8;
  AnsiString report;
  EXPECT_FALSE(ValidateProgram(p, report));
  EXPECT_EQ(report, pointsNowhere("D3", 0) + pointsNowhere("A1", 1) + notTwelve(1));
}
