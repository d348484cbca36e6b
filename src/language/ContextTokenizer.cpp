/*
 * Splits the text around a caret into the word being typed and the words before it. wordbyte and
 * innerjoiner decide what belongs to a word, and both wordatcaret and parse_back build on them, so
 * the pattern and the keys cut a text in the same places. On the full path, splitcontext takes the
 * pattern at the caret, then getkeys steps before that word and pulls tokens with parse_back. The
 * functions share one character table and no other state; how far a walk has come travels in pos.
 */
#include "language/ContextTokenizer.h"

#include "language/PredictionLog.h"
#include "language/Strfuncs.h"
#include "language/charset.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Bigwordpred {

namespace {
const Tcharset& chars()
{
  static const Tcharset c;
  return c;
}
// pos must lie between 1 and the length: with pos 0 the unsigned subtraction would wrap round to a
// huge index.
char at(const AnsiString& s, unsigned pos)
{
  return s[pos - 1];
}
// A byte of a word that needs no neighbour to be one.
bool wordbyte(const AnsiString& s, unsigned pos)
{
  return !chars().isseparator(at(s, pos));
}
// A joiner with word bytes on both sides.
bool innerjoiner(const AnsiString& s, unsigned pos)
{
  return isjoiner(at(s, pos)) && pos > 1 && pos < s.size() && wordbyte(s, pos - 1) &&
         wordbyte(s, pos + 1);
}
} // namespace

bool isjoiner(char c)
{
  return c == '\'' || c == '-';
}

bool inword(const AnsiString& S, unsigned pos)
{
  return pos >= 1 && pos <= S.size() && (wordbyte(S, pos) || innerjoiner(S, pos));
}

void wordatcaret(const AnsiString& S, unsigned pos, unsigned& start, unsigned& end)
{
  if (pos > S.size())
    pos = static_cast<unsigned>(S.size());
  // Start past end means no word; the early returns below leave it so.
  start = pos + 1;
  end = pos;
  if (pos == 0)
    return;
  unsigned a = pos;
  // The last test admits a joiner at the caret before its right neighbour is typed: for "don'"
  // with pos 4 the walk reaches a = 0 and start becomes 1.
  while (a > 0 && (wordbyte(S, a) || innerjoiner(S, a) || (a == pos && isjoiner(at(S, a)))))
    --a;
  start = a + 1;
  // A joiner left in front has no word byte before it. A lone "-" at pos 1 moves start to 2, which
  // reports no word.
  while (start <= pos && isjoiner(at(S, start)))
    ++start;
  if (start > pos)
    return;
  while (end < S.size() && (wordbyte(S, end + 1) || innerjoiner(S, end + 1)))
    ++end;
}

AnsiString patternatcaret(const AnsiString& S, unsigned pos)
{
  unsigned start = 0, end = 0;
  wordatcaret(S, pos, start, end);
  return start > end ? AnsiString() : S.substr(start - 1, end - start + 1);
}

char last(const AnsiString& s)
{
  if (s.empty()) {
    lumivox::logLanguageError("last: s was empty");
    return '\0';
  }
  return s.back();
}

bool isblank(char c)
{
  return static_cast<unsigned char>(c) <= 0x20;
}

bool containsdigit(const AnsiString& s)
{
  for (char c : s)
    if (c >= '0' && c <= '9')
      return true;
  return false;
}

bool isonword(const AnsiString& S, int pos)
{
  if (pos > static_cast<int>(S.size())) {
    lumivox::logLanguageError("isonword: pos is beyond end of S");
    return false;
  }
  if (pos <= 0)
    return false;
  return !isblank(at(S, static_cast<unsigned>(pos)));
}

AnsiString getwordatpos(const AnsiString& S, unsigned& pos)
{
  if (pos < 1 || S.empty())
    return AnsiString();
  unsigned from = pos > S.size() ? static_cast<unsigned>(S.size()) : pos;
  while (!isblank(at(S, from)) && from > 1)
    --from;
  // The walk back stopped on a blank or on byte 1. In "ab cd" with pos 4 it stops at 3, so from
  // becomes 4, the word is "cd" and pos ends as 3.
  if (isblank(at(S, from)))
    ++from;
  unsigned to = from;
  while (to <= S.size() && !isblank(at(S, to)))
    ++to;
  pos = from - 1;
  return S.substr(from - 1, to - from);
}

bool parse_back(const AnsiString& S, unsigned& pos, AnsiString& token)
{
  token.clear();
  if (pos > S.size())
    pos = static_cast<unsigned>(S.size());
  if (pos == 0)
    return false;
  while (pos > 0 && isblank(at(S, pos)))
    --pos;
  if (pos == 0)
    return false;
  if (!wordbyte(S, pos) && !innerjoiner(S, pos)) {
    token = at(S, pos);
    --pos;
    return true;
  }
  unsigned end = pos;
  while (pos > 0 && (wordbyte(S, pos) || innerjoiner(S, pos)))
    --pos;
  // pos now counts the bytes before the token, which is also its 0-based start: "the cat" read
  // from 7 stops at 4 and gives substr(4, 3), "cat".
  token = S.substr(pos, end - pos);
  return true;
}

bool isword(const AnsiString& token)
{
  if (token.size() == 1 && chars().isdelimiter(token[0]))
    return false;
  return !containsdigit(token);
}

namespace {
// The position before the word being typed at pos: the word being typed is
// never a key.
unsigned beforecaretword(const AnsiString& text, unsigned pos)
{
  if (pos > text.size())
    pos = static_cast<unsigned>(text.size());
  unsigned start = 0, end = 0;
  wordatcaret(text, pos, start, end);
  // For "see do" with pos 6 the typed word starts at 5, so reading goes on from 4.
  return start <= pos ? start - 1 : pos;
}
} // namespace

AnsiString newestword(const AnsiString& text, unsigned pos)
{
  pos = beforecaretword(text, pos);
  AnsiString token;
  while (parse_back(text, pos, token)) {
    if (!isword(token))
      continue;
    return chars().issentenceend(token[0]) ? AnsiString() : token;
  }
  return AnsiString();
}

void getkeys(const AnsiString& text, unsigned pos, std::vector<AnsiString>& keys, unsigned maxkeys)
{
  keys.clear();
  pos = beforecaretword(text, pos);
  AnsiString token;
  while (parse_back(text, pos, token)) {
    if (!isword(token))
      continue;
    const bool sentenceend = chars().issentenceend(token[0]);
    if (keys.size() < maxkeys) {
      // Tokens arrive newest first; inserting at the front leaves the oldest key first.
      keys.insert(keys.begin(), sentenceend ? AnsiString(".") : lowerstring(token));
      if (keys.size() == maxkeys || sentenceend)
        break;
    }
  }
}

void splitcontext(const AnsiString& text, unsigned& pos, std::vector<AnsiString>& keys,
                  AnsiString& pattern)
{
  keys.clear();
  pattern.clear();
  // The clamp keeps a huge pos from turning negative in the cast to int.
  if (isonword(text, static_cast<int>(std::min<std::size_t>(pos, INT32_MAX))))
    pattern = patternatcaret(text, pos);
  getkeys(text, pos, keys, 2);
}

} // namespace Bigwordpred
