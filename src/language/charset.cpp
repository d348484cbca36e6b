/*
 * Classifies and converts single bytes by lookup in constant tables: one holds class bits, the
 * other four map a byte to a byte. The Tcharset methods and the free functions read the same
 * tables, so they agree on case. String conversions work byte by byte on a copy, which keeps the
 * length.
 */
#include "language/charset.h"

#include "language/Strfuncs.h"

#include <array>

namespace {

// Each class has its own bit, so a byte can belong to several: 'A' holds kLetter and kUpper, 8 +
// 16 = 24.
enum : unsigned char {
  kSpace = 1,
  kSentenceEnd = 2,
  kDelimiter = 4,
  kLetter = 8,
  kUpper = 16,
};

struct Tables {
  std::array<unsigned char, 256> classes{};
  std::array<char, 256> toUpper{};
  std::array<char, 256> toLower{};
  std::array<char, 256> shift{};
  std::array<char, 256> altgr{};
};

constexpr Tables makeTables()
{
  Tables t;
  for (int b = 0; b < 256; ++b) {
    // All four maps start as the identity, so a byte without an entry below gives itself.
    t.toUpper[b] = t.toLower[b] = t.shift[b] = t.altgr[b] = static_cast<char>(b);
  }
  for (int b = 0; b <= 0x20; ++b)
    t.classes[b] |= kSpace;
  for (unsigned char b : {'!', '.', ':', '?'})
    t.classes[b] |= kSentenceEnd;
  for (unsigned char b : {'"', '%', '\'', '(', ')', '*', '+', ',', '-', '/', ';', '<', '>'})
    t.classes[b] |= kDelimiter;

  // Links both directions of a case pair; toUpper of the capital and toLower of the small letter
  // keep their identity entries.
  auto pair = [&t](int up, int low) {
    t.classes[up] |= kLetter | kUpper;
    t.classes[low] |= kLetter;
    t.toLower[up] = static_cast<char>(low);
    t.toUpper[low] = static_cast<char>(up);
  };
  for (int b = 'A'; b <= 'Z'; ++b)
    pair(b, b - 'A' + 'a');
  pair(0xC4, 0xE4); // Ä ä
  pair(0xC5, 0xE5); // Å å
  pair(0xC6, 0xE6); // Æ æ
  pair(0xD6, 0xF6); // Ö ö
  pair(0xD8, 0xF8); // Ø ø

  // The Danish keyboard's Shift layer for keys that are no letters.
  const unsigned char shiftKeys[][2] = {
      {'\'', '*'}, {'+', '?'}, {',', ';'},  {'-', '_'},  {'.', ':'},   {'0', '='}, {'1', '!'},
      {'2', '"'},  {'3', '#'}, {'4', 0xA4}, {'5', '%'},  {'6', '&'},   {'7', '/'}, {'8', '('},
      {'9', ')'},  {'<', '>'}, {0xA8, '^'}, {0xB4, '`'}, {0xBD, 0xA7},
  };
  // The pairs are unsigned so that a key such as 0xB4 indexes entry 180, not a negative one.
  for (const auto& k : shiftKeys)
    t.shift[k[0]] = static_cast<char>(k[1]);
  // Must follow the pair calls, as it relies on their letter bits and toUpper entries: 'a' gives
  // 'A', and 'A' stays 'A'.
  for (int b = 0; b < 256; ++b) {
    if (t.classes[b] & kLetter)
      t.shift[b] = t.toUpper[b];
  }

  const unsigned char altgrKeys[][2] = {
      {'0', '}'}, {'2', '@'}, {'3', 0xA3}, {'4', '$'},  {'7', '{'},
      {'8', '['}, {'9', ']'}, {'<', '\\'}, {0xA8, '~'}, {0xB4, '|'},
  };
  for (const auto& k : altgrKeys)
    t.altgr[k[0]] = static_cast<char>(k[1]);
  return t;
}

// Computed at compile time, so the tables are ready even for constructors of static objects in
// other source files.
constexpr Tables kTables = makeTables();

// Plain char may be signed: 0xE6 would then be -26 and index before the table, while the cast
// gives 230.
inline unsigned char byteOf(char c)
{
  return static_cast<unsigned char>(c);
}
inline bool has(char c, unsigned char cls)
{
  // True when the byte has at least one of the bits in cls, so a combined mask asks for a union of
  // classes.
  return (kTables.classes[byteOf(c)] & cls) != 0;
}

} // namespace

bool Tcharset::isspace(char c) const
{
  return has(c, kSpace);
}
bool Tcharset::issentenceend(char c) const
{
  return has(c, kSentenceEnd);
}
bool Tcharset::isdelimiter(char c) const
{
  return has(c, kDelimiter);
}
bool Tcharset::isseparator(char c) const
{
  return has(c, kSpace | kSentenceEnd | kDelimiter);
}
bool Tcharset::isletter(char c) const
{
  return has(c, kLetter);
}
bool Tcharset::isupper(char c) const
{
  return has(c, kUpper);
}
char Tcharset::toupper(char c) const
{
  return kTables.toUpper[byteOf(c)];
}
char Tcharset::tolower(char c) const
{
  return kTables.toLower[byteOf(c)];
}
char Tcharset::shift(char c) const
{
  return kTables.shift[byteOf(c)];
}
char Tcharset::altgr(char c) const
{
  return kTables.altgr[byteOf(c)];
}

AnsiString Tcharset::lower(const AnsiString& s) const
{
  // Shares lowerstring with the key functions, so text lowered here matches the letters in their
  // keys.
  return lowerstring(s);
}

AnsiString Tcharset::upper(const AnsiString& s) const
{
  AnsiString res(s);
  for (char& c : res)
    c = kTables.toUpper[byteOf(c)];
  return res;
}

char lowerchar(char c)
{
  return kTables.toLower[byteOf(c)];
}
char upperchar(char c)
{
  return kTables.toUpper[byteOf(c)];
}

AnsiString lowerstring(const AnsiString& s)
{
  AnsiString res(s);
  for (char& c : res)
    c = kTables.toLower[byteOf(c)];
  return res;
}
