#pragma once
#include "language/baseleaf.h"

#include <string_view>
#include <vector>

// The user's word pairs: for each context word, the words written right after
// it with their counts. Entries are in ascending order of their word (bytes
// as unsigned values), leaves of each entry in key order; kept in "2gram.user".
class T2gmarkov {
public:
  struct Tatom {
    std::uint32_t id = 0; // the context word
    std::vector<Tleaf16> leaves;
    const AnsiString& getkey() const { return mdict.wordof(id); }
  };

  // The entry of the context word, or null.
  const Tatom* findatom(const AnsiString& word) const;
  // The entry of the context word, inserted without leaves when missing.
  Tatom& getatom(const AnsiString& word);
  void clear() { atoms.clear(); }

  // "2gram.user": adds its entries. Reading stops at the first thing that
  // breaks the format, keeping the entries before it; an entry left without
  // leaves is dropped (the writer needs a leaf in every entry).
  void Input(std::string_view text);
  // The text of "2gram.user" (CR LF line ends); entries without leaves are
  // left out, so the file always reads back.
  AnsiString Output() const;

  std::vector<Tatom> atoms;

private:
  std::vector<Tatom>::const_iterator lowerbound(std::string_view word) const;
};
