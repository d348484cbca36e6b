#include "language/dict.h"

#include "language/LanguageChecks.h"
#include "language/Strfuncs.h"
#include "language/TokenReader.h"
#include "language/Transducer.h"
#include "language/charset.h"

#include "platform/vcl/Assert.h"

#include <algorithm>
#include <limits>
#include <optional>

using lumivox::language::check;
using lumivox::language::failCheck;

namespace {

// A signed decimal int filling the whole token, as the file writes it.
std::optional<int> parseIndex(std::string_view token)
{
  std::int64_t value = 0;
  if (!lumivox::parseSigned(token, value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::string_view> nextToken(lumivox::TokenReader& tokens)
{
  std::string_view token;
  if (!tokens.next(token))
    return std::nullopt;
  return token;
}

bool keyLess(const Tstringandkey& a, const Tstringandkey& b)
{
  return a.key < b.key;
}

// Whether word begins with lowprefix once lower-cased (lowprefix already is).
bool beginsWithLowered(const AnsiString& word, const AnsiString& lowprefix)
{
  if (word.size() < lowprefix.size())
    return false;
  for (std::size_t i = 0; i < lowprefix.size(); ++i) {
    if (lowerchar(word[i]) != lowprefix[i])
      return false;
  }
  return true;
}

bool contains(const std::vector<AnsiString>& list, const AnsiString& word)
{
  return std::find(list.begin(), list.end(), word) != list.end();
}

constexpr std::size_t kProblemsKept = 20;

} // namespace

void Tdict::problem(AnsiString message)
{
  if (m_problems.size() < kProblemsKept)
    m_problems.push_back(std::move(message));
  else
    ++m_droppedProblems;
}

bool Tdict::Input(std::string_view text)
{
  m_problems.clear();
  m_droppedProblems = 0;
  FWords.clear();
  FKeys.clear();

  int lowest = std::numeric_limits<int>::max();
  lumivox::TokenReader tokens(text);
  std::optional<std::string_view> word = nextToken(tokens);
  if (!word)
    problem("Tdict::Input file is at EOF before loop");
  while (word) {
    if (*word == "#")
      break;
    const std::optional<std::string_view> indexToken = nextToken(tokens);
    if (!indexToken) {
      problem("Tdict::Input file is at EOF within loop, before reading idx");
      word.reset();
      break;
    }
    const std::optional<int> idx = parseIndex(*indexToken);
    if (!idx) {
      // A word lost its index: leave it out and read on from the token that
      // stands where its index should be.
      problem("Tdict::Input index is not a number: \"" + AnsiString(*indexToken) +
              "\" after the word \"" + AnsiString(*word) + "\"");
      word = indexToken;
      continue;
    }
    if (*idx > FMaxIdx)
      FMaxIdx = *idx;
    // Files this program wrote are in word order: append at the end then.
    const auto hint = !FWords.empty() && FWords.rbegin()->first < *word
                          ? FWords.end()
                          : FWords.lower_bound(AnsiString(*word));
    if (hint == FWords.end() || hint->first != *word) {
      FWords.emplace_hint(hint, AnsiString(*word), *idx);
      ++FWordCount;
      lowest = std::min(lowest, *idx);
    }
    word = nextToken(tokens);
    if (!word)
      problem("Tdict::Input file is at EOF within loop, before reading word");
  }
  if (m_droppedProblems > 0)
    m_problems.push_back("Tdict::Input " + std::to_string(m_droppedProblems) +
                         " more damaged entries left out");

  FMinIdx = std::min(FMaxIdx, lowest);

  if (!(TransducerBroker != nullptr))
    lumivox::assertionFailed("TransducerBroker!=NULL", __FILE__, __LINE__);
  FKeys.reserve(FWords.size());
  for (const auto& entry : FWords)
    FKeys.push_back({keyOf(entry.first), &entry.first});
  std::stable_sort(FKeys.begin(), FKeys.end(), keyLess);
  return m_problems.empty();
}

AnsiString Tdict::Output() const
{
  AnsiString out;
  std::size_t size = 1;
  for (const auto& [w, idx] : FWords)
    size += w.size() + 14;
  out.reserve(size);
  for (const auto& [w, idx] : FWords) {
    out += w;
    out += ' ';
    out += std::to_string(idx);
    out += "\r\n";
  }
  out += '#';
  return out;
}

int Tdict::find(const AnsiString& word) const
{
  check(!word.empty(), "find: attempt to convert an empty std::string");
  if (word.size() == 1) {
    const Tcharset charset;
    if (charset.issentenceend(word[0]))
      return Dsentenceend;
    if (charset.isdelimiter(word[0]))
      return Ddelimiter;
  }
  const auto it = FWords.find(word);
  return it == FWords.end() ? Dunknown : it->second;
}

int Tdict::add(const AnsiString& word)
{
  if (!(TransducerBroker != nullptr))
    lumivox::assertionFailed("TransducerBroker!=NULL", __FILE__, __LINE__);
  ++FMaxIdx;
  const auto [it, inserted] = FWords.insert_or_assign(word, FMaxIdx);
  if (inserted) {
    insertKey(it->first);
    ++FWordCount;
  }
  return FMaxIdx;
}

int Tdict::getmatching(const AnsiString& prefix, std::vector<AnsiString>& result,
                       int nummatches) const
{
  check(nummatches > 0, "getmatching: nummatches<=0");
  const AnsiString lowprefix = lowerstring(prefix);
  int count = 0;
  for (auto it = FWords.lower_bound(prefix); it != FWords.end(); ++it) {
    if (!beginsWithLowered(it->first, lowprefix))
      break;
    if (contains(result, it->first))
      continue;
    result.push_back(it->first);
    if (++count == nummatches)
      break;
  }
  return count;
}

int Tdict::getpartialmatchingbykey(const AnsiString& text, std::vector<AnsiString>& result,
                                   int nummatches) const
{
  check(nummatches > 0, "getpartialmatchingbykey: nummatches<=0");
  check(TransducerBroker != nullptr, "getpartialmatchingbykey: TransducerBroker==NULL");
  const Tstringandkey probe{keyOf(text), nullptr};
  int count = 0;
  for (auto it = std::lower_bound(FKeys.begin(), FKeys.end(), probe, keyLess); it != FKeys.end();
       ++it) {
    if (!beginsWithLowered(it->key, probe.key))
      break;
    if (contains(result, *it->word))
      continue;
    result.push_back(*it->word);
    if (++count == nummatches)
      break;
  }
  return count;
}

AnsiString Tdict::findbyidx(int idx) const
{
  if (idx > FMaxIdx)
    return AnsiString();
  for (const auto& [w, i] : FWords) {
    if (i == idx)
      return w;
  }
  failCheck("Find by IDX did not succeed!");
}

int Tdict::replace(const AnsiString& o, const AnsiString& n)
{
  check(!o.empty(), "replace: Trying to replace an empty std::string is probably a bug");
  check(!n.empty(), "replace: Trying to replace with an empty std::string is probably a bug");
  const auto old = FWords.find(o);
  check(old != FWords.end(), "replace: Couldn't find o");
  const int saveidx = old->second;
  check(saveidx != Dunknown, "replace: saveidx==Dunknown");
  // The word with the minimum index is a word like any other: equal passes.
  check(saveidx >= FMinIdx, "replace: saveidx too low or idxoffset too high!");
  if (o == n)
    return saveidx;

  const bool keyed = TransducerBroker != nullptr; // no broker: no key list yet
  if (keyed)
    eraseKey(o); // before the word it points at goes
  FWords.erase(old);
  const auto [it, inserted] = FWords.insert_or_assign(n, saveidx);
  if (inserted && keyed)
    insertKey(it->first);
  else
    --FWordCount; // n was there already: one word fewer
  return saveidx;
}

bool Tdict::canhold(const AnsiString& word)
{
  return !word.empty() && word != "#" &&
         std::none_of(word.begin(), word.end(), lumivox::isTokenSpace);
}

void Tdict::settransducerbroker(const TTransducerBroker* tb)
{
  if (!(tb != nullptr))
    lumivox::assertionFailed("tb!=NULL", __FILE__, __LINE__);
  TransducerBroker = tb;
}

void Tdict::clear()
{
  FWordCount = 0;
  FMaxIdx = 0;
  FMinIdx = 0;
  TransducerBroker = nullptr;
  FWords.clear();
  FKeys.clear();
  m_problems.clear();
  m_droppedProblems = 0;
}

AnsiString Tdict::keyOf(const AnsiString& word) const
{
  return lowerstring(TransducerBroker->Transduce(word));
}

void Tdict::insertKey(const AnsiString& word)
{
  Tstringandkey record{keyOf(word), &word};
  const auto at = std::lower_bound(FKeys.begin(), FKeys.end(), record, keyLess);
  FKeys.insert(at, std::move(record));
}

void Tdict::eraseKey(const AnsiString& word)
{
  const Tstringandkey probe{keyOf(word), nullptr};
  auto [first, last] = std::equal_range(FKeys.begin(), FKeys.end(), probe, keyLess);
  const auto at =
      std::find_if(first, last, [&](const Tstringandkey& r) { return *r.word == word; });
  if (at != last)
    FKeys.erase(at);
}
