#pragma once
#include "platform/vcl/Strings.h"

// The component log: one line per call, to "c:\kqlog.txt" (kept across runs)
// and "c:\kqcomplog.txt" (emptied by the first line of a run), both mapped
// into the current folder. A line is the seconds since the first line of the
// run ("%8.6f"), ": " and the text. Each file is opened at the first line; a
// file that cannot be opened is left out, and logging never throws.
void ComponentLog(const AnsiString& Text);

namespace lumivox {
// Closes both files and forgets the clock: the next line starts a new run.
void restartComponentLog();
} // namespace lumivox
