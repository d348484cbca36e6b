/*
 * Splits text into tokens from the end backwards and gives each an id, either a position in the
 * word index or a reserved number. ParseWordsAndIndexes calls parse_back until it reports no
 * token, and parse_back classifies words through IndexOfWord, which tests for a number before it
 * looks the word up.
 */
#include "speech/VoiceParser.h"

#include "controls/MyAssert.h"
#include "language/charset.h"
#include "platform/vcl/Assert.h"

#include <algorithm>

namespace {

const Tcharset charset;

char at(const AnsiString& Text, int Position)
{
  return Text[static_cast<std::size_t>(Position - 1)];
}

} // namespace

char LastChar(const AnsiString& s)
{
  LUMIVOX_ASSERT(!s.empty());
  return s.back();
}

bool IsNumberToken(const AnsiString& s)
{
  LUMIVOX_ASSERT(!s.empty());
  if (charset.issentenceend(LastChar(s)))
    return false;
  // One digit anywhere is enough, so b52 counts as a number.
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

unsigned FindWord(const Tminidict& Index, const AnsiString& s)
{
  LUMIVOX_ASSERT(!s.empty());
  if (s.size() == 1 && charset.issentenceend(s[0]))
    return IdSentenceEnd;
  if (s.size() == 1 && charset.isdelimiter(s[0]))
    return IdDelimiter;
  const AnsiString word = charset.lower(s);
  // The position of the first match becomes the id, so the order of the index matters and a later
  // duplicate is not reached.
  for (std::size_t i = 0; i < Index.size(); ++i)
    if (Index[i] == word)
      return static_cast<unsigned>(i);
  return IdUnknown;
}

unsigned IndexOfWord(const AnsiString& s, const Tminidict& Index)
{
  LUMIVOX_ASSERT(!s.empty());
  if (IsNumberToken(s))
    return IdNumber;
  return FindWord(Index, charset.lower(s));
}

bool Myparser::parse_back(const AnsiString& Text, int& Position, unsigned& Id, AnsiString& Token,
                          const Tminidict& Index) const
{
  Token.clear();
  Position = std::min<int>(Position, static_cast<int>(Text.size()));
  if (Position <= 0)
    return false;
  while (Position > 0 && charset.isspace(at(Text, Position)))
    --Position;
  if (Position == 0)
    return false;
  const int end = Position;
  if (charset.isdelimiter(at(Text, Position))) {
    Token = AnsiString(1, at(Text, Position));
    Id = IdDelimiter;
    --Position;
    return true;
  }
  while (Position > 0) {
    const char c = at(Text, Position);
    // A hyphen met further inside a word stays in it, so e-mail is one token; a delimiter at the
    // very end was already returned alone above.
    if (charset.isspace(c) || (charset.isdelimiter(c) && c != '-'))
      break;
    Token.insert(Token.begin(), c);
    --Position;
  }
  const char last = LastChar(Token);
  if (charset.issentenceend(last)) {
    if (last == '.') {
      Id = IndexOfWord(Token, Index);
      if (Id != IdUnknown)
        return true; // an abbreviation the index lists with its point
    }
    // Gives back all but the closing character: for an unlisted "ends." Position becomes 4, and
    // the next call reads "ends".
    Position = end - 1;
    Token = AnsiString(1, last);
    Id = IdSentenceEnd;
    return true;
  }
  Id = IndexOfWord(Token, Index);
  MyAssert(LastChar(Token) != '.', "Myparser/parse_back - token ends in '.'");
  return true;
}

void ParseWordsAndIndexes(const AnsiString& Text, std::list<AnsiString>& strings,
                          std::list<unsigned>& indexes, const Tminidict& Index)
{
  LUMIVOX_ASSERT(strings.empty());
  LUMIVOX_ASSERT(indexes.empty());
  const Myparser parser;
  int position = static_cast<int>(Text.size());
  unsigned id = 0;
  AnsiString token;
  // Each successful call lowers position by at least one, so the loop ends; push_front restores
  // the text order.
  while (parser.parse_back(Text, position, id, token, Index)) {
    strings.push_front(token);
    indexes.push_front(id);
  }
  LUMIVOX_ASSERT(strings.size() == indexes.size());
}
