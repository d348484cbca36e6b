#pragma once
#include "language/baseleaf.h"

#include <string_view>
#include <vector>

// The user's word triples: for each pair of context words (older first), the
// words written right after the pair with their counts. Entries are in
// ascending order of their text, the two words joined by one blank; leaves
// in key order; kept in "3gram.user".
class T3gmarkov {
public:
  struct Tatom {
    std::uint32_t id1 = 0; // older context word
    std::uint32_t id2 = 0; // newer context word
    std::vector<Tleaf16> leaves;
    Tjoined text() const { return {mdict.wordof(id1), mdict.wordof(id2)}; }
    AnsiString getkey() const { return mdict.wordof(id1) + " " + mdict.wordof(id2); }
  };

  // The entry of the two context words, or null.
  const Tatom* findatom(const AnsiString& w1, const AnsiString& w2) const;
  // The entry of the pair, inserted without leaves when missing.
  Tatom& getatom(const AnsiString& w1, const AnsiString& w2);
  void clear() { atoms.clear(); }

  // "3gram.user": adds its entries; stops at the first break of the format,
  // keeping the entries before it.
  void Input(std::string_view text);
  // The text of "3gram.user" (CR LF line ends).
  AnsiString Output() const;

  std::vector<Tatom> atoms;

private:
  std::vector<Tatom>::const_iterator lowerbound(std::string_view text) const;
};
