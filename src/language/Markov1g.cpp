/*
 * Holds word counts in one sorted leaf vector and moves them to and from text. Inputuser and
 * Output handle the user's table, which is merged leniently, while Input loads a numeric table
 * that is either accepted or rejected as a unit. Input resolves ids against mdict, so the word
 * list has to be loaded first.
 */
#include "language/Markov1g.h"

#include "language/PredictionLog.h"
#include "language/UserLists.h"

#include <algorithm>
#include <cstdint>

Tunileaf& T1gmarkov::getleaf(const AnsiString& word)
{
  return ::getleaf<Tunileaf>(leaves, word);
}

void T1gmarkov::Inputuser(std::string_view text)
{
  lumivox::TokenReader in(text);
  if (in.atEnd())
    return;
  std::int64_t n = 0;
  // -1 is what Output writes for an empty table. Zero or another negative count only skips the
  // reservation; the list is still read.
  if (!in.readSigned(n, INT32_MIN, INT32_MAX) || n == -1)
    return;
  if (n > 0)
    leaves.reserve(leaves.size() +
                   lumivox::cappedroom<Tunileaf>(static_cast<std::uint64_t>(n), in.remaining()));
  lumivox::readleaflist<Tunileaf>(in, leaves, UINT32_MAX);
}

AnsiString T1gmarkov::Output() const
{
  if (leaves.empty())
    return "-1\r\n";
  AnsiString out = std::to_string(leaves.size()) + " ";
  lumivox::writeleaflist(out, leaves);
  return out;
}

void T1gmarkov::Input(std::string_view text, std::string_view name)
{
  auto fail = [&](std::string_view why) {
    leaves.clear();
    lumivox::logLanguageError("T1gmarkov::Input - " + std::string(name) + ": " + std::string(why));
  };
  lumivox::TokenReader in(text);
  if (in.atEnd())
    return;
  std::int64_t n = 0;
  if (!in.readSigned(n, INT32_MIN, INT32_MAX))
    return fail("the file does not begin with a number");
  if (n == -1)
    return; // the language has no unigram table
  if (n <= 0)
    return fail("the table announces no entries");
  // Pairs collect in a local vector, so leaves receives nothing until the closing -1 has been
  // seen.
  std::vector<Tunileaf> read;
  read.reserve(lumivox::cappedroom<Tunileaf>(static_cast<std::uint64_t>(n), in.remaining()));
  bool closed = false;
  std::uint64_t pairs = 0;
  while (!in.atEnd()) {
    std::int64_t id = 0;
    if (!in.readSigned(id, INT32_MIN, INT32_MAX))
      return fail("a word id is not a number");
    if (id == -1) {
      closed = true;
      break;
    }
    if (id < 0 || static_cast<std::uint64_t>(id) >= mdict.count)
      return fail("a word id that the word list does not have");
    std::uint64_t freq = 0;
    if (!in.readUnsigned(freq, UINT32_MAX))
      return fail("a count is missing or too large");
    // Surplus pairs are still parsed and checked but not stored: with n = 2 and three pairs, pairs
    // ends at 3, read holds 2, and the mismatch is logged without rejecting the table.
    if (++pairs <= static_cast<std::uint64_t>(n))
      read.push_back(Tunileaf{static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(freq)});
  }
  if (!closed)
    return fail("the list ends without its closing -1");
  if (pairs != static_cast<std::uint64_t>(n))
    lumivox::logLanguageError("T1gmarkov::Input - " + std::string(name) + ": " +
                              std::to_string(pairs) + " entries where the count says " +
                              std::to_string(n) + "; keeping " + std::to_string(read.size()));
  // The order of pairs in the file is not checked, so key order is established here.
  lumivox::sortbykey(read);
  leaves = std::move(read);
}
