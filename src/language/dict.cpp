/*
 * Holds a language's words with an index each and finds them by spelling, by spelling prefix or by
 * key prefix. Two sorted lists share the work: the word list, and a key list whose records point
 * into it by position. Input builds both from a file's text, Output writes the word list back, and
 * add and replace change both in step, moving the stored positions whenever a word goes in or out.
 * Keys come from the transducer broker, so it must be set before Input, add or a key lookup.
 */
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
  // Parsed at 64 bits and then checked, so that 2147483648 is refused as no number instead of
  // wrapping to a negative index.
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

bool wordLess(const std::pair<AnsiString, int>& a, const std::pair<AnsiString, int>& b)
{
  return a.first < b.first;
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
  // A badly damaged file could give a message per entry. With 25 problems Input ends up with 20
  // messages and a last one saying that 5 more were left out.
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

  // Room for as many pairs as the text has tokens for, counted first: the
  // list is made once, at its size.
  std::size_t pairs = 0;
  {
    lumivox::TokenReader counter(text);
    std::string_view token;
    while (counter.next(token) && token != "#")
      ++pairs;
  }
  // Despite its name, pairs counts tokens up to the closing "#"; rounding up gives 4 entries for 7
  // tokens.
  FWords.reserve((pairs + 1) / 2);

  // Files this program wrote are in word order, each word once.
  bool ordered = true;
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
      // In "hat 5 hund hus 7 #" hus is no index, so hund is left out and hus becomes the next
      // word, with index 7. A "#" met here becomes the word in the same way and ends the loop as
      // usual.
      word = indexToken;
      continue;
    }
    if (*idx > FMaxIdx)
      FMaxIdx = *idx;
    // Strictly less: a repeated word clears the flag too, so that the branch below also removes
    // duplicates.
    if (ordered && !FWords.empty() && !(std::string_view(FWords.back().first) < *word))
      ordered = false;
    FWords.emplace_back(AnsiString(*word), *idx);
    word = nextToken(tokens);
    if (!word)
      problem("Tdict::Input file is at EOF within loop, before reading word");
  }
  // Added directly, since problem() would only count it once the limit is reached.
  if (m_droppedProblems > 0)
    m_problems.push_back("Tdict::Input " + std::to_string(m_droppedProblems) +
                         " more damaged entries left out");

  if (!ordered) {
    // A repeated word keeps the index it was first read with.
    std::stable_sort(FWords.begin(), FWords.end(), wordLess);
    FWords.erase(std::unique(FWords.begin(), FWords.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 FWords.end());
  }
  int lowest = std::numeric_limits<int>::max();
  for (const auto& entry : FWords)
    lowest = std::min(lowest, entry.second);
  FWordCount += static_cast<int>(FWords.size());
  // With no words lowest is still the largest int, so the minimum becomes FMaxIdx.
  FMinIdx = std::min(FMaxIdx, lowest);

  if (!(TransducerBroker != nullptr))
    lumivox::assertionFailed("TransducerBroker!=NULL", __FILE__, __LINE__);
  FKeys.reserve(FWords.size());
  for (std::size_t i = 0; i < FWords.size(); ++i)
    FKeys.push_back({keyOf(FWords[i].first), static_cast<std::uint32_t>(i)});
  // The keys were made in word order, and a stable sort keeps that order among equal keys.
  std::stable_sort(FKeys.begin(), FKeys.end(), keyLess);
  return m_problems.empty();
}

AnsiString Tdict::Output() const
{
  AnsiString out;
  // One byte for the closing "#". Each line adds its word and at most 14 more: a blank, up to 11
  // characters for an int such as -2147483648, and CR LF.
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
  const auto it = place(word);
  // A word stored with index 0 looks the same here as an absent one; holds() tells them apart.
  return it == FWords.end() || it->first != word ? Dunknown : it->second;
}

bool Tdict::holds(const AnsiString& word) const
{
  const auto it = place(word);
  return it != FWords.end() && it->first == word;
}

Tdictsim::iterator Tdict::place(std::string_view word)
{
  return std::lower_bound(
      FWords.begin(), FWords.end(), word,
      [](const auto& entry, std::string_view w) { return std::string_view(entry.first) < w; });
}

Tdictsim::const_iterator Tdict::place(std::string_view word) const
{
  return std::lower_bound(
      FWords.begin(), FWords.end(), word,
      [](const auto& entry, std::string_view w) { return std::string_view(entry.first) < w; });
}

int Tdict::add(const AnsiString& word)
{
  if (!(TransducerBroker != nullptr))
    lumivox::assertionFailed("TransducerBroker!=NULL", __FILE__, __LINE__);
  // The maximum moves up even for a word already listed: with a maximum of 41, adding it again
  // gives it 42 and drops its old index. Its key stays, since the spelling is the same.
  ++FMaxIdx;
  const auto at = place(word);
  if (at != FWords.end() && at->first == word) {
    at->second = FMaxIdx;
    return FMaxIdx;
  }
  // insertWord first moves up the positions in the key list; a key put in before that would have
  // its own position moved too.
  insertKey(insertWord(at, word, FMaxIdx));
  ++FWordCount;
  return FMaxIdx;
}

int Tdict::getmatching(const AnsiString& prefix, std::vector<AnsiString>& result,
                       int nummatches) const
{
  check(nummatches > 0, "getmatching: nummatches<=0");
  const AnsiString lowprefix = lowerstring(prefix);
  int count = 0;
  // The walk starts at the prefix as typed, though the comparison ignores case. With just Hans and
  // hat listed, "ha" starts past Hans and finds hat alone, while "Ha" starts at Hans and finds
  // both.
  for (auto it = place(prefix); it != FWords.end(); ++it) {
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
  const Tstringandkey probe{keyOf(text), 0};
  int count = 0;
  for (auto it = std::lower_bound(FKeys.begin(), FKeys.end(), probe, keyLess); it != FKeys.end();
       ++it) {
    if (!beginsWithLowered(it->key, probe.key))
      break;
    const AnsiString& word = FWords[it->word].first;
    if (contains(result, word))
      continue;
    result.push_back(word);
    if (++count == nummatches)
      break;
  }
  return count;
}

AnsiString Tdict::findbyidx(int idx) const
{
  if (idx > FMaxIdx)
    return AnsiString();
  // The list is sorted by word, not by index, so it is searched from the front. An idx up to the
  // maximum that no word has, such as one dropped by add, ends in failCheck.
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
  const auto old = place(o);
  check(old != FWords.end() && old->first == o, "replace: Couldn't find o");
  const int saveidx = old->second;
  check(saveidx != Dunknown, "replace: saveidx==Dunknown");
  // The word with the minimum index is a word like any other: equal passes.
  check(saveidx >= FMinIdx, "replace: saveidx too low or idxoffset too high!");
  if (o == n)
    return saveidx;

  const bool keyed = TransducerBroker != nullptr; // no broker: no key list yet
  eraseWord(old, keyed);
  // Looked up only now, because the erase moved the entries. If n is listed it takes the index of
  // o and loses its own: hud 7 and hus 9 become hus 7.
  const auto at = place(n);
  if (at != FWords.end() && at->first == n) {
    at->second = saveidx;
    --FWordCount; // n was there already: one word fewer
  } else {
    const std::uint32_t p = insertWord(at, n, saveidx);
    if (keyed)
      insertKey(p);
    else
      --FWordCount;
  }
  return saveidx;
}

bool Tdict::canhold(const AnsiString& word)
{
  // A blank would split the word into two tokens, and a lone "#" would end the reading early.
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
  // The room goes too: another language's list may be far shorter.
  Tdictsim().swap(FWords);
  Tdictkeylist().swap(FKeys);
  m_problems.clear();
  m_droppedProblems = 0;
}

AnsiString Tdict::keyOf(const AnsiString& word) const
{
  return lowerstring(TransducerBroker->Transduce(word));
}

std::uint32_t Tdict::insertWord(Tdictsim::iterator at, AnsiString word, int idx)
{
  const auto p = static_cast<std::uint32_t>(at - FWords.begin());
  FWords.insert(at, {std::move(word), idx});
  // The word that was at p is now at p + 1, so keys pointing at p move as well.
  for (Tstringandkey& k : FKeys)
    if (k.word >= p)
      ++k.word;
  return p;
}

void Tdict::eraseWord(Tdictsim::iterator at, bool keyed)
{
  const auto p = static_cast<std::uint32_t>(at - FWords.begin());
  if (keyed) {
    // The key is made from the word itself, so its record must be found before the word is erased.
    const Tstringandkey probe{keyOf(at->first), 0};
    auto [first, last] = std::equal_range(FKeys.begin(), FKeys.end(), probe, keyLess);
    // Several words can share a key; the position picks the right record.
    const auto key = std::find_if(first, last, [&](const Tstringandkey& r) { return r.word == p; });
    if (key != last)
      FKeys.erase(key);
  }
  FWords.erase(at);
  for (Tstringandkey& k : FKeys)
    if (k.word > p)
      --k.word;
}

void Tdict::insertKey(std::uint32_t p)
{
  Tstringandkey record{keyOf(FWords[p].first), p};
  const auto at = std::lower_bound(FKeys.begin(), FKeys.end(), record, keyLess);
  FKeys.insert(at, std::move(record));
}
