#include "language/BigWordPred.h"

#include "language/ContextTokenizer.h"
#include "language/ModelFile.h"
#include "language/PredictionLog.h"
#include "language/Strfuncs.h"
#include "language/TopLeaves.h"
#include "language/charset.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <unordered_set>

namespace {

// The bytes of a model file; empty when it is missing or cannot be read. A
// shipped file that is there but empty is damaged: that is logged.
std::string readmodel(const AnsiString& name, bool shipped = false)
{
  std::string bytes;
  if (lumivox::readModelFile(name, bytes) && bytes.empty() && shipped)
    lumivox::logLanguageError("TBigWordPred::Load - " + name + " is empty");
  return bytes;
}

bool modelexists(const AnsiString& name)
{
  std::error_code ec;
  return std::filesystem::is_regular_file(lumivox::resolveForReading(name), ec);
}

template <class Leaf> std::span<const Leaf> all(const std::vector<Leaf>& v)
{
  return {v.data(), v.size()};
}

// The leaf of a word (any case) in a key-ordered list, or none.
template <class Leaf>
const Leaf* findword(std::span<const Leaf> leaves, const AnsiString& key, const AnsiString& low)
{
  for (auto i = lumivox::detail::firstwithkey(leaves, key); i != leaves.end() && i->key() == key;
       ++i)
    if (lowerstring(i->word()) == low)
      return &*i;
  return nullptr;
}

// The leaves of a list that complete the pattern's key (all without one).
template <class Leaf>
std::span<const Leaf> completing(std::span<const Leaf> leaves, const AnsiString& key)
{
  if (key.empty())
    return leaves;
  auto from = lumivox::detail::firstwithkey(leaves, key);
  auto to = from;
  while (to != leaves.end() && startswith(to->key(), key))
    ++to;
  return {from, to};
}

} // namespace

// One level of the back-off: the user's counts of a context added to the
// shipped counts of the same context, so that a word the user wrote once does
// not push a frequent shipped word aside, and what the user writes often
// rises. The candidates are the most frequent words of either table that the
// result lacks; each is ranked by its two counts summed and offered in the
// shipped spelling (I, not the i learned at a sentence start), else in the
// user's.
template <class UserLeaf, class ShippedLeaf>
void TBigWordPred::merge(std::vector<AnsiString>& result, std::size_t n,
                         std::span<const UserLeaf> user, std::span<const ShippedLeaf> shipped,
                         const AnsiString& pattern, unsigned minlength) const
{
  if (result.size() >= n)
    return;
  const AnsiString key = pattern.empty() ? AnsiString() : mdict.transduce(pattern);
  user = completing(user, key);
  shipped = completing(shipped, key);
  std::unordered_set<AnsiString> present;
  for (const AnsiString& w : result)
    present.insert(lowerstring(w));
  // Each table's n best are chosen before the listed words are passed over:
  // no word of a large table is lower-cased on the way.
  auto longenough = [&](const AnsiString& w) { return !(minlength > 0 && w.size() < minlength); };

  struct Candidate {
    std::uint64_t count;
    AnsiString word;
  };
  std::vector<Candidate> candidates;
  std::unordered_set<AnsiString> listed;
  lumivox::detail::Selection<ShippedLeaf> best(n);
  for (const ShippedLeaf& l : shipped)
    if (longenough(l.word()))
      best.offer(l);
  best.visit([&](const ShippedLeaf& l) {
    AnsiString low = lowerstring(l.word());
    if (present.count(low) != 0)
      return;
    const UserLeaf* u = findword(user, l.key(), low);
    candidates.push_back({std::uint64_t(l.freq) + (u ? u->freq : 0), l.word()});
    listed.insert(std::move(low));
  });
  if (!user.empty()) {
    lumivox::detail::Selection<UserLeaf> mine(n);
    for (const UserLeaf& l : user)
      if (longenough(l.word()))
        mine.offer(l);
    mine.visit([&](const UserLeaf& l) {
      AnsiString low = lowerstring(l.word());
      if (present.count(low) != 0 || !listed.insert(low).second)
        return;
      const ShippedLeaf* f = findword(shipped, l.key(), low);
      // A word the shipped model lacks in the case the user last typed it
      // inside a sentence: the user's unigram leaf keeps that spelling.
      const Tunileaf* spelling = f ? nullptr : findword(all(F1gfactory.leaves), l.key(), low);
      if (!f && !spelling)
        spelling = findword(all(F1guser.leaves), l.key(), low);
      const AnsiString& word = f ? f->word() : spelling ? spelling->word() : l.word();
      if (present.count(lowerstring(word)) == 0)
        candidates.push_back({std::uint64_t(l.freq) + (f ? f->freq : 0), word});
    });
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.count > b.count; });
  for (std::size_t i = 0; i < candidates.size() && result.size() < n; ++i)
    result.push_back(candidates[i].word);
}

TBigWordPred::TBigWordPred(TComponent* AOwner) : TComponent(AOwner) {}

TBigWordPred::~TBigWordPred()
{
  // mdict outlives the predictor; it must not keep a broker freed here.
  if (mdict.TransducerBroker == FBroker.get())
    mdict.TransducerBroker = nullptr;
}

AnsiString TBigWordPred::factoryprefix() const
{
  return trim(Path).empty() ? AnsiString() : Path + "\\";
}

AnsiString TBigWordPred::userprefix() const
{
  if (!trim(UserPath).empty())
    return UserPath + "\\";
  return factoryprefix();
}

void TBigWordPred::clear()
{
  F1gfactory.clear();
  F1guser.clear();
  F2guser.clear();
  F2gfactory.clear();
  F3guser.clear();
  F3gfactory.clear();
  mdict.clear();
  FFrequent.clear();
  m_userLoaded = false;
  std::fill(std::begin(m_keepUser), std::end(m_keepUser), false);
}

void TBigWordPred::Load()
{
  const AnsiString f = factoryprefix();
  const AnsiString u = userprefix();

  std::string dict = readmodel(f + "dict.factory", true);
  if (dict.empty() && !modelexists(f + "dict.factory"))
    lumivox::logLanguageError("TBigWordPred::Load - " + f +
                              "dict.factory is missing; the shipped word model stays empty");

  mdict.clear();
  auto broker = std::make_unique<TTransducerBroker>(KeyGenerator);
  mdict.settransducerbroker(broker.get());
  FBroker = std::move(broker);
  mdict.Input(dict);
  if (!dict.empty() && mdict.count == 0)
    lumivox::logLanguageError("TBigWordPred::Load - " + f + "dict.factory holds no words");

  mdict.makerank();
  F3gfactory.clear();
  F3gfactory.Input(readmodel(f + "3gram.factory.compressed2", true),
                   f + "3gram.factory.compressed2");
  F2gfactory.clear();
  F2gfactory.Input(readmodel(f + "2gram.factory.compressed2", true),
                   f + "2gram.factory.compressed2");
  F1gfactory.clear();
  F1gfactory.Input(readmodel(f + "1gram.factory.compressed", true), f + "1gram.factory.compressed");
  mdict.freerank();

  // A user file that is there but cannot be read holds what the user taught:
  // Save must not replace it with what this run learns.
  auto readuser = [&](const char* name, bool& keep) {
    std::string bytes;
    keep = !lumivox::readModelFile(u + name, bytes) &&
           lumivox::findExisting(lumivox::mapPath(u + name));
    return bytes;
  };
  F3guser.Input(readuser("3gram.user", m_keepUser[0]));
  F2guser.Input(readuser("2gram.user", m_keepUser[1]));
  F1guser.Inputuser(readuser("1gram.user", m_keepUser[2]));
  FFrequent.clear();
  m_userLoaded = true;
}

bool TBigWordPred::Save()
{
  if (!m_userLoaded)
    return true;
  const AnsiString u = userprefix();
  bool ok = true;
  auto write = [&](const char* name, const AnsiString& text, bool keep) {
    if (keep) {
      lumivox::logLanguageError("TBigWordPred::Save - " + u + name +
                                " could not be read and is kept");
      ok = false;
      return;
    }
    try {
      lumivox::writeFileAtomic(lumivox::resolveForReading(u + name), text);
    } catch (const Exception& e) {
      lumivox::logLanguageError("TBigWordPred::Save - " + e.Message);
      ok = false;
    }
  };
  write("3gram.user", F3guser.Output(), m_keepUser[0]);
  write("2gram.user", F2guser.Output(), m_keepUser[1]);
  write("1gram.user", F1guser.Output(), m_keepUser[2]);
  return ok;
}

namespace {
// The leaf of a word in any case; a spelling with a capital becomes the
// leaf's own (Anna learned as anna at a sentence start, then inside one).
template <class Leaf> Leaf& learnedleaf(std::vector<Leaf>& leaves, const AnsiString& word)
{
  const AnsiString low = lowerstring(word);
  const AnsiString key = mdict.transduce(word);
  auto first = std::lower_bound(leaves.begin(), leaves.end(), key,
                                [](const Leaf& l, const AnsiString& k) { return l.key() < k; });
  for (auto i = first; i != leaves.end() && i->key() == key; ++i)
    if (lowerstring(i->word()) == low) {
      if (word != low && i->word() != word)
        i->id = static_cast<decltype(i->id)>(mdict.findoradd(word));
      return *i;
    }
  return getleaf<Leaf>(leaves, word);
}
} // namespace

void addtrigram(T3gmarkov& table, const AnsiString& w0, const AnsiString& w1, const AnsiString& w2,
                unsigned n)
{
  T3gmarkov::Tatom& atom = table.getatom(w0, w1);
  addsaturated(learnedleaf(atom.leaves, w2).freq, n);
}

void addbigram(T2gmarkov& table, const AnsiString& w0, const AnsiString& w1, unsigned n)
{
  T2gmarkov::Tatom& atom = table.getatom(w0);
  addsaturated(learnedleaf(atom.leaves, w1).freq, n);
}

void addunigram(T1gmarkov& table, const AnsiString& w, unsigned n)
{
  addsaturated(learnedleaf(table.leaves, w).freq, n);
}

void TBigWordPred::Train(const AnsiString& text, unsigned pos)
{
  std::vector<AnsiString> keys;
  Bigwordpred::getkeys(text, pos, keys, 3);
  for (AnsiString& k : keys)
    k = lowerstring(k);
  // The contexts are lower-case; the word learned keeps the case it was
  // typed in inside a sentence. At the start of a text or a sentence a
  // capital says nothing about the word, so it is learned in lower case.
  AnsiString learned = keys.empty() ? AnsiString() : keys.back();
  if (keys.size() >= 2 && keys[keys.size() - 2] != ".") {
    const AnsiString typed = Bigwordpred::newestword(text, pos);
    if (lowerstring(typed) == learned)
      learned = typed;
  }
  while (!keys.empty()) {
    if (keys.size() >= 3)
      addtrigram(F3guser, keys[0], keys[1], learned, 1);
    else if (keys.size() == 2)
      addbigram(F2guser, keys[0], learned, 1);
    else
      addunigram(F1guser, learned, 1);
    keys.erase(keys.begin());
  }
}

void TBigWordPred::Predict(const AnsiString& text, unsigned pos, std::vector<AnsiString>& result,
                           unsigned n, unsigned minlength)
{
  std::vector<AnsiString> keys;
  AnsiString pattern;
  unsigned p = pos;
  Bigwordpred::splitcontext(text, p, keys, pattern);
  getpreds(keys, lowerstring(pattern), result, n, minlength);
  static const Tcharset chars;
  if (!pattern.empty() && chars.isupper(pattern[0]))
    for (AnsiString& w : result)
      if (!w.empty())
        w[0] = upperchar(w[0]);
}

void TBigWordPred::buildfrequent(unsigned minlength)
{
  FFrequent.clear();
  FFrequentMinLength = minlength;
  topleaves(FFrequent, 100, all(F1gfactory.leaves), minlength);
}

void TBigWordPred::mergecontexts(const std::vector<AnsiString>& keys, const AnsiString& pattern,
                                 std::vector<AnsiString>& result, unsigned n,
                                 unsigned minlength) const
{
  static const T3gmarkov::Tatom noatom3;
  static const T2gmarkov::Tatom noatom2;
  const AnsiString newest = keys.empty() ? AnsiString() : keys.back();
  if (!keys.empty()) {
    const AnsiString older = keys.size() == 2 ? keys[0] : AnsiString(".");
    const T3gmarkov::Tatom* a = F3guser.findatom(older, newest);
    const Tstaticbranch3* b = F3gfactory.findatom(older, newest);
    if (a || b)
      merge(result, n, all((a ? a : &noatom3)->leaves),
            b ? F3gfactory.leavesof(*b) : std::span<const Tshortleaf>(), pattern, minlength);
  }
  const AnsiString context = keys.empty() ? AnsiString(".") : newest;
  const T2gmarkov::Tatom* a = F2guser.findatom(context);
  const Tstaticbranch* b = F2gfactory.findatom(context);
  if (a || b)
    merge(result, n, all((a ? a : &noatom2)->leaves),
          b ? F2gfactory.leavesof(*b) : std::span<const Tleaf16>(), pattern, minlength);
}

template <class Visit>
void TBigWordPred::visitcontexts(const std::vector<AnsiString>& keys, Visit&& visit) const
{
  static const T3gmarkov::Tatom noatom3;
  static const T2gmarkov::Tatom noatom2;
  const AnsiString newest = keys.empty() ? AnsiString() : keys.back();
  if (!keys.empty()) {
    const AnsiString older = keys.size() == 2 ? keys[0] : AnsiString(".");
    const T3gmarkov::Tatom* a = F3guser.findatom(older, newest);
    const Tstaticbranch3* b = F3gfactory.findatom(older, newest);
    if (a || b)
      visit(all((a ? a : &noatom3)->leaves),
            b ? F3gfactory.leavesof(*b) : std::span<const Tshortleaf>());
  }
  const AnsiString context = keys.empty() ? AnsiString(".") : newest;
  const T2gmarkov::Tatom* a = F2guser.findatom(context);
  const Tstaticbranch* b = F2gfactory.findatom(context);
  if (a || b)
    visit(all((a ? a : &noatom2)->leaves),
          b ? F2gfactory.leavesof(*b) : std::span<const Tleaf16>());
}

void TBigWordPred::getpreds(const std::vector<AnsiString>& keys, const AnsiString& pattern,
                            std::vector<AnsiString>& result, unsigned n, unsigned minlength)
{
  if (FFrequent.empty() || minlength != FFrequentMinLength)
    buildfrequent(minlength);
  if (keys.size() > 2) {
    lumivox::logLanguageError("TBigWordPred::getpreds - more than two context words");
    return;
  }

  // Each level adds only words not listed yet, longer contexts first; at
  // every level the user's counts add to the shipped ones.
  mergecontexts(keys, pattern, result, n, minlength);
  if (!pattern.empty() || result.size() + n > FFrequent.size()) {
    merge(result, n, all(F1guser.leaves), all(F1gfactory.leaves), pattern, minlength);
    return;
  }
  // The most frequent shipped words are at hand: only the user's words can
  // join them.
  std::vector<Tunileaf> frequent;
  frequent.reserve(FFrequent.size());
  for (const AnsiString& w : FFrequent)
    if (const Tunileaf* l = findword(all(F1gfactory.leaves), mdict.transduce(w), lowerstring(w)))
      frequent.push_back(*l);
  std::sort(frequent.begin(), frequent.end(),
            [](const Tunileaf& x, const Tunileaf& y) { return x.key() < y.key(); });
  merge(result, n, all(F1guser.leaves), all(frequent), pattern, minlength);
}

void TBigWordPred::PredictLetters(const AnsiString& text, unsigned pos, AnsiString& letters)
{
  std::vector<AnsiString> keys;
  AnsiString pattern;
  unsigned p = pos;
  Bigwordpred::splitcontext(text, p, keys, pattern);
  getletterpreds(keys, lowerstring(pattern), letters);
}

void TBigWordPred::getletterpreds(const std::vector<AnsiString>& keys, const AnsiString& pattern,
                                  AnsiString& letters)
{
  if (keys.size() > 2) {
    lumivox::logLanguageError("TBigWordPred::getletterpreds - more than two context words");
    return;
  }
  // At each level the user's counts add to the shipped ones, as for words:
  // a word written once does not push the language's common letters aside.
  auto count = [&](auto user, auto shipped) {
    Tcounts counts;
    if (pattern.empty()) {
      countfirstletters(user, counts);
      countfirstletters(shipped, counts);
    } else {
      countnextletters(user, pattern, counts);
      countnextletters(shipped, pattern, counts);
    }
    lettersbycount(letters, counts);
  };
  visitcontexts(keys, count);
}
