#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class TTransducerBroker;

using Tisdict = std::vector<AnsiString>;

// The ids by their words: an open-addressed table of ids, each hashed and
// compared as the word it stands for in the word list, so a word is held
// once, not again as a key, and an entry takes four bytes, not a node.
class TidTable {
public:
  explicit TidTable(const Tisdict& words) : m_words(&words) {}

  // Empty, with no room kept.
  void clear();
  // Room for n ids without growing.
  void reserve(std::size_t n);
  std::size_t size() const { return m_size; }
  // The id of the word; none when it has none.
  std::optional<std::uint32_t> find(std::string_view word) const;
  // The word list's entry id gets its word's id, an earlier one of the same
  // word giving way.
  void assign(std::uint32_t id);

private:
  // The slot holding word's id, or the empty one where it would go.
  std::size_t slotOf(std::string_view word) const;
  void rehash(std::size_t slots);

  const Tisdict* m_words;
  std::vector<std::uint32_t> m_slots; // id + 1, 0 for empty; a power of two long
  std::size_t m_size = 0;
};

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

  // Empties words, keys and ids, room and all, and forgets the broker (which
  // it never owns).
  void clear();
  void settransducerbroker(const TTransducerBroker* tb);

  // Fills the dictionary from the text of "dict.factory": a count (a capacity
  // hint only) and whitespace-separated words. Expects an empty dictionary.
  // A text that does not begin with a number, or begins with 0, adds nothing.
  void Input(std::string_view text);

  std::uint32_t findoradd(const AnsiString& word);
  bool exists(const AnsiString& word) const { return ids.find(word).has_value(); }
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
  TidTable ids{words};
  const TTransducerBroker* TransducerBroker = nullptr;
  std::uint32_t count = 0;

private:
  bool m_hasRank = false;
};

// The one dictionary of the process; every word table stores its ids.
extern Tmdict mdict;
