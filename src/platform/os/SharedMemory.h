#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lumivox {

// One signed 32-bit value shared with another process of the same user:
// POSIX shared memory "/lumivox-<uid>-<mapping name>", owner-only, guarded by
// the named semaphore "/lumivox-<uid>-<mutex name>". Creating opens the
// mapping when it exists already. A mapping or semaphore that another user
// made, or that others may open, is refused. Every wait is bounded: a writer
// that died holding the semaphore cannot freeze the caller.
//
// The names stay in the system after the objects close, so that an outside
// writer that opened them keeps talking to the same value.
class SharedInt {
public:
  SharedInt(const std::string& mappingName, const std::string& mutexName);
  ~SharedInt();
  SharedInt(const SharedInt&) = delete;
  SharedInt& operator=(const SharedInt&) = delete;

  // False when the mapping or the semaphore could not be had; error() says why.
  bool ok() const { return m_value != nullptr && m_sem != nullptr; }
  const std::string& error() const { return m_error; }

  // Takes the semaphore, waiting at most timeoutMs (0: not at all).
  bool lock(int timeoutMs);
  void unlock();
  // The value itself; between lock and unlock. get gives 0 when !ok().
  std::int32_t get() const { return m_value ? *m_value : 0; }
  void set(std::int32_t value)
  {
    if (m_value)
      *m_value = value;
  }

  // lock, get, unlock: empty when !ok() or when the lock did not come in time.
  std::optional<std::int32_t> read(int timeoutMs);
  bool write(std::int32_t value, int timeoutMs);

  // The system name of a design name: "/lumivox-<uid>-<name>".
  static std::string systemName(const std::string& name);
  // Removes both names from the system (for tests; the programs leave them).
  static void unlinkNames(const std::string& mappingName, const std::string& mutexName);

private:
  volatile std::int32_t* m_value = nullptr;
  void* m_sem = nullptr; // sem_t*, kept out of the header
  std::string m_error;
};

} // namespace lumivox
