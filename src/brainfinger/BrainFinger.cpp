#include "brainfinger/BrainFinger.h"

#include "brainfinger/SharedMemory.h"

namespace {

// Made on the first call of the process and kept to its end.
SharedMemory& shared()
{
  static SharedMemory Shared;
  return Shared;
}

} // namespace

extern "C" int GetValue()
{
  return shared().Read();
}

extern "C" void SetValue(int value)
{
  shared().Write(value);
}
