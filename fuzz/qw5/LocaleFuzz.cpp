#include "../readers/FuzzFile.h"
#include "qw5/Translation.h"

#include <cstdlib>
#include <filesystem>

// The text tables of "locale/": read by byte-order mark or code page, and
// every text asked for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static const bool Ready = [] {
    ::setenv("LUMIVOX_PROGRAM_DIR", fuzzFolder().c_str(), 1);
    std::filesystem::create_directories(fuzzFolder() / "locale");
    return true;
  }();
  (void)Ready;
  fuzzFile("locale/English.txt", Data, Size);
  MyTranslation T;
  T.Load(English);
  for (int N = 0; N <= T.textCount() + 1 && N < 400; ++N)
    (void)T.Get(N, u"default");
  return 0;
}
