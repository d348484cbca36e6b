#pragma once
#include "platform/vcl/Strings.h"

// String helpers of the language engine for callers that hold no Tcharset.
// lowerstring is the one lower-casing behind every key and every
// case-insensitive comparison: byte by byte, the result as long as the input.

char lowerchar(char c);
char upperchar(char c);
AnsiString lowerstring(const AnsiString& s);
// Without leading and trailing spaces (0x20 only: tabs and line ends stay).
AnsiString trim(const AnsiString& s);
// The decimal text of a signed 32-bit number, as "%ld" gives it.
AnsiString longtostring(long value);
