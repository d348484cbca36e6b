#pragma once
#include "layout/LayoutRecords.h"

// Tests a layout for inconsistencies: a start state or a button pointing to a
// state that does not exist, layout kinds and states out of step, buttons at
// impossible positions, states without their twelve buttons. Report is
// emptied, then gets one line per finding, each beginning "Critical: " or
// "Possible problem: " and ending with "\n". True when the report stayed
// empty. The layout is never changed, and the test itself cannot fail.
bool ValidateProgram(const Tprogram& Program, AnsiString& Report);
