/*
 * Keeps a shipped and a user dictionary and answers look-ups, completion and parsing from them.
 * Load makes one broker, hands both dictionaries a plain pointer to it and then feeds them the
 * file bytes, so the broker must outlive their use of it. Look-ups ask the factory dictionary
 * first, while completion and the full listing start with the user's. New words go into the user
 * dictionary and reach the disk through Save, which does nothing until a Load has run. parse_back
 * numbers its words through findwordnoadd, and parse_forward uses parse_back to classify what it
 * finds.
 */
#include "language/KqLanguage.h"

#include "language/LanguageChecks.h"
#include "language/Strfuncs.h"

#include "platform/os/Files.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/SysUtils.h"

using lumivox::language::appendToErrorLog;
using lumivox::language::check;
using lumivox::language::failCheck;

namespace {

// Words the user learns count up from here, apart from the shipped ones.
constexpr int kFirstUserIndex = 1000000;

// The file's bytes; false for anything that stops the read (a folder in its
// place raises from inside the stream library).
bool readWhole(const AnsiString& fileName, std::string& bytes)
{
  try {
    return lumivox::readFile(lumivox::resolveForReading(fileName), bytes);
  } catch (const std::exception&) {
    return false;
  }
}

} // namespace

TKqLanguage::TKqLanguage(TComponent* AOwner)
    : TComponent(AOwner), FactoryFile("data2.kq"), UserFile("data6.kq"), Path("."), UserPath(".")
{
}

TKqLanguage::~TKqLanguage() = default;

// ---- Files ---------------------------------------------------------------------

AnsiString TKqLanguage::FactoryFileName() const
{
  return Path + "\\" + FactoryFile;
}

AnsiString TKqLanguage::UserFileName() const
{
  // trim is used for the test alone; a folder that is not blank goes into the name as it stands.
  if (!trim(UserPath).empty())
    return UserPath + "\\" + UserFile;
  if (!trim(Path).empty())
    return Path + "\\" + UserFile;
  return UserFile;
}

void TKqLanguage::setkeygenerator(Tkeygenerators k)
{
  // A broker is built with the generator in force at that time, so changing it now would leave
  // KeyGenerator() and the broker in disagreement.
  if (!(FTransducerBroker == nullptr))
    lumivox::assertionFailed("TransducerBroker==NULL", __FILE__, __LINE__);
  FKeyGenerator = k;
}

bool TKqLanguage::readWithRetry(const AnsiString& fileName, std::string& bytes)
{
  // The handler is expected to make the file openable; one retry is enough
  // for that, and a file that stays unreadable must not hold up the program.
  const AnsiString reported = lumivox::mapPath(fileName);
  // LoadFailed runs after both failures, but no read follows the second: a file the handler
  // creates only then is not picked up by this Load.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (readWhole(fileName, bytes))
      return true;
    LoadFailed(reported);
  }
  bytes.clear();
  return false;
}

void TKqLanguage::noteProblems(const Tdict& dict, const AnsiString& fileName)
{
  for (const AnsiString& problem : dict.inputProblems()) {
    const AnsiString line = problem + " (" + lumivox::mapPath(fileName) + ")";
    appendToErrorLog(line);
    m_loadProblems.push_back(line);
  }
}

void TKqLanguage::Load()
{
  m_loadProblems.clear();
  // Each load takes the key generator set for the layout now in force.
  auto broker = std::make_unique<TTransducerBroker>(FKeyGenerator);
  // Both dictionaries are pointed at the new broker before the move below destroys the old one, so
  // neither is left holding a dead pointer.
  userdict.settransducerbroker(broker.get());
  factorydict.settransducerbroker(broker.get());
  FTransducerBroker = std::move(broker);
  m_releasedBroker.reset(); // no dictionary holds it any more

  std::string userBytes, factoryBytes;
  userdict.setmaxidx(kFirstUserIndex);
  const bool userRead = readWithRetry(UserFileName(), userBytes);
  // A user file that is there but cannot be read holds words that Save must
  // not replace with the few learned in this run.
  m_keepUserFile = !userRead && lumivox::findExisting(lumivox::mapPath(UserFileName())).has_value();
  const bool factoryRead = readWithRetry(FactoryFileName(), factoryBytes);

  // A file that did not open gives an empty dictionary (its text is "#").
  factorydict.Input(factoryRead ? std::string_view(factoryBytes) : std::string_view("#"));
  noteProblems(factorydict, FactoryFileName());
  m_userLoaded = true;
  userdict.Input(userRead ? std::string_view(userBytes) : std::string_view("#"));
  noteProblems(userdict, UserFileName());

  if (userRead && factoryRead)
    AfterLoad();
}

void TKqLanguage::Save()
{
  // Without a Load since construction or clear nothing can have been learned,
  // and writing the empty dictionary would wipe the user's file.
  if (!m_userLoaded)
    return;
  // Write over the file that Load read, whatever its letter case.
  const auto path = lumivox::resolveForReading(UserFileName());
  if (m_keepUserFile)
    failCheck("TKqLanguage::Save() - " + path.string() + " could not be read and is kept");
  // Only EInOutError becomes the failed check; other exceptions pass on to the caller.
  try {
    lumivox::writeFileAtomic(path, userdict.Output());
  } catch (const EInOutError&) {
    failCheck("TKqLanguage::Save() - unable to create output file");
  }
}

void TKqLanguage::AfterLoad()
{
  if (OnAfterLoad)
    OnAfterLoad(this);
}

void TKqLanguage::LoadFailed(const AnsiString& S)
{
  if (OnLoadFailed)
    OnLoadFailed(this, S);
}

void TKqLanguage::clear()
{
  // The dictionaries hold plain pointers to the broker, so they are emptied before it is
  // destroyed.
  factorydict.clear();
  userdict.clear();
  m_keepUserFile = false;
  // Back to the state before a Load: a Save now leaves the user's file alone instead of writing an
  // empty one.
  m_userLoaded = false;
  FTransducerBroker.reset();
  m_releasedBroker.reset();
}

void TKqLanguage::initTranduce()
{
  // The broker is parked, not destroyed, because the dictionaries still point at it. The test
  // matters on a second call in a row, where moving the null pointer would destroy the parked
  // broker.
  if (FTransducerBroker)
    m_releasedBroker = std::move(FTransducerBroker);
}

// ---- Lookups and learning -------------------------------------------------------

bool TKqLanguage::containsnumber(const AnsiString& word) const
{
  // The last byte decides first, so "2." is no number while "2.5" is one.
  if (word.empty() || charset.issentenceend(word.back()))
    return false;
  for (char c : word) {
    if (c >= '0' && c <= '9')
      return true;
  }
  return false;
}

int TKqLanguage::findwordnoadd(const AnsiString& word) const
{
  if (word.empty())
    return Dunknown;
  if (containsnumber(word) || trim(word) == "#")
    return Dnumber;
  const AnsiString low = charset.lower(word);
  AnsiString cap = low;
  cap[0] = charset.toupper(cap[0]);
  const AnsiString* const forms[] = {&low, &cap};
  // Both spellings are tried in the factory dictionary before the user's, so a shipped "Nasa" wins
  // over a learned "nasa".
  for (const Tdict* dict : {&factorydict, &userdict}) {
    for (const AnsiString* form : forms) {
      const int idx = dict->find(*form);
      if (idx != Dunknown)
        return idx;
    }
  }
  return Dunknown;
}

int TKqLanguage::findwordnoaddwithcase(const AnsiString& word) const
{
  if (word.empty())
    return Dunknown;
  if (containsnumber(word))
    return Dnumber;
  const int idx = factorydict.find(word);
  return idx != Dunknown ? idx : userdict.find(word);
}

int TKqLanguage::findwordoradd(const AnsiString& word)
{
  const int known = findwordnoadd(word);
  // Numbers leave here as Dnumber, so they are not learned.
  if (known != Dunknown || word.empty())
    return known;
  const AnsiString low = charset.lower(word);
  if (!Tdict::canhold(low))
    return Dunknown; // the file could not carry it: it would damage the dictionary
  const int idx = userdict.add(low);
  // The look-up above found neither spelling in either dictionary, and the lower-case one is tried
  // first, so looking again must give the new index.
  check(findwordnoadd(word) == idx, "findwordoradd: s was not added");
  check(idx != Dunknown, "findwordoradd: s was not found after add");
  return idx;
}

int TKqLanguage::addorreplacewordwithcase(const AnsiString& word)
{
  if (word.empty())
    return Dunknown;
  if (containsnumber(word))
    return Dnumber;
  if (!Tdict::canhold(word))
    return Dunknown;
  const int exact = userdict.find(word);
  if (exact != Dunknown)
    return exact; // learned in this spelling already
  // With "tokyo" learned earlier, "Tokyo" misses the exact look-up, finds the lower-case entry
  // here and replaces it. With neither present it is added as a new word.
  int idx = userdict.find(charset.lower(word));
  if (idx == Dunknown) {
    idx = userdict.add(word);
  } else {
    const AnsiString old = userdict.findbyidx(idx);
    check(!old.empty(), "addorreplacewordwithcase: couldn't find s in user std::list");
    if (old != word) {
      idx = userdict.replace(old, word);
      // The old spelling must be gone, or the dictionary would hold the word twice.
      check(!userdict.holds(old),
            "addorreplacewordwithcase: couldn't find s in user std::list after add");
    }
  }
  check(idx != Dunknown, "addorreplacewordwithcase: idx was Dunknown");
  return idx;
}

bool TKqLanguage::isname(const AnsiString& word) const
{
  if (word.empty())
    return false;
  AnsiString cap = charset.lower(word);
  // The rest of the word was lowered above, so "nASA" is looked up as "Nasa".
  cap[0] = charset.toupper(word[0]);
  return factorydict.find(cap) != Dunknown || userdict.find(cap) != Dunknown;
}

void TKqLanguage::convertwordnoadd(const AnsiString& word, std::vector<int>& result) const
{
  check(!word.empty(), "convertwordnoadd: Attempt to convert an empty word");
  // Appends without emptying result, so repeated calls can gather the indexes of a whole text.
  result.push_back(findwordnoadd(word));
}

void TKqLanguage::convertwordandadd(const AnsiString& word, std::vector<int>& result)
{
  check(!word.empty(), "convertwordandadd: Attempt to convert an empty word");
  // A word that cannot be learned still appends its Dunknown, which keeps one entry in result for
  // each call.
  result.push_back(findwordoradd(word));
}

// ---- Completion -------------------------------------------------------------------

int TKqLanguage::getmatching(const AnsiString& text, std::vector<AnsiString>& result, int n) const
{
  // The factory dictionary gets what is left of n: with n = 5 and two user words it is asked for
  // three.
  int count = userdict.getmatching(text, result, n);
  if (count < n)
    count += factorydict.getmatching(text, result, n - count);
  return count;
}

int TKqLanguage::getpartialmatchingbykey(const AnsiString& text, std::vector<AnsiString>& result,
                                         int n) const
{
  int count = userdict.getpartialmatchingbykey(text, result, n);
  if (count < n)
    count += factorydict.getpartialmatchingbykey(text, result, n - count);
  return count;
}

void TKqLanguage::getdictionary(std::vector<AnsiString>& result) const
{
  // The two lists are not merged: a word held by both dictionaries appears twice in result.
  for (const Tdict* dict : {&userdict, &factorydict}) {
    for (const auto& entry : dict->words())
      result.push_back(entry.first);
  }
}

// ---- Parsing ----------------------------------------------------------------------

bool TKqLanguage::parse_back(const AnsiString& S, unsigned& pos, unsigned& idx,
                             AnsiString& token) const
{
  token.clear();
  if (pos == 0)
    return false;
  // at() raises for a pos beyond the text. After this test pos only falls, so the plain indexing
  // below stays inside S.
  while (pos > 0 && charset.isspace(S.at(pos - 1)))
    --pos;
  if (pos == 0)
    return false;
  const char c = S[pos - 1];
  if (charset.isseparator(c)) {
    token.assign(1, c);
    // Blanks were skipped above, so a separator that is no delimiter is taken for a sentence end.
    idx = charset.isdelimiter(c) ? Ddelimiter : Dsentenceend;
    --pos;
    return true;
  }
  const unsigned end = pos;
  while (pos > 0 && !charset.isseparator(S[pos - 1]))
    --pos;
  // pos is now the word's 0-based start: "the cat" read from 7 stops at 4, giving substr(4, 3),
  // "cat".
  token = S.substr(pos, end - pos);
  idx = static_cast<unsigned>(findwordnoadd(token));
  return true;
}

bool TKqLanguage::parse_forward(const AnsiString& S, unsigned& pos, unsigned& start, unsigned& idx,
                                AnsiString& token) const
{
  token.clear();
  const auto n = static_cast<unsigned>(S.length());
  if (pos == 0)
    pos = 1;
  if (pos >= n)
    return false; // a search never starts on the last byte
  for (;;) {
    while (pos <= n && !charset.isseparator(S[pos - 1]))
      ++pos;
    if (pos > n)
      return false;
    // parse_back works on a copy, as it moves the position backwards. In "Hi, you" a search from 1
    // finds the comma at 3 and sets pos to 4. The next search stops on the blank at 4, and
    // parse_back skips it and reports the comma again with start 4.
    unsigned back = pos;
    unsigned backIdx = Dunknown;
    AnsiString backToken;
    if (parse_back(S, back, backIdx, backToken) &&
        (backIdx == Ddelimiter || backIdx == Dsentenceend)) {
      start = pos;
      pos = pos + 1;
      idx = backIdx;
      token = backToken;
      return true;
    }
    // The separator was a blank after a word, or one with no token before it; the search goes on
    // behind it.
    ++pos;
  }
}

bool TKqLanguage::isonword(const AnsiString& S, int pos) const
{
  check(pos <= static_cast<int>(S.length()), "isonword: pos is beyond end of S");
  if (pos <= 0)
    return false;
  return !charset.isspace(S[static_cast<std::size_t>(pos) - 1]);
}

AnsiString TKqLanguage::getwordatpos(const AnsiString& S, unsigned& pos) const
{
  if (pos < 1 || S.empty())
    return AnsiString();
  unsigned from = pos;
  // at() raises for a pos beyond the text; the test on from ends the walk at the first byte.
  while (!charset.isspace(S.at(from - 1)) && from > 1)
    --from;
  // Steps off the blank that ended the walk. When pos itself was on a blank this moves to the next
  // byte, and a second blank there gives an empty word.
  if (charset.isspace(S[from - 1]))
    ++from;
  unsigned to = from;
  while (to <= S.length() && !charset.isspace(S[to - 1]))
    ++to;
  pos = from - 1;
  return S.substr(from - 1, to - from);
}

char last(const AnsiString& s)
{
  // back() on an empty string is undefined, hence the check before it.
  check(!s.empty(), "last: s was empty");
  return s.back();
}
