/*
 * Keeps the user's word pairs as a vector of context entries sorted by word, each owning its
 * leaves. Both look-ups go through one binary search, so Input and getatom must leave the vector
 * in order. Entries store ids, and every comparison fetches the word from mdict.
 */
#include "language/Markov2g.h"

#include "language/UserLists.h"

#include <algorithm>

std::vector<T2gmarkov::Tatom>::const_iterator T2gmarkov::lowerbound(std::string_view word) const
{
  return std::lower_bound(atoms.begin(), atoms.end(), word, [](const Tatom& a, std::string_view w) {
    // string_view compares bytes as unsigned, so letters above 127 sort after ASCII.
    return std::string_view(a.getkey()) < w;
  });
}

const T2gmarkov::Tatom* T2gmarkov::findatom(const AnsiString& word) const
{
  auto i = lowerbound(word);
  if (i == atoms.end() || i->getkey() != word)
    return nullptr;
  return &*i;
}

T2gmarkov::Tatom& T2gmarkov::getatom(const AnsiString& word)
{
  auto i = lowerbound(word);
  // Turns the const iterator into a mutable one by its offset, as insert's result and the returned
  // reference must be writable. An insertion invalidates references and pointers to entries
  // obtained earlier.
  auto at = atoms.begin() + (i - atoms.begin());
  if (i != atoms.end() && i->getkey() == word)
    return *at;
  Tatom atom;
  atom.id = mdict.findoradd(word);
  return *atoms.insert(at, std::move(atom));
}

void T2gmarkov::Input(std::string_view text)
{
  lumivox::TokenReader in(text);
  if (in.atEnd())
    return;
  std::uint64_t n = 0;
  if (!in.readUnsigned(n, UINT32_MAX))
    return;
  atoms.reserve(atoms.size() + lumivox::cappedroom<Tatom>(n, in.remaining()));
  bool ordered = true;
  std::string_view context;
  while (in.next(context)) {
    std::uint64_t m = 0;
    if (!in.readUnsigned(m, UINT32_MAX) || m == 0)
      break;
    Tatom atom;
    atom.id = mdict.findoradd(AnsiString(context));
    atom.leaves.reserve(lumivox::cappedroom<Tleaf16>(m, in.remaining()));
    bool whole = lumivox::readleaflist<Tleaf16>(in, atom.leaves, UINT16_MAX);
    // A list that broke off still keeps the leaves read before the break; the loop ends only after
    // they are stored.
    if (!atom.leaves.empty()) {
      // Equal words also count as out of order. The stable sort then puts duplicates side by side
      // in their reading order.
      if (!atoms.empty() && !(atoms.back().getkey() < atom.getkey()))
        ordered = false;
      atoms.push_back(std::move(atom));
    }
    if (!whole)
      break;
  }
  // Look-ups are binary searches: a file edited out of order is put in order.
  if (!ordered)
    std::stable_sort(atoms.begin(), atoms.end(),
                     [](const Tatom& a, const Tatom& b) { return a.getkey() < b.getkey(); });
}

AnsiString T2gmarkov::Output() const
{
  // Counted separately from atoms.size() because the loop below skips entries without leaves.
  std::size_t n = 0;
  for (const Tatom& a : atoms)
    n += a.leaves.empty() ? 0 : 1;
  AnsiString out = std::to_string(n) + "\r\n";
  for (const Tatom& a : atoms) {
    if (a.leaves.empty())
      continue;
    out += a.getkey() + " " + std::to_string(a.leaves.size()) + " ";
    lumivox::writeleaflist(out, a.leaves);
  }
  return out;
}
