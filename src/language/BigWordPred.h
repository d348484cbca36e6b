#pragma once
#include "language/Markov1g.h"
#include "language/Markov2g.h"
#include "language/Markov3g.h"
#include "language/StaticMarkov2g.h"
#include "language/StaticMarkov3g.h"
#include "language/Transducer.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Strings.h"

#include <memory>
#include <span>
#include <vector>

// The word n-gram model of one language folder: the shipped 1-, 2- and 3-gram
// tables, the user's own three tables that learn while the user writes, and
// the back-off over them that predicts words and next letters.
//
// Load() reads the folder (Path for the shipped files, UserPath or else Path
// for the user files); a missing or damaged file leaves its table empty (a
// damaged one, or no word list, is logged) and loading goes on. Nothing is
// written until Save(). The tables store ids of the process-wide mdict, which
// Load() fills and clear() empties: the program has one word predictor.
class TBigWordPred : public TComponent {
public:
  explicit TBigWordPred(TComponent* AOwner = nullptr);
  ~TBigWordPred() override;

  AnsiString Path;                         // folder of the shipped files
  AnsiString UserPath;                     // folder of the user files; Path when blank
  Tkeygenerators KeyGenerator = mgNEUTRAL; // asked for when Load makes its key broker

  void Load();
  // Writes "3gram.user", "2gram.user" and "1gram.user", each whole or not at
  // all; false (and a logged error) when one could not be written. Without a
  // Load since construction or clear() nothing is written (the empty tables
  // would wipe what the user taught); a user file that was there but could
  // not be read is kept as it is (logged, false).
  bool Save();
  // Empties every table, mdict and the frequent-word list.
  void clear();

  // Learns the word before the word at pos under every context of up to two
  // words before it: the contexts in lower case, the word in the case it was
  // typed in inside a sentence (lower case at a sentence start).
  void Train(const AnsiString& text, unsigned pos);
  // Appends likely words until result holds n: after the two words before the
  // caret, then after one, then single words; at each level the user's counts
  // add to the shipped ones. A word being typed at pos limits them to its completions,
  // and a capital first letter capitalises every entry of result.
  void Predict(const AnsiString& text, unsigned pos, std::vector<AnsiString>& result, unsigned n,
               unsigned minlength);
  // Appends likely next letters (each once) from the same n-gram contexts,
  // the user's counts added to the shipped ones at each.
  void PredictLetters(const AnsiString& text, unsigned pos, AnsiString& letters);

  void getpreds(const std::vector<AnsiString>& keys, const AnsiString& pattern,
                std::vector<AnsiString>& result, unsigned n, unsigned minlength);
  void getletterpreds(const std::vector<AnsiString>& keys, const AnsiString& pattern,
                      AnsiString& letters);

  // The tables, for the text entry's own look-ups and for tests.
  const T1gmarkov& factoryunigrams() const { return F1gfactory; }
  const T1gmarkov& userunigrams() const { return F1guser; }
  const T2gmarkov& userbigrams() const { return F2guser; }
  const T2gstaticmarkov& factorybigrams() const { return F2gfactory; }
  const T3gmarkov& usertrigrams() const { return F3guser; }
  const T3gstaticmarkov& factorytrigrams() const { return F3gfactory; }

private:
  AnsiString factoryprefix() const;
  AnsiString userprefix() const;
  void buildfrequent(unsigned minlength);
  // Hands visit the user's and the shipped leaves of each context the
  // back-off asks, in its order: the two words before, then the one word
  // before. No word before counts as a sentence start (".").
  template <class Visit>
  void visitcontexts(const std::vector<AnsiString>& keys, Visit&& visit) const;
  // The word back-off over the same contexts, each level the user's and the
  // shipped table merged.
  void mergecontexts(const std::vector<AnsiString>& keys, const AnsiString& pattern,
                     std::vector<AnsiString>& result, unsigned n, unsigned minlength) const;
  template <class UserLeaf, class ShippedLeaf>
  void merge(std::vector<AnsiString>& result, std::size_t n, std::span<const UserLeaf> user,
             std::span<const ShippedLeaf> shipped, const AnsiString& pattern,
             unsigned minlength) const;

  T1gmarkov F1gfactory;
  T1gmarkov F1guser;
  T2gmarkov F2guser;
  T2gstaticmarkov F2gfactory;
  T3gmarkov F3guser;
  T3gstaticmarkov F3gfactory;
  std::vector<AnsiString> FFrequent;
  unsigned FFrequentMinLength = 0;
  std::unique_ptr<TTransducerBroker> FBroker; // given to mdict; replaced by each Load
  bool m_userLoaded = false;                  // Load ran since construction or clear()
  // The user files (3-, 2-, 1-gram) that were there at Load but unreadable.
  bool m_keepUser[3] = {false, false, false};
};

// The counting of Train: the leaf of the newest word under its context gains
// n, stopping at the largest count the table holds. A word has one leaf
// whatever its case; a spelling with a capital becomes that leaf's.
void addtrigram(T3gmarkov& table, const AnsiString& w0, const AnsiString& w1, const AnsiString& w2,
                unsigned n);
void addbigram(T2gmarkov& table, const AnsiString& w0, const AnsiString& w1, unsigned n);
void addunigram(T1gmarkov& table, const AnsiString& w, unsigned n);
