#pragma once
#include "platform/vcl/Strings.h"

// Checks of the language engine on caller input and file contents.
namespace lumivox::language {

// What the user sees when a check on caller input fails: the details go to
// "Errorlog.txt".
extern const char* const kUnexpectedErrorText;

// Appends the message and a line end to "Errorlog.txt" in the current folder.
// A log that cannot be written is ignored: reporting must not fail.
void appendToErrorLog(const AnsiString& message);

// A check on caller input: the message goes to the error log and the
// operation ends with the program's error exception (an Exception carrying
// kUnexpectedErrorText), which the message loop shows before going on.
[[noreturn]] void failCheck(const AnsiString& message);
inline void check(bool condition, const char* message)
{
  if (!condition)
    failCheck(message);
}

// Internal invariants go to lumivox::assertionFailed (platform/vcl/Assert.h)
// with the text of the check, and end the program.

} // namespace lumivox::language
