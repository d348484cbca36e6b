#pragma once
#include "platform/vcl/Strings.h"

#include <string>
#include <string_view>

// The rich-text files the document editor saves and loads. The editor holds
// plain text, so a file is one font and paragraphs: writing gives a font
// table, one paragraph per line, "\'hh" for the letters of code page 1252 and
// "\uN" for every other character. Reading takes what any word processor
// writes and keeps its text: formatting, pictures, tables of fonts and
// colours and every destination it does not know are skipped. A damaged file
// gives the text that can be read, never a crash: groups nest at most
// kMaxGroupDepth deep (deeper ones are read as skipped), binary data runs to
// the end of the file at most, and a file that is not rich text is read as
// plain text.
namespace lumivox::rtf {

constexpr int kMaxGroupDepth = 200;

// Text: paragraphs separated by LF. FontName is the editor's; characters the
// font table cannot carry ("\", "{", "}", ";") are left out of it.
std::string write(const WideString& Text, const std::string& FontName, int PointSize);

// Whether the bytes start as a rich-text file does ("{\rtf", after blanks).
bool isRichText(std::string_view Bytes);

// The text of a rich-text file, paragraphs separated by LF. Bytes that are
// not rich text are decoded as a text file of PlainCodePage (a byte-order
// mark chooses UTF-8 or UTF-16), line ends made LF.
WideString read(std::string_view Bytes, int PlainCodePage);

} // namespace lumivox::rtf
