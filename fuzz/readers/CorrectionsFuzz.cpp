#include "FuzzFile.h"
#include "controls/KqAutoCorrect.h"
#include "language/KqLanguage.h"
#include "platform/os/Exception.h"

#include <sstream>
#include <string>

// The correction pairs ("data9.kq"): read, asked, written and read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static const bool Ready = workInFuzzFolder(); // the check's log goes there
  (void)Ready;
  static TKqLanguage Language(nullptr);
  TKqAutoCorrect C(nullptr);
  C.Language = &Language;
  std::istringstream In(std::string(reinterpret_cast<const char*>(Data), Size));
  try {
    C.load(In);
  } catch (const Exception&) {
    // a damaged file fails the consistency check; the pairs before it stay
  }
  AnsiString Word = "teh";
  C.correct(Word);
  std::ostringstream Out;
  C.save(Out);
  TKqAutoCorrect Back(nullptr);
  Back.Language = &Language;
  std::istringstream Again(Out.str());
  try {
    Back.load(Again);
  } catch (const Exception&) {
    __builtin_trap(); // what is written reads back
  }
  if (Back.table().size() != C.table().size())
    __builtin_trap();
  return 0;
}
