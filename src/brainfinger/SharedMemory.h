#pragma once
#include "brainfinger/Export.h"
#include "platform/os/SharedMemory.h"

#include <string>

// The one signed 32-bit level shared with the BrainFinger program: the named
// mapping "MyShMemory" guarded by the named mutex "MyMutex", owner-only.
class LUMIVOX_BRAINFINGER_EXPORT SharedMemory {
public:
  // Wait for the mutex: a writer that died holding it must not freeze the
  // gaze program's only thread, so the wait is bounded.
  static constexpr int LockWaitMs = 20;

  SharedMemory();
  SharedMemory(const std::string& MappingName, const std::string& MutexName);
  virtual ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  // False when the mapping or the mutex could not be had; Error() says why.
  bool Mapped() const { return FShared.ok(); }
  const std::string& Error() const { return FShared.error(); }

  // Takes the mutex, waiting at most LockWaitMs; false when it did not come.
  bool Lock();
  void Unlock();
  // The level; only between Lock and Unlock. 0 without a mapping.
  int Get() const;
  void Set(int Value);

  // Lock, Get, Unlock; 0 when there is no mapping or the lock did not come.
  int Read();
  // Lock, Set, Unlock; false when nothing was stored.
  bool Write(int Value);

private:
  lumivox::SharedInt FShared;
};
