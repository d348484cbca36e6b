#pragma once
#include "platform/vcl/Strings.h"

#include <functional>

// Checks of internal invariants. A failed check reports
// "Assertion failed: <expression>, file <file>, line <line>" through the
// installed handler and then stops the program: code after a failed check
// never runs. The default handler shows the report in a message box (after
// writing it to standard error); a test installs a handler that throws, and
// so sees the report without the program ending.
#define LUMIVOX_ASSERT(cond)                                                                       \
  ((cond) ? static_cast<void>(0) : ::lumivox::assertionFailed(#cond, __FILE__, __LINE__))

namespace lumivox {

using AssertionHandler = std::function<void(const AnsiString& report)>;

// Installs a handler and returns the one it replaces; an empty one restores
// the default.
AssertionHandler setAssertionHandler(AssertionHandler handler);

// The report of a failed check; file is shown without its folders.
AnsiString assertionReport(const char* expression, const char* file, int line);

// Reports and stops (std::abort when the handler returns). For checks whose
// report must name a given source file and line.
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);

} // namespace lumivox
