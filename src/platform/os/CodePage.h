#pragma once
#include "platform/os/Strings.h"
#include <cstddef>
#include <string_view>
#include <vector>

// One place where text changes encoding. Code pages are named by their Windows
// numbers because the language set-up switches them by number.
namespace lumivox {

constexpr int CP_LATIN1 = 1252;  // the default: Latin-1 with the Windows 0x80..0x9F block
constexpr int CP_SHIFTJIS = 932; // Japanese
constexpr int CP_GBK = 936;      // Chinese (GB2312 and its GBK extension)
constexpr int CP_UTF8 = 65001;

// The process-wide ANSI code page: 1252 unless a Japanese or Chinese language
// is loaded. Only the language set-up should change it.
int ansiCodePage();
void setAnsiCodePage(int codePage);

// Conversions never fail: a byte sequence the code page cannot decode becomes
// U+FFFD, a character the code page lacks becomes '?' (as Windows does).
WideString toWide(const AnsiString& text, int codePage);
AnsiString fromWide(const WideString& text, int codePage);
inline WideString ansiToWide(const AnsiString& text)
{
  return toWide(text, ansiCodePage());
}
inline AnsiString wideToAnsi(const WideString& text)
{
  return fromWide(text, ansiCodePage());
}

std::string toUtf8(const WideString& text);
// The same, with the UTF-8 byte offset of every UTF-16 unit (both halves of a
// surrogate pair get the pair's), so that per-character marks land on the
// right bytes; offsets has one entry more than text: the end.
std::string toUtf8(const WideString& text, std::vector<int>& offsets);
WideString fromUtf8(const std::string& text);
// 8-bit text in the given code page as UTF-8, for drawing and for libraries.
std::string ansiToUtf8(const AnsiString& text, int codePage);
AnsiString utf8ToAnsi(const std::string& text, int codePage);

// Text files. Decoding goes by the byte-order mark: UTF-16 LE or BE, UTF-8;
// without one the bytes are 8-bit text in codePage. The mark is not kept.
WideString decodeTextFile(std::string_view bytes, int codePage);
bool hasByteOrderMark(std::string_view bytes);
// UTF-16 LE behind its byte-order mark, as the list and table files are.
std::string encodeUtf16LeWithBom(const WideString& text);

// Double-byte code pages: whether a byte starts a two-byte character. Always
// false for single-byte code pages.
bool isLeadByte(unsigned char byte, int codePage);

// Length in bytes (1 or 2) of the character that starts at byte offset pos.
// A lead byte at the very end counts as one byte.
std::size_t charLengthAt(const AnsiString& text, std::size_t pos, int codePage);

// Byte offset of the start of the character that holds byte offset pos,
// found by scanning forward from the last byte before pos that cannot lead a
// pair: looking one byte back cannot tell a trail byte from a lead byte.
std::size_t charStartOf(const AnsiString& text, std::size_t pos, int codePage);

} // namespace lumivox
