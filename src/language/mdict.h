#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

class TTransducerBroker;

using Tisdict = std::vector<AnsiString>;

// The ids by their words: each id is hashed and compared as the word it
// stands for in the word list, so a word is held once, not again as a key.
struct TidOfWord {
  const Tisdict* words;
  using is_transparent = void;
  std::size_t operator()(std::uint32_t id) const { return (*this)(std::string_view((*words)[id])); }
  std::size_t operator()(std::string_view word) const
  {
    return std::hash<std::string_view>{}(word);
  }
  bool operator()(std::uint32_t a, std::uint32_t b) const { return (*words)[a] == (*words)[b]; }
  bool operator()(std::string_view a, std::uint32_t b) const { return a == (*words)[b]; }
  bool operator()(std::uint32_t a, std::string_view b) const { return (*words)[a] == b; }
};
using Tsidict = std::unordered_set<std::uint32_t, TidOfWord, TidOfWord>;

// The word-id dictionary of the word predictor: every word of every n-gram
// table is stored as a dense id handed out here. Ids start with the shipped
// word list ("dict.factory", id = position in the file) and grow by every word
// met later; they are never reused or removed except all at once by clear().
// Words are compared byte for byte, so "Hus" and "hus" have two ids.
class Tmdict {
public:
  Tmdict() = default;
  // The ids know their words through this one's word list.
  Tmdict(const Tmdict&) = delete;
  Tmdict& operator=(const Tmdict&) = delete;

  // Empties words, keys and ids and forgets the broker (which it never owns).
  void clear();
  void settransducerbroker(const TTransducerBroker* tb);

  // Fills the dictionary from the text of "dict.factory": a count (a capacity
  // hint only) and whitespace-separated words. Expects an empty dictionary.
  // A text that does not begin with a number, or begins with 0, adds nothing.
  void Input(std::string_view text);

  std::uint32_t findoradd(const AnsiString& word);
  bool exists(const AnsiString& word) const
  {
    return ids.find(std::string_view(word)) != ids.end();
  }
  // Copies; an id at or above count gives the empty text.
  AnsiString getword(std::uint32_t id) const { return id < count ? words[id] : AnsiString(); }
  AnsiString getkey(std::uint32_t id) const { return id < count ? keys[id] : AnsiString(); }
  // The same without copying, for the look-ups; the id must be below count.
  const AnsiString& wordof(std::uint32_t id) const { return words[id]; }
  const AnsiString& keyof(std::uint32_t id) const { return keys[id]; }

  // The key the broker in force makes of a word, whether or not it has an id.
  // Without a broker (nothing loaded yet) the key is the lower-cased word and
  // an error is logged: asking before a load must not stop the program.
  AnsiString transduce(const AnsiString& word) const;

  // The rank of an id in key order; exists only between makerank and
  // freerank, while the factory tables sort their leaves.
  void makerank();
  bool hasrank() const { return m_hasRank; }
  std::int32_t rank(std::uint32_t id) const { return rankv[id]; }
  void freerank();

  Tisdict words;
  Tisdict keys;
  std::vector<std::int32_t> rankv;
  Tsidict ids{0, TidOfWord{&words}, TidOfWord{&words}};
  const TTransducerBroker* TransducerBroker = nullptr;
  std::uint32_t count = 0;

private:
  bool m_hasRank = false;
};

// The one dictionary of the process; every word table stores its ids.
extern Tmdict mdict;
