#include "../readers/FuzzFile.h"
#include "qw5/CharPredictTable.h"

// The letter-preview table ("charPredictTable.txt"): its rows read, and each
// letter's preview asked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static const bool Ready = workInFuzzFolder(); // the error log goes there
  (void)Ready;
  fuzzFile("charPredictTable.txt", Data, Size);
  LoadCharPredictTable("charPredictTable.txt");
  for (const PredictItem& Row : CharPredictTable)
    if (Row.next.size() < 8)
      __builtin_trap(); // every row holds its eight letters
  for (char C : {'a', 'Z', ' ', '\xE6'})
    if (SixDistinctLetters(PreviewRowLetters(C)).size() != 6)
      __builtin_trap();
  return 0;
}
