#include "FuzzFile.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/TntClasses.h"

// The 8- and 16-bit text lists (word lists, file lists, menus): read by
// byte-order mark or code page, and written and read back whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (Size == 0)
    return 0;
  static const bool Ready = workInFuzzFolder();
  (void)Ready;
  const auto Path = fuzzFile("list.txt", Data + 1, Size - 1);
  const auto Back = fuzzFolder() / "back.txt";
  try {
    if (Data[0] % 2) {
      TTntStringList L;
      L.LoadFromFile(Path.string());
      L.SaveToFile(Back.string());
      TTntStringList R;
      R.LoadFromFile(Back.string());
      if (R.Count() != L.Count())
        __builtin_trap(); // a wide list written reads back whole
    } else {
      TStringList L;
      L.LoadFromFile(Path.string());
      L.IndexOfName("x");
      L.SaveToFile(Back.string());
    }
  } catch (const Exception&) {
  }
  return 0;
}
