#include "FuzzFile.h"
#include "platform/os/Audio.h"

#include <string>

// Wave files (the recorded voices, the sounds): read, and written back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const auto Path = fuzzFile("sound.wav", Data, Size);
  std::string Error;
  if (auto Wave = lumivox::loadWave(Path, Error)) {
    if (Wave->format.channels < 1 || Wave->format.channels > 2)
      __builtin_trap(); // one or two channels, as promised
    (void)lumivox::waveFileBytes(*Wave);
  }
  return 0;
}
