/*
 * Keeps the user's word triples as entries sorted by the joined text of their two context words.
 * findatom and getatom search with the same comparison that Input uses to check and restore the
 * order, so the three must stay in step. Words are held as mdict ids.
 */
#include "language/Markov3g.h"

#include "language/UserLists.h"

#include <algorithm>

std::vector<T3gmarkov::Tatom>::const_iterator T3gmarkov::lowerbound(std::string_view text) const
{
  return std::lower_bound(atoms.begin(), atoms.end(), text, [](const Tatom& a, std::string_view s) {
    return comparejoined(a.text(), s) < 0;
  });
}

const T3gmarkov::Tatom* T3gmarkov::findatom(const AnsiString& w1, const AnsiString& w2) const
{
  // Joined with one blank, exactly as text() and getkey() present an entry; another separator
  // would never match.
  AnsiString s = w1 + " " + w2;
  auto i = lowerbound(s);
  if (i == atoms.end() || comparejoined(i->text(), s) != 0)
    return nullptr;
  return &*i;
}

T3gmarkov::Tatom& T3gmarkov::getatom(const AnsiString& w1, const AnsiString& w2)
{
  AnsiString s = w1 + " " + w2;
  auto i = lowerbound(s);
  auto at = atoms.begin() + (i - atoms.begin());
  if (i != atoms.end() && comparejoined(i->text(), s) == 0)
    return *at;
  Tatom atom;
  atom.id1 = mdict.findoradd(w1);
  atom.id2 = mdict.findoradd(w2);
  // Inserting at the lower bound keeps the order without a sort, but moves later entries, so
  // references returned earlier become invalid.
  return *atoms.insert(at, std::move(atom));
}

void T3gmarkov::Input(std::string_view text)
{
  lumivox::TokenReader in(text);
  if (in.atEnd())
    return;
  std::uint64_t n = 0;
  if (!in.readUnsigned(n, UINT32_MAX))
    return;
  atoms.reserve(atoms.size() + lumivox::cappedroom<Tatom>(n, in.remaining()));
  bool ordered = true;
  std::string_view first, second;
  while (in.next(first)) {
    std::uint64_t m = 0;
    // An entry whose second word or count is missing is given up before either word is added to
    // mdict.
    if (!in.next(second) || !in.readUnsigned(m, UINT32_MAX))
      break;
    Tatom atom;
    atom.id1 = mdict.findoradd(AnsiString(first));
    atom.id2 = mdict.findoradd(AnsiString(second));
    atom.leaves.reserve(lumivox::cappedroom<Tleaf16>(m, in.remaining()));
    bool whole = lumivox::readleaflist<Tleaf16>(in, atom.leaves, UINT16_MAX);
    // Compares with the last entry, including one present before this call: "a b" after "a c"
    // clears the flag, and so does a second "a c".
    if (!atoms.empty() && comparejoined(atoms.back().text(), atom.text()) >= 0)
      ordered = false;
    // Stored even without leaves, and Output writes such entries too, so its leading count is
    // simply atoms.size().
    atoms.push_back(std::move(atom));
    if (!whole)
      break;
  }
  if (!ordered)
    std::stable_sort(atoms.begin(), atoms.end(), [](const Tatom& a, const Tatom& b) {
      return comparejoined(a.text(), b.text()) < 0;
    });
}

AnsiString T3gmarkov::Output() const
{
  AnsiString out = std::to_string(atoms.size()) + "\r\n";
  for (const Tatom& a : atoms) {
    out += a.getkey() + " " + std::to_string(a.leaves.size()) + " ";
    lumivox::writeleaflist(out, a.leaves);
  }
  return out;
}
