#pragma once
#include <string>

namespace lumivox {

// A named mutex between processes of one user: a lock file "<name>.lock" in
// the user's runtime folder, held with flock. The system releases it when the
// holder dies, however it dies; a program started by the holder does not
// inherit it. Lock files are left in place (removing one would let two
// processes hold the same name).
class NamedMutex {
public:
  enum class Result {
    held,          // this object holds the name now
    alreadyExists, // another holder has it
    failed,        // no lock file could be made; error() says why
  };

  NamedMutex() = default;
  ~NamedMutex() { release(); }
  NamedMutex(NamedMutex&& other) noexcept;
  NamedMutex& operator=(NamedMutex&& other) noexcept;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Takes the name without waiting, releasing whatever this object held.
  Result tryCreate(const std::string& name);
  void release();
  bool held() const { return m_fd >= 0; }
  const std::string& error() const { return m_error; }

  // Whether a holder (another process, or another object here) has the name,
  // keeping nothing and creating no file: the check for an outside program's
  // mutex. A name that cannot be checked counts as free.
  static bool probe(const std::string& name);

private:
  int m_fd = -1;
  std::string m_error;
};

} // namespace lumivox
