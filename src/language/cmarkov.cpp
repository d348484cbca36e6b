/*
 * Holds counts of single letters, pairs and triples in dense tables and of four-letter runs in a
 * sorted list, and tells which letters follow a context, most frequent first. Input decodes a
 * binary image into temporaries and moves them in only after its checks pass. The dense tables are
 * addressed by a letter's position in charset, so that order must match the one used for counting;
 * the sorted list is searched by byte values.
 */
#include "language/cmarkov.h"

#include "language/ByteReader.h"
#include "language/PredictionLog.h"

#include <algorithm>
#include <tuple>
#include <utility>

// A letter's position is its table row: blank 0, 'a' 1, 'z' 26, 0xE6 27, 'A' 30. The literal is
// split because "\xE5" directly before "ABC" would read those letters as further hex digits.
const char* const DefaultLetterAlphabet = " abcdefghijklmnopqrstuvwxyz\xE6\xF8\xE5"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5";

namespace {
// Compares bytes as signed whatever plain char is, so 0xE6 counts as -26 and sorts before 'a'.
auto signedkey(const Tcqgatom& a)
{
  return std::make_tuple(static_cast<signed char>(a.c1), static_cast<signed char>(a.c2),
                         static_cast<signed char>(a.c3), static_cast<signed char>(a.next));
}

// Letters with counts by descending count; equal counts: the later entry first.
AnsiString bycount(std::vector<std::pair<char, std::uint32_t>>& found)
{
  // Sorting upwards and reading backwards puts later entries first on ties: a 5, b 5, c 9 gives
  // "cba".
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  AnsiString out;
  for (auto i = found.rbegin(); i != found.rend(); ++i)
    out += i->first;
  return out;
}
} // namespace

bool quadless(const Tcqgatom& a, const Tcqgatom& b)
{
  return signedkey(a) < signedkey(b);
}

Tcmarkov::Tcmarkov() : charset(DefaultLetterAlphabet)
{
  clearcounts();
}

void Tcmarkov::clearcounts()
{
  unigrams.assign(letters, 0);
  bigrams.assign(static_cast<std::size_t>(letters) * letters, 0);
  trigrams.assign(static_cast<std::size_t>(letters) * letters * letters, 0);
  quadgrams.clear();
}

void Tcmarkov::Input(std::string_view bytes, std::string_view name)
{
  quadgrams.clear();
  if (bytes.empty())
    return;
  // Also zeroes the dense tables, so a rejected file leaves no counts from an earlier load.
  auto fail = [&](std::string_view why) {
    clearcounts();
    lumivox::logLanguageError("Tcmarkov::Input - " + std::string(name) + ": " + std::string(why));
  };
  if (bytes.size() < filesize)
    return fail("the file is shorter than its count tables");
  lumivox::ByteReader in(bytes);
  std::vector<std::uint32_t> u(unigrams.size()), b(bigrams.size()), t(trigrams.size());
  for (auto* table : {&u, &b, &t})
    for (std::uint32_t& v : *table)
      in.u32(v);
  std::uint32_t n = 0;
  in.u32(n);
  // An atom takes 8 bytes, four letters and a 32-bit count. Checking before q is allocated keeps a
  // false n from claiming huge memory, and the 64-bit product cannot wrap.
  if (static_cast<std::uint64_t>(n) * 8 > in.remaining())
    return fail("the file is shorter than its letter atoms announce");
  Tcqgvec q(n);
  for (Tcqgatom& a : q) {
    std::uint8_t c = 0;
    in.u8(c), a.c1 = static_cast<char>(c);
    in.u8(c), a.c2 = static_cast<char>(c);
    in.u8(c), a.c3 = static_cast<char>(c);
    in.u8(c), a.next = static_cast<char>(c);
    in.u32(a.count);
  }
  // The binary search in quadgram works only on a list in quadless order.
  if (!std::is_sorted(q.begin(), q.end(), quadless))
    return fail("the letter atoms are not in order");
  unigrams = std::move(u);
  bigrams = std::move(b);
  trigrams = std::move(t);
  quadgrams = std::move(q);
}

int Tcmarkov::index(char c) const
{
  auto p = charset.find(c);
  return p == AnsiString::npos ? -1 : static_cast<int>(p);
}

char Tcmarkov::letterat(int p) const
{
  if (p < 0 || static_cast<std::size_t>(p) >= charset.size())
    return static_cast<char>(0xFF);
  return charset[static_cast<std::size_t>(p)];
}

int Tcmarkov::row(char c) const
{
  int i = index(c);
  // An alphabet may be longer than the tables; letters past the last row count as unknown, and a
  // -1 from index passes through.
  return i < letters ? i : -1;
}

AnsiString Tcmarkov::order(const std::uint32_t* counts) const
{
  std::vector<std::pair<char, std::uint32_t>> found;
  // Rows past the end of a shorter alphabet hold no letter of this language.
  const int n = std::min(letters, static_cast<int>(charset.size()));
  for (int p = 0; p < n; ++p)
    if (counts[p] != 0)
      found.emplace_back(letterat(p), counts[p]);
  return bycount(found);
}

AnsiString Tcmarkov::unigram() const
{
  return order(unigrams.data());
}

AnsiString Tcmarkov::bigram(char a) const
{
  int i = row(a);
  if (i < 0)
    return AnsiString();
  return order(bigrams.data() + static_cast<std::size_t>(i) * letters);
}

AnsiString Tcmarkov::trigram(char a, char b) const
{
  int i = row(a), j = row(b);
  if (i < 0 || j < 0)
    return AnsiString();
  // Triples lie row by row: with i = 1 and j = 2 the run starts at (letters + 2) * letters.
  return order(trigrams.data() + (static_cast<std::size_t>(i) * letters + j) * letters);
}

AnsiString Tcmarkov::quadgram(char a, char b, char c) const
{
  // -128 is the lowest signed byte, so the search lands on the first atom of this context,
  // whatever letter follows.
  Tcqgatom probe{a, b, c, static_cast<char>(-128), 0};
  auto context = [](const Tcqgatom& x) {
    return std::make_tuple(static_cast<signed char>(x.c1), static_cast<signed char>(x.c2),
                           static_cast<signed char>(x.c3));
  };
  auto i = std::lower_bound(quadgrams.begin(), quadgrams.end(), probe, quadless);
  std::vector<std::pair<char, std::uint32_t>> found;
  for (; i != quadgrams.end() && context(*i) == context(probe); ++i)
    if (i->count != 0 && index(i->next) >= 0)
      found.emplace_back(i->next, i->count);
  return bycount(found);
}

void appendnewletters(AnsiString& res, const AnsiString& src)
{
  // Searching res as it grows also drops repeats within src: "ab" and "bcc" give "abc".
  for (char c : src)
    if (res.find(c) == AnsiString::npos)
      res += c;
}
