#pragma once
#include "language/baseleaf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

// Selection of the most frequent leaves of a word table and the letter counts
// over them; one template serves every leaf layout.

// True when s begins with prefix; an empty prefix never matches.
inline bool startswith(std::string_view s, std::string_view prefix)
{
  return !prefix.empty() && s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

template <class Leaf> bool comp_leaf_freq(const Leaf* a, const Leaf* b)
{
  return a->freq < b->freq;
}

namespace lumivox::detail {

// The words of a result list, to append each word once. Holds views: the
// list must not reallocate while this lives.
class ResultWords {
public:
  explicit ResultWords(const std::vector<AnsiString>& res)
  {
    m_words.reserve(res.size() * 2 + 16);
    for (const AnsiString& w : res)
      m_words.insert(w);
  }
  bool add(const AnsiString& w) { return m_words.insert(w).second; }

private:
  std::unordered_set<std::string_view> m_words;
};

// The first leaf whose key is not less than key, in a key-ordered list.
template <class Leaf>
typename std::span<const Leaf>::iterator firstwithkey(std::span<const Leaf> leaves,
                                                      std::string_view key)
{
  return std::lower_bound(leaves.begin(), leaves.end(), key, [](const Leaf& l, std::string_view k) {
    return std::string_view(l.key()) < k;
  });
}

// Keeps the toget most frequent leaves offered, in a list ordered by
// frequency, lowest first, later ones after earlier ones of equal frequency.
// A leaf that only ties the lowest is not taken: on ties earlier leaves win.
template <class Leaf> class Selection {
public:
  explicit Selection(std::size_t toget) : m_toget(toget) { m_kept.reserve(toget + 1); }

  void offer(const Leaf& leaf)
  {
    if (m_kept.size() >= m_toget) {
      if (!(m_kept.front()->freq < leaf.freq))
        return;
      m_kept.erase(m_kept.begin());
    }
    auto at = std::upper_bound(m_kept.begin(), m_kept.end(), &leaf, comp_leaf_freq<Leaf>);
    m_kept.insert(at, &leaf);
  }

  // The kept leaves, highest frequency first; of equal ones the later first.
  template <class Visit> void visit(Visit&& v) const
  {
    for (auto i = m_kept.rbegin(); i != m_kept.rend(); ++i)
      v(**i);
  }

  // Highest frequency first; of equal ones the later leaf first.
  void appendto(std::vector<AnsiString>& res, std::size_t maxsize)
  {
    res.reserve(res.size() + m_kept.size()); // no reallocation under the views below
    ResultWords present(res);
    for (auto i = m_kept.rbegin(); i != m_kept.rend() && res.size() < maxsize; ++i)
      if (present.add((*i)->word()))
        res.push_back((*i)->word());
  }

private:
  std::size_t m_toget;
  std::vector<const Leaf*> m_kept;
};

} // namespace lumivox::detail

// Appends the words of the most frequent leaves, most frequent first, each
// word once, until res holds maxsize words. With minlength above 0 shorter
// words take no part.
template <class Leaf>
void topleaves(std::vector<AnsiString>& res, std::size_t maxsize, std::span<const Leaf> leaves,
               unsigned minlength)
{
  if (maxsize == 0 || res.size() >= maxsize)
    return;
  lumivox::detail::Selection<Leaf> sel(maxsize);
  for (const Leaf& l : leaves) {
    if (minlength > 0 && l.word().size() < minlength)
      continue;
    sel.offer(l);
  }
  sel.appendto(res, maxsize);
}

// The same over the leaves whose key begins with the key of pattern; only as
// many leaves are selected as res has room for.
template <class Leaf>
void topleaves(std::vector<AnsiString>& res, std::size_t maxsize, std::span<const Leaf> leaves,
               const AnsiString& pattern, unsigned minlength)
{
  if (maxsize == 0 || res.size() >= maxsize || pattern.empty())
    return;
  AnsiString key = mdict.transduce(pattern);
  lumivox::detail::Selection<Leaf> sel(maxsize - res.size());
  for (auto i = lumivox::detail::firstwithkey(leaves, key);
       i != leaves.end() && startswith(i->key(), key); ++i) {
    if (minlength > 0 && i->word().size() < minlength)
      continue;
    sel.offer(*i);
  }
  sel.appendto(res, maxsize);
}

// Letter counts of one context, by byte; a letter can be present with count 0.
struct Tcounts {
  std::array<std::uint32_t, 256> count{};
  std::array<bool, 256> present{};
  void add(char c, std::uint32_t n)
  {
    auto i = static_cast<unsigned char>(c);
    present[i] = true;
    addsaturated(count[i], n);
  }
};

// Adds each leaf's frequency to the first letter of its word.
template <class Leaf> void countfirstletters(std::span<const Leaf> leaves, Tcounts& counts)
{
  for (const Leaf& l : leaves)
    if (!l.word().empty())
      counts.add(l.word()[0], l.freq);
}

// For the leaves whose key begins with the pattern's key and whose word is
// longer than the pattern, adds the frequency to the letter after the first
// pattern-length letters of the word.
template <class Leaf>
void countnextletters(std::span<const Leaf> leaves, const AnsiString& pattern, Tcounts& counts)
{
  if (pattern.empty())
    return;
  AnsiString key = mdict.transduce(pattern);
  for (auto i = lumivox::detail::firstwithkey(leaves, key);
       i != leaves.end() && startswith(i->key(), key); ++i)
    if (i->word().size() > pattern.size())
      counts.add(i->word()[pattern.size()], i->freq);
}

// Appends the counted letters that res lacks, by descending count; letters of
// equal count by descending byte value read as a signed byte.
void lettersbycount(AnsiString& res, const Tcounts& counts);
