/*
 * Hands out dense ids for words and keeps each word and its key at that id in two parallel lists.
 * A hash table leads from a word to its id; it stores only ids and reads the words through the
 * word list, so a word must be in that list before its id is assigned. Input fills an empty
 * dictionary from a file's text, findoradd extends it, and makerank orders the ids by key until
 * freerank.
 */
#include "language/mdict.h"

#include "language/PredictionLog.h"
#include "language/Strfuncs.h"
#include "language/TokenReader.h"
#include "language/Transducer.h"

#include <algorithm>
#include <functional>
#include <numeric>

Tmdict mdict;

// ---- TidTable ----------------------------------------------------------------------

namespace {
// Filled to three quarters at most: probes stay short, and a word still
// takes less than eleven bytes of table.
bool overfull(std::size_t ids, std::size_t slots)
{
  // With 16 slots 12 ids still fit (48 is not above 48); a 13th makes the table double to 32.
  return ids * 4 > slots * 3;
}
} // namespace

void TidTable::clear()
{
  m_slots.clear();
  m_slots.shrink_to_fit();
  m_size = 0;
}

void TidTable::reserve(std::size_t n)
{
  std::size_t slots = m_slots.empty() ? 16 : m_slots.size();
  while (overfull(n, slots))
    slots *= 2;
  if (slots > m_slots.size())
    rehash(slots);
}

std::size_t TidTable::slotOf(std::string_view word) const
{
  const std::size_t mask = m_slots.size() - 1;
  const std::size_t hash = std::hash<std::string_view>{}(word);
  std::size_t slot = hash & mask;
  // Ends for an absent word only because overfull keeps some slot empty. Ids are never taken out
  // singly, so an empty slot proves the word absent.
  while (m_slots[slot] != 0 && (*m_words)[m_slots[slot] - 1] != word)
    slot = (slot + 1) & mask;
  return slot;
}

std::optional<std::uint32_t> TidTable::find(std::string_view word) const
{
  if (m_slots.empty())
    return std::nullopt;
  const std::uint32_t entry = m_slots[slotOf(word)];
  if (entry == 0)
    return std::nullopt;
  return entry - 1;
}

void TidTable::assign(std::uint32_t id)
{
  reserve(m_size + 1);
  // The slot is looked up after reserve, since growing rebuilds the table.
  std::uint32_t& entry = m_slots[slotOf((*m_words)[id])];
  if (entry == 0)
    ++m_size;
  entry = id + 1;
}

void TidTable::rehash(std::size_t slots)
{
  std::vector<std::uint32_t> old(slots, 0);
  old.swap(m_slots);
  for (const std::uint32_t entry : old)
    if (entry != 0)
      m_slots[slotOf((*m_words)[entry - 1])] = entry;
}

// ---- Tmdict ------------------------------------------------------------------------

void Tmdict::clear()
{
  // The room goes too: another language's list may be far shorter.
  Tisdict().swap(words);
  Tisdict().swap(keys);
  ids.clear();
  count = 0;
  TransducerBroker = nullptr;
}

void Tmdict::settransducerbroker(const TTransducerBroker* tb)
{
  // A null broker is refused and the earlier one stays in force.
  if (!tb) {
    lumivox::logLanguageError("Tmdict::settransducerbroker - no broker given");
    return;
  }
  TransducerBroker = tb;
}

AnsiString Tmdict::transduce(const AnsiString& word) const
{
  if (!TransducerBroker) {
    lumivox::logLanguageError(
        "Tmdict::transduce - no key broker; the word predictor is not loaded");
    return lowerstring(word);
  }
  return TransducerBroker->Transduce(word);
}

void Tmdict::Input(std::string_view text)
{
  lumivox::TokenReader in(text);
  std::uint64_t n = 0;
  if (!in.readUnsigned(n, UINT32_MAX) || n == 0)
    return;
  // The count at the head is only a hint: room is made for the words the
  // file holds, counted first, so that none is made twice nor left unused.
  std::size_t room = 0;
  std::string_view token;
  // Counts on a copy, so that in stays at the first word.
  for (lumivox::TokenReader counter = in; counter.next(token);)
    ++room;
  words.reserve(words.size() + room);
  keys.reserve(keys.size() + room);
  ids.reserve(ids.size() + room);
  while (in.next(token)) {
    AnsiString word(token);
    keys.push_back(transduce(word));
    words.push_back(std::move(word));
    // A word listed twice keeps the later id.
    ids.assign(count);
    // In "3 hat hus hat" the words get ids 0, 1 and 2, and hat is then found as 2.
    ++count;
  }
}

std::uint32_t Tmdict::findoradd(const AnsiString& word)
{
  if (const std::optional<std::uint32_t> id = ids.find(word))
    return *id;
  keys.push_back(transduce(word));
  words.push_back(word);
  ids.assign(count);
  return count++;
}

void Tmdict::makerank()
{
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [this](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  rankv.assign(count, 0);
  // Inverts the sorted order: keys c, a, b for ids 0 to 2 sort as ids 1, 2, 0, so their ranks are
  // 2, 0, 1. Words added later have no rank.
  for (std::uint32_t p = 0; p < count; ++p)
    rankv[order[p]] = static_cast<std::int32_t>(p);
  m_hasRank = true;
}

void Tmdict::freerank()
{
  rankv.clear();
  rankv.shrink_to_fit();
  m_hasRank = false;
}
