/*
 * Runs a series of independent checks over the layout's start state, its two maps and its buttons,
 * and appends a line of text for each finding. No check stops the others, so one call reports
 * everything, and the result is simply whether any text was added.
 */
#include "layout/LayoutValidation.h"

#include <string>

bool ValidateProgram(const Tprogram& Program, AnsiString& Report)
{
  Report.clear();
  auto num = [](int v) { return std::to_string(v); };

  if (!IsValidStateIndex(Program, Program.StartState))
    Report += "Critical: StartState points to undefined state (fix this in designer)\n";
  // Needed beside the key check below: states 0, 1 and a lone layout 0 fail only here, while
  // layouts 0, 5 have the right count and fail only there.
  if (Program.Layouts.size() != Program.States.size())
    Report += "Critical: Mismatch in number of layouts and states (indicates program error)\n";
  if (Program.States.empty())
    Report += "Critical: No states defined (fix this in designer)\n";
  for (const auto& [k, kind] : Program.Layouts)
    if (!IsValidStateIndex(Program, k))
      Report += "Critical: Layout number " + num(k) +
                " matched to non=existent state (indicates program error)\n";

  for (const auto& [s, state] : Program.States)
    for (const auto& [b, button] : state) {
      if (ButtonIndexToString(b).empty())
        Report += "Critical: Button in state " + num(s) + " has bad index (" + num(b) +
                  ") (indicates program error)\n";
      // Shared by both target checks, so a button whose two targets are both missing gets this
      // line twice.
      const AnsiString pointsNowhere =
          "Possible problem: Button " + ButtonIndexToString(b) + " in state " + num(s) +
          " points to non=existing state (fix this in designer - perhaps you are testing an "
          "unfinished layout?)\n";
      if (!IsValidStateIndex(Program, button.NextState))
        Report += pointsNowhere;
      if (!IsValidStateIndex(Program, button.NextStateOnEventFail))
        Report += pointsNowhere;
    }

  for (const auto& [s, state] : Program.States)
    if (state.size() != 12)
      Report += "Possible problem: State " + num(s) +
                " does not have 12 buttons defined (indicates problem in state designer)\n"
                "Versions of Quillon newer than 27 sept. 2001 do not have a problem with this.\n";

  return Report.empty();
}
