#pragma once
#include "platform/os/Exception.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <string_view>

// Raised by the text-to-number conversions on a text that is not a number.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// ---- Numbers and text -------------------------------------------------------

// Any integer type (counts, sizes, 64-bit times), in signed decimal.
template <std::integral T> AnsiString IntToStr(T Value)
{
  return std::to_string(Value);
}

// The class library's integer syntax: leading blanks, an optional sign, then
// decimal digits, or hexadecimal after "$" or "0x". Nothing may follow. A value
// outside 32 bits is not a number (hexadecimal up to 8 digits wraps, so
// "$FFFFFFFF" is -1).
// Throws EConvertError "'x' is not a valid integer value".
int StrToInt(const AnsiString& S);
int StrToIntDef(const AnsiString& S, int Default);
// The same test without a throw; Value is untouched on false.
bool TryStrToInt(const AnsiString& S, int& Value);

// printf formatting into a string ("%8.3f", "%d"); the decimal separator is
// the point.
AnsiString Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

// Characters of code 32 or less are removed (the class library's trim; the
// text code's own space-only trim lives with the text code).
AnsiString Trim(const AnsiString& S);
AnsiString TrimLeft(const AnsiString& S);
AnsiString TrimRight(const AnsiString& S);

// A to Z only.
AnsiString UpperCase(const AnsiString& S);
AnsiString LowerCase(const AnsiString& S);
// The letters of the ANSI code page in force: in 1252 the accented Latin-1
// letters and their 0x8A/0x8C/0x8E/0x9F partners too; in the double-byte code
// pages A to Z outside two-byte characters (a trail byte is never a letter).
AnsiString AnsiUpperCase(const AnsiString& S);
AnsiString AnsiLowerCase(const AnsiString& S);
// Compares ignoring case as AnsiUpperCase folds it; bytes compare unsigned.
int AnsiCompareText(const AnsiString& S1, const AnsiString& S2);
bool SameText(const AnsiString& S1, const AnsiString& S2);

// ---- Files --------------------------------------------------------------------
// Paths may be written the Windows way; they pass through lumivox::mapPath, and
// an exact name that is missing is found case-insensitively.

bool FileExists(const AnsiString& FileName);
bool DirectoryExists(const AnsiString& Directory);

// Name parts: the file-name part follows the last "\", "/" or ":"; the path
// part is everything up to and including that separator; the extension runs
// from the last "." of the file-name part, dot included, and is empty when
// there is no dot.
AnsiString ExtractFilePath(const AnsiString& FileName);
AnsiString ExtractFileName(const AnsiString& FileName);
AnsiString ExtractFileExt(const AnsiString& FileName);
AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension);

// ---- Counting from 1 -----------------------------------------------------------
// The text code counts characters from 1, as the class library's strings do.
// Positions out of range are clipped, never undefined: Copy past the end gives
// what is there, Delete past the end deletes nothing, Insert past the end
// appends. Positions are byte positions in 8-bit text (see Strings.h).
namespace lumivox {

// AnsiString or WideString.
template <class S>
concept ClassString = requires
{
  typename S::traits_type;
};

template <ClassString S> typename S::value_type charAt(const S& s, int index1)
{
  if (index1 < 1 || static_cast<std::size_t>(index1) > s.size())
    return typename S::value_type();
  return s[static_cast<std::size_t>(index1 - 1)];
}

} // namespace lumivox

template <lumivox::ClassString S> S Copy(const S& s, int Index, int Count)
{
  if (Index < 1)
    Index = 1;
  if (Count <= 0 || static_cast<std::size_t>(Index) > s.size())
    return S();
  return s.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}
inline AnsiString Copy(const char* s, int Index, int Count)
{
  return Copy(AnsiString(s), Index, Count);
}

// 1-based position of the first Substr in s, or 0.
template <lumivox::ClassString S> int Pos(const S& Substr, const S& s)
{
  if (Substr.empty())
    return 0;
  auto at = s.find(Substr);
  return at == S::npos ? 0 : static_cast<int>(at) + 1;
}
inline int Pos(std::string_view Substr, std::string_view s)
{
  return Pos(AnsiString(Substr), AnsiString(s));
}

template <lumivox::ClassString S> void Delete(S& s, int Index, int Count)
{
  if (Index < 1 || Count <= 0 || static_cast<std::size_t>(Index) > s.size())
    return;
  s.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

template <lumivox::ClassString S> void Insert(const S& Source, S& s, int Index)
{
  if (Index < 1)
    Index = 1;
  std::size_t at = std::min(static_cast<std::size_t>(Index - 1), s.size());
  s.insert(at, Source);
}
inline void Insert(const char* Source, AnsiString& s, int Index)
{
  Insert(AnsiString(Source), s, Index);
}
