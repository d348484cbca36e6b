#pragma once
#include "language/baseleaf.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct Tstaticbranch3 {
  std::uint16_t id1 = 0; // older context word
  std::uint16_t id2 = 0; // newer context word
  std::uint16_t leafcount = 0;
  std::uint32_t firstleaf = 0; // index into leaves
};

// The shipped word triples, read from "3gram.factory.compressed2" and never
// changed: one branch per pair of context words in ascending order of the two
// words joined by a blank; 16-bit ids and counts.
class T3gstaticmarkov {
public:
  // Reads the binary file (little-endian: two counts, 12-byte branches, 4-byte
  // leaves), checked as the 2-gram reader checks its file.
  void Input(std::string_view bytes, std::string_view name = "3gram.factory.compressed2");
  void clear();

  const Tstaticbranch3* findatom(const AnsiString& w1, const AnsiString& w2) const;
  std::span<const Tshortleaf> leavesof(const Tstaticbranch3& b) const
  {
    return {leaves.data() + b.firstleaf, b.leafcount};
  }

  std::vector<Tstaticbranch3> branches;
  std::int32_t numbranches = 0;
  std::vector<Tshortleaf> leaves;
  std::int32_t numleaves = 0;
};
