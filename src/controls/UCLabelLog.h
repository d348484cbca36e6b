#pragma once
#include "platform/vcl/Strings.h"

// The trace of the dwell labels: "log.txt" in the current folder, created
// empty by the first trace of a run, one trace and a line end per call. A
// file that cannot be created costs only the traces; a trace never throws.
void UCLabelLog(const AnsiString& Text);

namespace lumivox {
// Closes the trace file; the next trace creates it anew, as at the start of
// a run (tests begin each case this way).
void restartUCLabelLog();
} // namespace lumivox
