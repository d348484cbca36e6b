/*
 * Reads the input as a T2gstaticmarkov table, then looks up each branch it kept by word and runs
 * the leaf queries on that branch's leaves.
 */
#include "FuzzDictionary.h"
#include "language/StaticMarkov2g.h"
#include "language/TopLeaves.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  // The static initialiser runs once per process, so all inputs share one ranked dictionary.
  static const bool ready = (setUpFuzzDictionary(true), true);
  (void)ready;
  T2gstaticmarkov table;
  table.Input(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<AnsiString> words;
  for (const Tstaticbranch& b : table.branches) {
    if (table.findatom(mdict.getword(b.id)) == nullptr)
      __builtin_trap(); // every branch of an accepted file is found
    topleaves(words, 5, table.leavesof(b), 0);
    topleaves(words, 10, table.leavesof(b), "th", 0);
    Tcounts counts;
    countnextletters(table.leavesof(b), "a", counts);
    words.clear();
  }
  return 0;
}
