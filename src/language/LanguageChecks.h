#pragma once
#include "platform/vcl/Strings.h"

#include <source_location>

// The two kinds of failed check of the language engine.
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

// An internal invariant: a failure is a programming error that no input can
// cause. It goes to the layer's assertion report ("Assertion failed: ...")
// and ends the program.
[[noreturn]] void failInvariant(const char* expression, std::source_location where);
inline void invariant(bool condition, const char* expression,
                      std::source_location where = std::source_location::current())
{
  if (!condition)
    failInvariant(expression, where);
}

}  // namespace lumivox::language
