#pragma once
#include "platform/vcl/Strings.h"

// Numbers read by the recorded voice, which has recordings of words, not of
// numbers. The Danish words come from the voice's small vocabulary ("en",
// "to", "tyve", "hundrede", "tusinde", "million", "milliard" …).

// Whether Token is a plain decimal number: digits with at most one "." or ","
// after at least one digit. IntegerPart and FractionPart get the digits before
// and after the separator.
bool SplitNumber(const AnsiString& Token, AnsiString& IntegerPart, AnsiString& FractionPart);

// The number words of the digits S: a text that begins with a blank, words
// separated by single blanks; empty for no digits or only zeros. Og asks for
// the linking word "og" in front of small numbers. The language code "no"
// gives the Norwegian text, whose digit groups are then read in Danish words:
// the result never holds a digit, so reading it aloud never makes a number of
// it again. A text that is not made of digits fails the consistency check.
AnsiString texttonumber(const AnsiString& Language, AnsiString S, bool Og);

// The Norwegian number text of the digits S, which keeps digit groups (a year,
// a number up to 100, and the leading digit of hundreds and thousands).
AnsiString texttonumber_no(AnsiString S);

// " og " in front of a text of at most two characters.
AnsiString OgPrefix(const AnsiString& S);
