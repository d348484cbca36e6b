#pragma once
#include "platform/vcl/Strings.h"

// Character classes and case conversion of the language engine: the 8-bit
// Latin-1 alphabet (code page 1252) with the Danish and Swedish letters
// Æ Ø Å Ä Ö. The object holds no data; every instance gives the same answers,
// so callers may keep one anywhere and copy it freely.
//
// Shift-JIS text passes the classes unsplit: no lead or trail byte of a
// two-byte character is a blank or a separator, so a token never ends inside
// one.
class Tcharset {
public:
  // 0x00..0x20: every control byte and the space; nothing from 0x80 up.
  bool isspace(char c) const;
  // ! . : ?
  bool issentenceend(char c) const;
  // " % ' ( ) * + , - / ; < >
  bool isdelimiter(char c) const;
  // A blank, a sentence end or a delimiter.
  bool isseparator(char c) const;
  // A..Z, a..z and Ä Å Æ Ö Ø ä å æ ö ø; é, ü, ß and the digits are none.
  bool isletter(char c) const;
  bool isupper(char c) const;

  // Case partners: A..Z/a..z and Ä/ä Å/å Æ/æ Ö/ö Ø/ø; any other byte is its own.
  char toupper(char c) const;
  char tolower(char c) const;
  // A copy of the same length with every byte converted.
  AnsiString lower(const AnsiString& s) const;
  AnsiString upper(const AnsiString& s) const;

  // What the Danish keyboard gives for the key with Shift, respectively AltGr,
  // held; a key without such a character gives itself.
  char shift(char c) const;
  char altgr(char c) const;
};
