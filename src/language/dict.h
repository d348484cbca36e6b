#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class TTransducerBroker;

// Word indexes shared by the dictionaries and the language component.
constexpr int Dunknown = 0;     // in no dictionary
constexpr int Ddelimiter = 1;   // a one-character delimiter
constexpr int Dsentenceend = 2; // a one-character sentence end
constexpr int Dnumber = 3;      // a word with a digit, or "#"

// The word is given by its place in the dictionary's word list, not as a
// second copy of it.
struct Tstringandkey {
  AnsiString key;
  std::uint32_t word;
};

// Words with their indexes, each word once, in unsigned byte order
// (std::string compares bytes as unsigned), so Hans sorts before hat and å
// after z. A sorted list, not a tree: the shipped dictionaries hold some
// hundred thousand words, and a node each would double what they take.
using Tdictsim = std::vector<std::pair<AnsiString, int>>;
// Sorted by key in the same byte order; words of equal keys in word order.
using Tdictkeylist = std::vector<Tstringandkey>;

// A dictionary of words with an index each, and a second view of the same
// words ordered by key, so that words are found by exact spelling, by
// spelling prefix and by key prefix.
//
// The file: 8-bit tokens separated by blanks, pairs of a word and its signed
// decimal index, closed by the token "#"; nothing after it is read.
class Tdict {
public:
  Tdict() = default;
  // One list each of some hundred thousand words: never copied by accident.
  Tdict(const Tdict&) = delete;
  Tdict& operator=(const Tdict&) = delete;
  Tdict(Tdict&&) = default;
  Tdict& operator=(Tdict&&) = default;

  // ---- File ----------------------------------------------------------------
  // Reads a dictionary file's bytes, replacing the words and keys (not the
  // word count; the maximum index starts from what setmaxidx preset). A
  // damaged file never stops reading: an entry whose index is no number is
  // left out and reading goes on with the token after the word, a missing "#"
  // ends at the end of the text. Returns false when anything was wrong;
  // inputProblems() then says what. The key list is built either way.
  bool Input(std::string_view text);
  // One line per word in word order ("word index" and CR LF), then "#" with
  // no line end after it.
  AnsiString Output() const;
  const std::vector<AnsiString>& inputProblems() const { return m_problems; }

  // ---- Lookups ---------------------------------------------------------------
  // The index of exactly this spelling; a one-byte sentence end or delimiter
  // gives Dsentenceend or Ddelimiter whatever the file says. The word must
  // not be empty.
  int find(const AnsiString& word) const;
  // Appends up to nummatches words that begin with prefix (compared after
  // lowerstring), walking from the prefix's own place in byte order and
  // stopping at the first word that does not match; words already in result
  // are skipped and not counted. Returns how many it appended.
  int getmatching(const AnsiString& prefix, std::vector<AnsiString>& result, int nummatches) const;
  // The same over the key list: words whose key begins with the key of text.
  int getpartialmatchingbykey(const AnsiString& text, std::vector<AnsiString>& result,
                              int nummatches) const;
  // The word with this index; empty when idx is above the maximum index.
  AnsiString findbyidx(int idx) const;

  // ---- Learning --------------------------------------------------------------
  // Gives word the next index above the maximum and returns it.
  int add(const AnsiString& word);
  // Gives n the index of o and removes o, in the words and in the key list;
  // returns the index. Everything is checked before anything changes.
  int replace(const AnsiString& o, const AnsiString& n);
  // Whether a word survives the file: no blank in it, not empty, not "#".
  static bool canhold(const AnsiString& word);

  // ---- State -----------------------------------------------------------------
  void settransducerbroker(const TTransducerBroker* tb);
  void setmaxidx(int idx) { FMaxIdx = idx; }
  // Back to the constructed state: no words, no broker, all numbers 0.
  void clear();

  int wordCount() const { return FWordCount; }
  int maxIdx() const { return FMaxIdx; }
  int minIdx() const { return FMinIdx; }
  const Tdictsim& words() const { return FWords; }
  // Whether this exact spelling is in the word list.
  bool holds(const AnsiString& word) const;
  const Tdictkeylist& keys() const { return FKeys; }

private:
  AnsiString keyOf(const AnsiString& word) const;
  // Where word is in the word list, or where it would go.
  Tdictsim::iterator place(std::string_view word);
  Tdictsim::const_iterator place(std::string_view word) const;
  // Puts the word into the word list at its place, which it answers; the
  // key list's places from there on move up. No key is made for it.
  std::uint32_t insertWord(Tdictsim::iterator at, AnsiString word, int idx);
  // Takes the entry out of the word list, with its key when keyed; the key
  // list's places after it move down.
  void eraseWord(Tdictsim::iterator at, bool keyed);
  // A key for the word list's entry at place.
  void insertKey(std::uint32_t place);
  void problem(AnsiString message);

  int FWordCount = 0;
  int FMaxIdx = 0;
  const TTransducerBroker* TransducerBroker = nullptr;
  int FMinIdx = 0;
  Tdictsim FWords;
  Tdictkeylist FKeys;
  std::vector<AnsiString> m_problems;
  int m_droppedProblems = 0;
};
