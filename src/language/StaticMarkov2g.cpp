/*
 * Loads the binary word pair table and finds a context word's branch by binary search. Input
 * validates into local vectors and moves them into the members at the end. Branches and leaves
 * hold mdict ids, so the word list must be loaded beforehand.
 */
#include "language/StaticMarkov2g.h"

#include "language/ByteReader.h"
#include "language/PredictionLog.h"
#include "language/UserLists.h"

#include <algorithm>

void T2gstaticmarkov::clear()
{
  branches.clear();
  // clear alone would keep the capacity; this asks for the memory back as well.
  branches.shrink_to_fit();
  leaves.clear();
  leaves.shrink_to_fit();
  numbranches = 0;
  numleaves = 0;
}

void T2gstaticmarkov::Input(std::string_view bytes, std::string_view name)
{
  clear();
  if (bytes.empty())
    return;
  auto fail = [&](std::string_view why) {
    clear();
    lumivox::logLanguageError("T2gstaticmarkov::Input - " + std::string(name) + ": " +
                              std::string(why));
  };
  lumivox::ByteReader in(bytes);
  std::int32_t nb = 0, nl = 0;
  const char* why = nullptr;
  // 12 and 8 are the byte sizes of a branch and a leaf record. The loops below read without an end
  // check of their own and rely on this one.
  if (!in.tableCounts(12, 8, nb, nl, why))
    return fail(why);

  std::vector<Tstaticbranch> b(static_cast<std::size_t>(nb));
  for (Tstaticbranch& r : b) {
    in.u32(r.id);
    in.u32(r.leafcount);
    in.u32(r.firstleaf);
    if (r.id >= mdict.count)
      return fail("a branch names a word that the word list does not have");
    // Added in 64 bits: 4294967295 + 2 would wrap to 1 in 32 bits and pass. An empty branch may
    // start at nl itself.
    if (static_cast<std::uint64_t>(r.firstleaf) + r.leafcount > static_cast<std::uint64_t>(nl))
      return fail("a branch's leaves lie outside the leaf array");
  }
  std::vector<Tleaf16> l(static_cast<std::size_t>(nl));
  for (Tleaf16& r : l) {
    in.u32(r.id);
    in.u16(r.freq);
    in.skip(2);
    if (r.id >= mdict.count)
      return fail("a leaf names a word that the word list does not have");
  }
  // Runs after the id checks because it looks up the words. Neighbours with equal words are
  // accepted.
  for (std::size_t i = 1; i < b.size(); ++i)
    if (mdict.wordof(b[i].id) < mdict.wordof(b[i - 1].id))
      return fail("the branches are not in ascending order");

  // The ranges were checked above, so each sort stays inside l.
  for (const Tstaticbranch& r : b)
    lumivox::sortbykey(l.begin() + r.firstleaf, l.begin() + r.firstleaf + r.leafcount);
  branches = std::move(b);
  leaves = std::move(l);
  numbranches = nb;
  numleaves = nl;
}

const Tstaticbranch* T2gstaticmarkov::findatom(const AnsiString& word) const
{
  auto i = std::lower_bound(
      branches.begin(), branches.end(), word,
      [](const Tstaticbranch& b, const AnsiString& w) { return mdict.wordof(b.id) < w; });
  if (i == branches.end() || mdict.wordof(i->id) != word)
    return nullptr;
  return &*i;
}
