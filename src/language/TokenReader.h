#pragma once
#include <cstdint>
#include <string_view>

namespace lumivox {

// Whitespace-separated tokens of the text model files, read from memory.
// Whitespace is what a C stream skips (blank, tab, line ends, form feed and
// vertical tab); numbers must make up their whole token.
class TokenReader {
public:
  explicit TokenReader(std::string_view text) : m_text(text) {}

  // The next token; false at the end of the text.
  bool next(std::string_view& token);
  // True when nothing but whitespace is left.
  bool atEnd();

  // The next token as a number in the given range; false (the token is
  // consumed) when it is missing, not a decimal number, or out of range.
  bool readSigned(std::int64_t& value, std::int64_t min, std::int64_t max);
  bool readUnsigned(std::uint64_t& value, std::uint64_t max);

  // How many bytes are left: a count read from the file never reserves room
  // for more entries than the rest of the file could hold.
  std::size_t remaining() const { return m_text.size() - m_pos; }

private:
  void skipSpace();
  std::string_view m_text;
  std::size_t m_pos = 0;
};

// The whitespace between tokens: blank, tab, line ends, form feed, vertical tab.
bool isTokenSpace(char c);

// Parses a whole token as a decimal number (optional sign for signed).
bool parseSigned(std::string_view token, std::int64_t& value);
bool parseUnsigned(std::string_view token, std::uint64_t& value);

} // namespace lumivox
