#pragma once
#include "language/TokenReader.h"
#include "language/baseleaf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Pieces shared by the readers and writers of the word tables.
namespace lumivox {

// Room to reserve for a count read from a file: never more memory than the
// rest of the file takes, whatever the count says. The vector grows past it
// when the entries really are there.
template <class Element> std::size_t cappedroom(std::uint64_t announced, std::size_t bytesLeft)
{
  return static_cast<std::size_t>(std::min<std::uint64_t>(announced, bytesLeft / sizeof(Element)));
}

// One leaf list of a user file, words with counts up to "-1", added to leaves
// in key order (a leaf goes before the leaves of the same key, as training
// inserts). False when the list breaks off before its "-1" or a count is not
// a number of the leaves' width; the leaves read so far stay.
template <class Leaf, class Vector>
bool readleaflist(TokenReader& in, Vector& leaves, std::uint64_t maxcount)
{
  std::string_view token;
  while (in.next(token)) {
    if (token == "-1")
      return true;
    AnsiString word(token);
    std::uint64_t freq = 0;
    if (!in.readUnsigned(freq, maxcount))
      return false;
    AnsiString key = mdict.transduce(word);
    auto at = std::lower_bound(leaves.begin(), leaves.end(), key,
                               [](const Leaf& l, const AnsiString& k) { return l.key() < k; });
    Leaf leaf;
    leaf.id = static_cast<decltype(leaf.id)>(mdict.findoradd(word));
    leaf.freq = static_cast<decltype(leaf.freq)>(freq);
    leaves.insert(at, leaf);
  }
  return false;
}

// Appends the leaves as "word count " pairs and the closing "-1".
template <class Vector> void writeleaflist(AnsiString& out, const Vector& leaves)
{
  for (const auto& l : leaves) {
    out += l.word();
    out += ' ';
    out += std::to_string(l.freq);
    out += ' ';
  }
  out += "-1\r\n";
}

// Sorts leaves of the shipped tables by key: by mdict's rank while it exists
// (integers, the loading case), else by the key texts.
template <class It> void sortbykey(It first, It last)
{
  using Leaf = typename std::iterator_traits<It>::value_type;
  if (mdict.hasrank()) {
    auto byrank = [](const Leaf& a, const Leaf& b) { return mdict.rank(a.id) < mdict.rank(b.id); };
    if (!std::is_sorted(first, last, byrank)) // a builder usually wrote them in order
      std::sort(first, last, byrank);
  } else {
    std::stable_sort(first, last, [](const Leaf& a, const Leaf& b) { return a.key() < b.key(); });
  }
}

template <class Vector> void sortbykey(Vector& leaves)
{
  sortbykey(leaves.begin(), leaves.end());
}

} // namespace lumivox
