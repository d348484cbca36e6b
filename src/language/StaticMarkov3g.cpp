/*
 * Loads the binary word triple table and finds the branch of two context words by binary search on
 * their joined text. Input checks counts, ids, leaf ranges and branch order on local vectors
 * before the members change. Stored ids mean nothing without the matching mdict, which has to be
 * loaded first.
 */
#include "language/StaticMarkov3g.h"

#include "language/ByteReader.h"
#include "language/PredictionLog.h"
#include "language/UserLists.h"

#include <algorithm>

namespace {
// Used by both the order check and the search, so the two cannot drift apart.
Tjoined textof(const Tstaticbranch3& b)
{
  return {mdict.wordof(b.id1), mdict.wordof(b.id2)};
}
} // namespace

void T3gstaticmarkov::clear()
{
  branches.clear();
  branches.shrink_to_fit();
  leaves.clear();
  leaves.shrink_to_fit();
  numbranches = 0;
  numleaves = 0;
}

void T3gstaticmarkov::Input(std::string_view bytes, std::string_view name)
{
  // Comes first, so empty bytes also discard a table loaded earlier.
  clear();
  if (bytes.empty())
    return;
  auto fail = [&](std::string_view why) {
    clear();
    lumivox::logLanguageError("T3gstaticmarkov::Input - " + std::string(name) + ": " +
                              std::string(why));
  };
  lumivox::ByteReader in(bytes);
  std::int32_t nb = 0, nl = 0;
  const char* why = nullptr;
  // Branch records take 12 bytes as for the pairs, but leaves only 4, a 16-bit id and a 16-bit
  // count.
  if (!in.tableCounts(12, 4, nb, nl, why))
    return fail(why);

  std::vector<Tstaticbranch3> b(static_cast<std::size_t>(nb));
  for (Tstaticbranch3& r : b) {
    in.u16(r.id1);
    in.u16(r.id2);
    in.u16(r.leafcount);
    // Steps over the filler that follows the three 16-bit fields; without it firstleaf would be
    // read two bytes early.
    in.skip(2);
    in.u32(r.firstleaf);
    if (r.id1 >= mdict.count || r.id2 >= mdict.count)
      return fail("a branch names a word that the word list does not have");
    // firstleaf can fill 32 bits, so the sum is formed in 64 to keep it from wrapping past the
    // check.
    if (static_cast<std::uint64_t>(r.firstleaf) + r.leafcount > static_cast<std::uint64_t>(nl))
      return fail("a branch's leaves lie outside the leaf array");
  }
  std::vector<Tshortleaf> l(static_cast<std::size_t>(nl));
  for (Tshortleaf& r : l) {
    in.u16(r.id);
    in.u16(r.freq);
    if (r.id >= mdict.count)
      return fail("a leaf names a word that the word list does not have");
  }
  // A descending pair would make the binary search miss branches, so the file is refused rather
  // than sorted.
  for (std::size_t i = 1; i < b.size(); ++i)
    if (comparejoined(textof(b[i]), textof(b[i - 1])) < 0)
      return fail("the branches are not in ascending order");

  for (const Tstaticbranch3& r : b)
    lumivox::sortbykey(l.begin() + r.firstleaf, l.begin() + r.firstleaf + r.leafcount);
  branches = std::move(b);
  leaves = std::move(l);
  numbranches = nb;
  numleaves = nl;
}

const Tstaticbranch3* T3gstaticmarkov::findatom(const AnsiString& w1, const AnsiString& w2) const
{
  AnsiString s = w1 + " " + w2;
  auto i = std::lower_bound(
      branches.begin(), branches.end(), s,
      [](const Tstaticbranch3& b, const AnsiString& t) { return comparejoined(textof(b), t) < 0; });
  // lower_bound gives the first branch not below the text, which may belong to another pair, hence
  // the equality test.
  if (i == branches.end() || comparejoined(textof(*i), s) != 0)
    return nullptr;
  return &*i;
}
