#pragma once
#include "language/baseleaf.h"

#include <string_view>
#include <vector>

// Word counts: one leaf per word, in key order. The user's table learns and is
// kept in "1gram.user"; the shipped table is read from
// "1gram.factory.compressed" and never changes.
class T1gmarkov {
public:
  // The word's leaf, inserted with count 0 when the table lacks it.
  Tunileaf& getleaf(const AnsiString& word);
  void clear() { leaves.clear(); }

  // "1gram.user": adds the leaves of the text to the table. Reading stops at
  // the first thing that breaks the format, keeping what came before.
  void Inputuser(std::string_view text);
  // The text of "1gram.user" (CR LF line ends).
  AnsiString Output() const;

  // "1gram.factory.compressed": a count (-1: no table), pairs of word id and
  // count, and "-1". Sorts the leaves by key (mdict's rank while it exists).
  // A damaged file leaves the table empty and logs why; name is the file's
  // name for that message.
  void Input(std::string_view text, std::string_view name = "1gram.factory.compressed");

  std::vector<Tunileaf> leaves;
};
