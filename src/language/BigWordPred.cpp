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

} // namespace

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

void addtrigram(T3gmarkov& table, const AnsiString& w0, const AnsiString& w1, const AnsiString& w2,
                unsigned n)
{
  T3gmarkov::Tatom& atom = table.getatom(w0, w1);
  addsaturated(getleaf<Tleaf16>(atom.leaves, w2).freq, n);
}

void addbigram(T2gmarkov& table, const AnsiString& w0, const AnsiString& w1, unsigned n)
{
  T2gmarkov::Tatom& atom = table.getatom(w0);
  addsaturated(getleaf<Tleaf16>(atom.leaves, w1).freq, n);
}

void addunigram(T1gmarkov& table, const AnsiString& w, unsigned n)
{
  addsaturated(table.getleaf(w).freq, n);
}

void TBigWordPred::Train(const AnsiString& text, unsigned pos)
{
  std::vector<AnsiString> keys;
  Bigwordpred::getkeys(text, pos, keys, 3);
  for (AnsiString& k : keys)
    k = lowerstring(k);
  while (!keys.empty()) {
    if (keys.size() >= 3)
      addtrigram(F3guser, keys[0], keys[1], keys[2], 1);
    else if (keys.size() == 2)
      addbigram(F2guser, keys[0], keys[1], 1);
    else
      addunigram(F1guser, keys[0], 1);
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

template <class Visit>
void TBigWordPred::visitcontexts(const std::vector<AnsiString>& keys, Visit&& visit) const
{
  const AnsiString newest = keys.empty() ? AnsiString() : keys.back();
  if (!keys.empty()) {
    const AnsiString older = keys.size() == 2 ? keys[0] : AnsiString(".");
    if (const T3gmarkov::Tatom* a = F3guser.findatom(older, newest))
      visit(all(a->leaves));
    if (const Tstaticbranch3* b = F3gfactory.findatom(older, newest))
      visit(F3gfactory.leavesof(*b));
  }
  const AnsiString context = keys.empty() ? AnsiString(".") : newest;
  if (const T2gmarkov::Tatom* a = F2guser.findatom(context))
    visit(all(a->leaves));
  if (const Tstaticbranch* b = F2gfactory.findatom(context))
    visit(F2gfactory.leavesof(*b));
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

  // Each source adds only words not listed yet: longer contexts first, and at
  // every level the user's own table before the shipped one.
  auto take = [&](auto leaves) {
    if (pattern.empty())
      topleaves(result, n, leaves, minlength);
    else
      topleaves(result, n, leaves, pattern, minlength);
  };
  visitcontexts(keys, take);
  take(all(F1guser.leaves));

  if (!pattern.empty()) {
    topleaves(result, n, all(F1gfactory.leaves), pattern, minlength);
    return;
  }
  if (result.size() + n > FFrequent.size()) {
    topleaves(result, n, all(F1gfactory.leaves), minlength);
    return;
  }
  lumivox::detail::ResultWords present(result);
  std::vector<const AnsiString*> missing;
  for (const AnsiString& w : FFrequent) {
    if (result.size() + missing.size() >= n)
      break;
    if (present.add(w))
      missing.push_back(&w);
  }
  for (const AnsiString* w : missing)
    result.push_back(*w);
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
  auto count = [&](auto leaves) {
    Tcounts counts;
    if (pattern.empty())
      countfirstletters(leaves, counts);
    else
      countnextletters(leaves, pattern, counts);
    lettersbycount(letters, counts);
  };
  visitcontexts(keys, count);
}
