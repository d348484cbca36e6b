#pragma once
#include "language/baseleaf.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct Tstaticbranch {
  std::uint32_t id = 0; // the context word
  std::uint32_t leafcount = 0;
  std::uint32_t firstleaf = 0; // index into leaves
};

// The shipped word pairs, read from "2gram.factory.compressed2" and never
// changed: one branch per context word in ascending order of its word, and
// the leaves of all branches side by side, each branch's in key order.
class T2gstaticmarkov {
public:
  // Reads the binary file (little-endian: two counts, 12-byte branches, 8-byte
  // leaves). Every count, range and id is checked against the file and mdict
  // before use: a damaged file leaves the table empty and logs why. Empty
  // bytes (no file) leave it empty silently. Sorts each branch's leaves by
  // key, by mdict's rank while it exists.
  void Input(std::string_view bytes, std::string_view name = "2gram.factory.compressed2");
  void clear();

  const Tstaticbranch* findatom(const AnsiString& word) const;
  std::span<const Tleaf16> leavesof(const Tstaticbranch& b) const
  {
    return {leaves.data() + b.firstleaf, b.leafcount};
  }

  std::vector<Tstaticbranch> branches;
  std::int32_t numbranches = 0;
  std::vector<Tleaf16> leaves;
  std::int32_t numleaves = 0;
};
