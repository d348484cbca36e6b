#include "speech/WordIndex.h"

#include <sstream>
#include <string>

// "wordidx.dat", the index of a recorded voice's words.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  std::istringstream In(std::string(reinterpret_cast<const char*>(Data), Size));
  Tminidict Table;
  AnsiString Error;
  if (LoadWordIndex(Table, In, &Error) &&
      Table.size() > static_cast<std::size_t>(lumivox::kMaxRecordingNumber) + 1)
    __builtin_trap(); // the file never sizes the table beyond its bound
  return 0;
}
