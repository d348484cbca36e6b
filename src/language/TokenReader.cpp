/*
 * Cuts a text held in memory into whitespace-separated tokens and turns them into bounded
 * integers. Each read goes through next, which moves one shared position forward, so tokens come
 * in text order and a failed number read does not step back. The parsers know nothing of that
 * position and write their result only on success.
 */
#include "language/TokenReader.h"

#include <limits>

namespace lumivox {

bool isTokenSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TokenReader::skipSpace()
{
  while (m_pos < m_text.size() && isTokenSpace(m_text[m_pos]))
    ++m_pos;
}

bool TokenReader::atEnd()
{
  skipSpace();
  return m_pos >= m_text.size();
}

bool TokenReader::next(std::string_view& token)
{
  skipSpace();
  if (m_pos >= m_text.size())
    return false;
  std::size_t start = m_pos;
  while (m_pos < m_text.size() && !isTokenSpace(m_text[m_pos]))
    ++m_pos;
  // The token is a view into the reader's text and stays valid only as long as that text does.
  token = m_text.substr(start, m_pos - start);
  return true;
}

bool TokenReader::readSigned(std::int64_t& value, std::int64_t min, std::int64_t max)
{
  std::string_view token;
  std::int64_t v = 0;
  if (!next(token) || !parseSigned(token, v) || v < min || v > max)
    return false;
  value = v;
  return true;
}

bool TokenReader::readUnsigned(std::uint64_t& value, std::uint64_t max)
{
  std::string_view token;
  std::uint64_t v = 0;
  if (!next(token) || !parseUnsigned(token, v) || v > max)
    return false;
  value = v;
  return true;
}

bool parseUnsigned(std::string_view token, std::uint64_t& value)
{
  if (!token.empty() && token.front() == '+')
    token.remove_prefix(1);
  // Leading zeros count towards the 19 characters too; the largest accepted value, nineteen nines,
  // still fits in 64 bits.
  if (token.empty() || token.size() > 19) // more digits could overflow 64 bits
    return false;
  std::uint64_t v = 0;
  for (char c : token) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  value = v;
  return true;
}

bool parseSigned(std::string_view token, std::int64_t& value)
{
  bool negative = false;
  if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  // parseUnsigned accepts a '+' of its own, so without this test "-+5" would pass as -5.
  if (!token.empty() && (token.front() == '-' || token.front() == '+'))
    return false;
  std::uint64_t magnitude = 0;
  // With the magnitude held to the signed maximum, neither the cast nor the negation below can
  // overflow.
  if (!parseUnsigned(token, magnitude) ||
      magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return false;
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

} // namespace lumivox
