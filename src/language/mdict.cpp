#include "language/mdict.h"

#include "language/PredictionLog.h"
#include "language/Strfuncs.h"
#include "language/TokenReader.h"
#include "language/Transducer.h"

#include <algorithm>
#include <numeric>

Tmdict mdict;

void Tmdict::clear()
{
  words.clear();
  keys.clear();
  ids.clear();
  count = 0;
  TransducerBroker = nullptr;
}

void Tmdict::settransducerbroker(const TTransducerBroker* tb)
{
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
  // The count only reserves room, never more than the rest of the file takes.
  std::size_t room =
      static_cast<std::size_t>(std::min<std::uint64_t>(n, in.remaining() / sizeof(AnsiString)));
  words.reserve(words.size() + room);
  keys.reserve(keys.size() + room);
  ids.reserve(ids.size() + room);
  std::string_view token;
  while (in.next(token)) {
    AnsiString word(token);
    keys.push_back(transduce(word));
    words.push_back(std::move(word));
    // A word listed twice keeps the later id.
    if (const auto known = ids.find(std::string_view(words.back())); known != ids.end())
      ids.erase(known);
    ids.insert(count);
    ++count;
  }
}

std::uint32_t Tmdict::findoradd(const AnsiString& word)
{
  auto it = ids.find(std::string_view(word));
  if (it != ids.end())
    return *it;
  keys.push_back(transduce(word));
  words.push_back(word);
  ids.insert(count);
  return count++;
}

void Tmdict::makerank()
{
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [this](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  rankv.assign(count, 0);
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
