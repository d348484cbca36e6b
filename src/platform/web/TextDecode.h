#pragma once
#include <string>

namespace lumivox::web {

// The charset a reply names in its Content-Type ("text/html; charset=x"),
// lower case; empty when it names none.
std::string charsetOf(const std::string& ContentType);

// Page bytes as UTF-8: a byte-order mark decides first (UTF-8, UTF-16 LE or
// BE), then the charset given, then a <meta> charset in the first 1024 bytes;
// without any, valid UTF-8 stays and anything else is read as Windows-1252.
// Bytes the charset cannot read become U+FFFD; never fails.
std::string decodeToUtf8(const std::string& Bytes, const std::string& Charset);

} // namespace lumivox::web
