#pragma once
#include "platform/vcl/Strings.h"

// The program's consistency check. A failed check appends Message and a line
// end to "Errorlog.txt" in the current folder (a file that cannot be written
// loses the line, nothing more) and raises Exception with a fixed apology to
// the user, which never carries Message. The caller's work stops there; the
// message loop shows the apology and goes on.
void MyAssert(bool Condition, const AnsiString& Message);

namespace lumivox {
// The text of the exception a failed check raises (Latin-1 bytes).
extern const char* const kMyAssertText;
} // namespace lumivox
