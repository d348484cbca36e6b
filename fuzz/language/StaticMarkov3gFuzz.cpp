/*
 * Reads the input as a T3gstaticmarkov table, then looks up each branch it kept and runs the leaf
 * queries on its leaves.
 */
#include "FuzzDictionary.h"
#include "language/StaticMarkov3g.h"
#include "language/TopLeaves.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool ready = (setUpFuzzDictionary(true), true);
  (void)ready;
  T3gstaticmarkov table;
  table.Input(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<AnsiString> words;
  for (const Tstaticbranch3& b : table.branches) {
    // A branch here is keyed by two ids, so the look-up needs both words, in the branch's order.
    if (table.findatom(mdict.getword(b.id1), mdict.getword(b.id2)) == nullptr)
      __builtin_trap();
    topleaves(words, 5, table.leavesof(b), 0);
    topleaves(words, 10, table.leavesof(b), "hus", 0);
    Tcounts counts;
    countfirstletters(table.leavesof(b), counts);
    words.clear();
  }
  return 0;
}
