/*
 * Helpers for byte strings: integer parsing, printf formatting, trimming, case folding,
 * comparison, file checks and splitting of file names. StrToInt and StrToIntDef share TryStrToInt
 * and differ in what a failure does. AnsiCompareText and SameText rest on AnsiUpperCase, which
 * folds by the current ANSI code page, while UpperCase and LowerCase change ASCII letters only.
 * The file name functions all cut at nameStart or extStart, so they agree on where a name and its
 * extension begin.
 */
#include "platform/vcl/SysUtils.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>

// Accepts leading spaces, one sign, then decimal digits, or hex digits after $ or 0x: " -$10"
// gives -16. Anything after the digits, even a space, makes it fail, and a failure leaves Value
// untouched.
bool TryStrToInt(const AnsiString& S, int& Value)
{
  std::size_t i = 0;
  while (i < S.size() && S[i] == ' ')
    ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < S.size() && S[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Catches an empty string as well as a lone sign or prefix, such as "-" or "0x".
  if (i == S.size())
    return false;
  std::uint64_t v = 0;
  for (; i < S.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(S[i]);
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    // Checked at each digit, so v is below 2^32 before the next multiplication and cannot overflow
    // 64 bits however long the input is.
    if (v > 0xFFFFFFFFull)
      return false;
  }
  std::int64_t result;
  if (hex) {
    // Hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1. Negating $80000000 gives
    // 2147483648, which does not fit and is refused.
    result = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    if (negative)
      result = -result;
    if (result > INT32_MAX)
      return false;
  } else {
    // Negating in 64 bits lets -2147483648 through, while the same digits without the sign fail.
    result = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    if (result < INT32_MIN || result > INT32_MAX)
      return false;
  }
  Value = static_cast<int>(result);
  return true;
}

int StrToInt(const AnsiString& S)
{
  int v = 0;
  if (!TryStrToInt(S, v))
    throw EConvertError("'" + S + "' is not a valid integer value");
  return v;
}

int StrToIntDef(const AnsiString& S, int Default)
{
  int v = Default;
  return TryStrToInt(S, v) ? v : Default;
}

AnsiString Format(const char* Fmt, ...)
{
  va_list args;
  va_start(args, Fmt);
  va_list again;
  // The measuring call uses up args, so the writing call needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, Fmt, args);
  va_end(args);
  AnsiString out;
  if (n > 0) {
    // The extra byte holds the terminating null that vsnprintf writes; the second resize drops it.
    // An empty result or a formatting error returns an empty string.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), Fmt, again);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return out;
}

namespace {

bool blank(char c)
{
  // Control characters and nulls count as blank too. Without the cast, bytes from 0x80 up would be
  // negative where char is signed and would be trimmed as well.
  return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

AnsiString TrimLeft(const AnsiString& S)
{
  std::size_t b = 0;
  while (b < S.size() && blank(S[b]))
    ++b;
  return S.substr(b);
}

AnsiString TrimRight(const AnsiString& S)
{
  std::size_t e = S.size();
  while (e > 0 && blank(S[e - 1]))
    --e;
  return S.substr(0, e);
}

AnsiString Trim(const AnsiString& S)
{
  return TrimLeft(TrimRight(S));
}

namespace {

// The letters from..from+25 of S moved to to..to+25; every other byte stays.
AnsiString mapAsciiLetters(const AnsiString& S, char from, char to)
{
  AnsiString r = S;
  for (char& c : r)
    if (c >= from && c <= from + 25)
      c = static_cast<char>(c - from + to);
  return r;
}

} // namespace

AnsiString UpperCase(const AnsiString& S)
{
  return mapAsciiLetters(S, 'a', 'A');
}

AnsiString LowerCase(const AnsiString& S)
{
  return mapAsciiLetters(S, 'A', 'a');
}

namespace {

unsigned char upper1252(unsigned char c)
{
  if (c >= 'a' && c <= 'z')
    return static_cast<unsigned char>(c - 'a' + 'A');
  // Accented letters lie 0x20 apart, so 0xE9 becomes 0xC9. 0xF7 is the division sign, not a
  // letter, and must stay; lower1252 leaves out the multiplication sign 0xD7 for the same reason.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return static_cast<unsigned char>(c - 0x20);
  switch (c) {
  case 0x9A:
    return 0x8A; // s caron
  case 0x9C:
    return 0x8C; // oe
  case 0x9E:
    return 0x8E; // z caron
  case 0xFF:
    return 0x9F; // y diaeresis
  default:
    return c;
  }
}

unsigned char lower1252(unsigned char c)
{
  if (c >= 'A' && c <= 'Z')
    return static_cast<unsigned char>(c - 'A' + 'a');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<unsigned char>(c + 0x20);
  switch (c) {
  case 0x8A:
    return 0x9A;
  case 0x8C:
    return 0x9C;
  case 0x8E:
    return 0x9E;
  case 0x9F:
    return 0xFF;
  default:
    return c;
  }
}

template <class Fold> AnsiString foldCase(const AnsiString& S, Fold fold)
{
  int cp = lumivox::ansiCodePage();
  AnsiString r = S;
  if (cp == lumivox::CP_LATIN1) {
    for (char& c : r)
      c = static_cast<char>(fold(static_cast<unsigned char>(c), true));
    return r;
  }
  for (std::size_t i = 0; i < r.size();) {
    // Steps by whole characters, because a later byte of a multibyte character can look like an
    // ASCII letter and changing it would corrupt the text. The loop relies on a length of at least
    // 1 to move on.
    std::size_t len = lumivox::charLengthAt(r, i, cp);
    if (len == 1)
      r[i] = static_cast<char>(fold(static_cast<unsigned char>(r[i]), false));
    i += len;
  }
  return r;
}

} // namespace

AnsiString AnsiUpperCase(const AnsiString& S)
{
  return foldCase(S, [](unsigned char c, bool latin1) -> unsigned char {
    if (latin1)
      return upper1252(c);
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  });
}

AnsiString AnsiLowerCase(const AnsiString& S)
{
  return foldCase(S, [](unsigned char c, bool latin1) -> unsigned char {
    if (latin1)
      return lower1252(c);
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  });
}

int AnsiCompareText(const AnsiString& S1, const AnsiString& S2)
{
  // Folding to upper case also sets the order: an underscore (0x5F) sorts after every ASCII
  // letter, since "z" is compared as 0x5A.
  return AnsiUpperCase(S1).compare(AnsiUpperCase(S2)); // char_traits<char> compares unsigned
}

bool SameText(const AnsiString& S1, const AnsiString& S2)
{
  return AnsiCompareText(S1, S2) == 0;
}

bool FileExists(const AnsiString& FileName)
{
  auto found = lumivox::findExisting(lumivox::mapPath(FileName));
  // With an error code, a check that fails counts as false instead of throwing.
  std::error_code ec;
  return found && std::filesystem::is_regular_file(*found, ec);
}

bool DirectoryExists(const AnsiString& Directory)
{
  auto found = lumivox::findExisting(lumivox::mapPath(Directory));
  std::error_code ec;
  return found && std::filesystem::is_directory(*found, ec);
}

namespace {

std::size_t nameStart(const AnsiString& FileName)
{
  auto at = FileName.find_last_of("\\/:");
  // A colon separates too, so the name in "C:b.txt" starts at 2. Without a separator the whole
  // string is the name.
  return at == AnsiString::npos ? 0 : at + 1;
}

std::size_t extStart(const AnsiString& FileName)
{
  std::size_t name = nameStart(FileName);
  auto dot = FileName.rfind('.');
  // A dot before the name belongs to a folder: "dir.x\file" has no extension. The string's size is
  // returned then, so ExtractFileExt gives an empty string and ChangeFileExt simply appends.
  return (dot == AnsiString::npos || dot < name) ? FileName.size() : dot;
}

} // namespace

AnsiString ExtractFilePath(const AnsiString& FileName)
{
  return FileName.substr(0, nameStart(FileName));
}

AnsiString ExtractFileName(const AnsiString& FileName)
{
  return FileName.substr(nameStart(FileName));
}

AnsiString ExtractFileExt(const AnsiString& FileName)
{
  return FileName.substr(extStart(FileName));
}

AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension)
{
  // Extension brings its own dot: "a.txt" with ".bak" gives "a.bak", and an empty one removes the
  // old extension.
  return FileName.substr(0, extStart(FileName)) + Extension;
}
