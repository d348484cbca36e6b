/*
 * Forwards to one shared integer under its mutex: Read and Write each lock, touch the value once
 * and unlock, and return early when the lock fails, so they release only a mutex they took.
 */
#include "brainfinger/SharedMemory.h"

SharedMemory::SharedMemory() : SharedMemory("MyShMemory", "MyMutex") {}

SharedMemory::SharedMemory(const std::string& MappingName, const std::string& MutexName)
    : FShared(MappingName, MutexName)
{
}

SharedMemory::~SharedMemory() = default;

bool SharedMemory::Lock()
{
  return FShared.lock(LockWaitMs);
}

void SharedMemory::Unlock()
{
  FShared.unlock();
}

int SharedMemory::Get() const
{
  return FShared.get();
}

void SharedMemory::Set(int Value)
{
  FShared.set(Value);
}

int SharedMemory::Read()
{
  if (!Lock())
    return 0; // no level to be had: no signal
  const int Value = Get();
  Unlock();
  return Value;
}

bool SharedMemory::Write(int Value)
{
  if (!Lock())
    return false;
  Set(Value);
  Unlock();
  return true;
}
