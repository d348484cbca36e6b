#pragma once
#include "language/mdict.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

// One leaf of a word table: a word id of mdict and how often it was counted.
// The widths vary by table (see the tables); the text of a leaf is the word of
// its id, its key the key of that id.
template <class Tid, class Tfreq> struct Tbaseleaf {
  Tid id = 0;
  Tfreq freq = 0;

  const AnsiString& word() const { return mdict.wordof(id); }
  const AnsiString& key() const { return mdict.keyof(id); }
};

using Tunileaf = Tbaseleaf<std::uint32_t, std::uint32_t>;
using Tleaf16 = Tbaseleaf<std::uint32_t, std::uint16_t>;
using Tshortleaf = Tbaseleaf<std::uint16_t, std::uint16_t>;

// Raises a count by n, stopping at the largest value its width holds: a word
// typed more often than that stays the most frequent instead of starting over.
template <class Tfreq> void addsaturated(Tfreq& freq, std::uint64_t n)
{
  constexpr std::uint64_t top = std::numeric_limits<Tfreq>::max();
  std::uint64_t sum = static_cast<std::uint64_t>(freq) + n;
  freq = static_cast<Tfreq>(sum > top ? top : sum);
}

// Entry texts are ordered byte by byte as unsigned values. The text of a
// 3-gram entry is its two words joined by one blank; these compare it without
// building it.
struct Tjoined {
  std::string_view first, second;
  std::size_t size() const { return first.size() + 1 + second.size(); }
  unsigned char at(std::size_t i) const
  {
    if (i < first.size())
      return static_cast<unsigned char>(first[i]);
    if (i == first.size())
      return ' ';
    return static_cast<unsigned char>(second[i - first.size() - 1]);
  }
};

inline int comparejoined(const Tjoined& x, const Tjoined& y)
{
  // Words hold no blanks, so the first words decide unless one is a prefix
  // of the other; the byte by byte walk covers every case.
  std::size_t n = std::min(x.first.size(), y.first.size());
  if (int c = x.first.substr(0, n).compare(y.first.substr(0, n)))
    return c;
  if (x.first.size() == y.first.size())
    return x.second.compare(y.second);
  std::size_t end = std::min(x.size(), y.size());
  for (std::size_t i = n; i < end; ++i) {
    unsigned char a = x.at(i), b = y.at(i);
    if (a != b)
      return a < b ? -1 : 1;
  }
  return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

inline int comparejoined(const Tjoined& x, std::string_view s)
{
  std::size_t end = std::min(x.size(), s.size());
  for (std::size_t i = 0; i < end; ++i) {
    unsigned char a = x.at(i), b = static_cast<unsigned char>(s[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  return x.size() < s.size() ? -1 : (x.size() > s.size() ? 1 : 0);
}

// The leaf of a word in a key-ordered leaf list: the first leaf of that word
// among the leaves of its key, or a new leaf with count 0 inserted before all
// leaves of the same key. Used by training and by the user-file readers.
template <class Leaf, class Vector> Leaf& getleaf(Vector& leaves, const AnsiString& word)
{
  AnsiString key = mdict.transduce(word);
  auto first = std::lower_bound(leaves.begin(), leaves.end(), key,
                                [](const Leaf& l, const AnsiString& k) { return l.key() < k; });
  for (auto i = first; i != leaves.end() && i->key() == key; ++i)
    if (i->word() == word)
      return *i;
  Leaf leaf;
  leaf.id = static_cast<decltype(leaf.id)>(mdict.findoradd(word));
  return *leaves.insert(first, leaf);
}
