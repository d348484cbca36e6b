/*
 * Builds model files in memory: text for the word list and word counts, little-endian binary for
 * the pair, triple and letter tables. The pair and triple writers check all ids first, then sort
 * contexts and leaves, then write the two counts, the branch records and finally the leaves.
 * Branches refer to leaves by position, so both passes must walk the contexts in the same order.
 */
#include "language/ModelWriter.h"

#include "language/Strfuncs.h"
#include "language/baseleaf.h"

#include <algorithm>
#include <stdexcept>

namespace lumivox {

void putU8(std::string& out, std::uint8_t v)
{
  out += static_cast<char>(v);
}

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12. The wider writers build
// on this one.
void putU16(std::string& out, std::uint16_t v)
{
  putU8(out, static_cast<std::uint8_t>(v & 0xFF));
  putU8(out, static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::string& out, std::uint32_t v)
{
  putU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  putU16(out, static_cast<std::uint16_t>(v >> 16));
}

void putI32(std::string& out, std::int32_t v)
{
  putU32(out, static_cast<std::uint32_t>(v));
}

namespace {
// A plain cast would wrap, turning 65536 into 0 and making a very frequent word look unseen.
std::uint16_t clamp16(std::uint32_t v)
{
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(v, 0xFFFF));
}

// Leaves in key order of the neutral key generator, which the loader then
// need not sort.
void sortnext(const std::vector<AnsiString>& words, std::vector<ModelCount>& next)
{
  // Indexes words by id without a check, so ids must have passed checkid. Words that differ only
  // in case compare equal and keep the caller's order.
  std::stable_sort(next.begin(), next.end(), [&](const ModelCount& a, const ModelCount& b) {
    return lowerstring(words[a.id]) < lowerstring(words[b.id]);
  });
}

// The limit is for layouts whose id field is narrower than the word list may be long; UINT32_MAX
// leaves the list's size as the effective bound for 32-bit ids.
void checkid(const std::vector<AnsiString>& words, std::uint32_t id, std::uint32_t limit)
{
  if (id >= words.size() || id >= limit)
    throw std::invalid_argument("word id " + std::to_string(id) + " is outside the word list");
}
} // namespace

std::string dictFactoryText(const std::vector<AnsiString>& words)
{
  std::string out = std::to_string(words.size()) + "\r\n";
  // A word's id is its position in this list, so the order must match the ids used in the other
  // tables.
  for (const AnsiString& w : words)
    out += w + "\r\n";
  return out;
}

std::string unigramFactoryText(const std::vector<ModelCount>& counts)
{
  if (counts.empty())
    return "-1\r\n";
  std::string out = std::to_string(counts.size()) + "\r\n";
  for (const ModelCount& c : counts)
    out += std::to_string(c.id) + " " + std::to_string(c.count) + "\r\n";
  out += "-1\r\n";
  return out;
}

std::string bigramFactoryBytes(const std::vector<AnsiString>& words,
                               std::vector<BigramContext> contexts)
{
  // Has to come before the sorts, whose comparisons use the ids as indexes into words.
  for (const BigramContext& c : contexts) {
    checkid(words, c.id, UINT32_MAX);
    for (const ModelCount& m : c.next)
      checkid(words, m.id, UINT32_MAX);
  }
  // The loader refuses branches in descending order and finds them by binary search on the same
  // word order.
  std::stable_sort(
      contexts.begin(), contexts.end(),
      [&](const BigramContext& a, const BigramContext& b) { return words[a.id] < words[b.id]; });
  for (BigramContext& c : contexts)
    sortnext(words, c.next);
  std::size_t leaves = 0;
  for (const BigramContext& c : contexts)
    leaves += c.next.size();
  std::string out;
  putI32(out, static_cast<std::int32_t>(contexts.size()));
  putI32(out, static_cast<std::int32_t>(leaves));
  // Running index of each branch's first leaf: contexts with 2, 0 and 3 leaves get 0, 2 and 2. An
  // empty context takes no room in the leaf array.
  std::uint32_t first = 0;
  for (const BigramContext& c : contexts) {
    putU32(out, c.id);
    putU32(out, static_cast<std::uint32_t>(c.next.size()));
    putU32(out, first);
    first += static_cast<std::uint32_t>(c.next.size());
  }
  for (const BigramContext& c : contexts)
    for (const ModelCount& m : c.next) {
      putU32(out, m.id);
      putU16(out, clamp16(m.count));
      // Fills the leaf to 8 bytes: 4 for the id, 2 for the count and 2 that the loader skips.
      putU16(out, 0);
    }
  return out;
}

std::string trigramFactoryBytes(const std::vector<AnsiString>& words,
                                std::vector<TrigramContext> contexts)
{
  for (const TrigramContext& c : contexts) {
    // Ids are stored in 16 bits, so 65535 is the highest that fits; 65536 would be cut to 0 and
    // name another word.
    checkid(words, c.id1, 0x10000);
    checkid(words, c.id2, 0x10000);
    // The branch record has a 16-bit leaf count. Refusing here avoids a count that disagrees with
    // the leaves written below.
    if (c.next.size() > 0xFFFF)
      throw std::invalid_argument("more than 65535 words after one pair");
    for (const ModelCount& m : c.next)
      checkid(words, m.id, 0x10000);
  }
  std::stable_sort(contexts.begin(), contexts.end(),
                   [&](const TrigramContext& a, const TrigramContext& b) {
                     // Orders by the joined text of both words, with the comparison the loader
                     // uses for its order check and its search.
                     return comparejoined(Tjoined{words[a.id1], words[a.id2]},
                                          Tjoined{words[b.id1], words[b.id2]}) < 0;
                   });
  for (TrigramContext& c : contexts)
    sortnext(words, c.next);
  std::size_t leaves = 0;
  for (const TrigramContext& c : contexts)
    leaves += c.next.size();
  std::string out;
  putI32(out, static_cast<std::int32_t>(contexts.size()));
  putI32(out, static_cast<std::int32_t>(leaves));
  std::uint32_t first = 0;
  for (const TrigramContext& c : contexts) {
    putU16(out, static_cast<std::uint16_t>(c.id1));
    putU16(out, static_cast<std::uint16_t>(c.id2));
    putU16(out, static_cast<std::uint16_t>(c.next.size()));
    // Two filler bytes bring the record to 12: three 16-bit fields, the filler and the 32-bit leaf
    // index.
    putU16(out, 0);
    putU32(out, first);
    first += static_cast<std::uint32_t>(c.next.size());
  }
  for (const TrigramContext& c : contexts)
    for (const ModelCount& m : c.next) {
      putU16(out, static_cast<std::uint16_t>(m.id));
      putU16(out, clamp16(m.count));
    }
  return out;
}

std::string letterModelBytes(const Tcmarkov& model)
{
  std::string out;
  // Each atom takes 8 bytes, four for the letters and four for the count.
  out.reserve(Tcmarkov::filesize + 8 * model.quadgrams.size());
  // The tables have no length or tag of their own in the output, so their order here is part of
  // the layout.
  for (const auto* table : {&model.unigrams, &model.bigrams, &model.trigrams})
    for (std::uint32_t v : *table)
      putU32(out, v);
  // The model is const, so a copy is sorted; the caller's atoms keep their order.
  Tcqgvec atoms = model.quadgrams;
  std::stable_sort(atoms.begin(), atoms.end(), quadless);
  putU32(out, static_cast<std::uint32_t>(atoms.size()));
  for (const Tcqgatom& a : atoms) {
    putU8(out, static_cast<std::uint8_t>(a.c1));
    putU8(out, static_cast<std::uint8_t>(a.c2));
    putU8(out, static_cast<std::uint8_t>(a.c3));
    putU8(out, static_cast<std::uint8_t>(a.next));
    putU32(out, a.count);
  }
  return out;
}

} // namespace lumivox
