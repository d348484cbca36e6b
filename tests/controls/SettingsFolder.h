#pragma once
#include "support/TempDir.h"

#include "platform/vcl/Assert.h"
#include "support/ThrowingAssertions.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace lumivox::test {

// A fresh program folder for one test: LUMIVOX_PROGRAM_DIR names it while the
// object lives and gets its old value back after.
class ProgramFolder {
public:
  ProgramFolder()
  {
    if (const char* old = std::getenv("LUMIVOX_PROGRAM_DIR"))
      m_previous = old;
    ::setenv("LUMIVOX_PROGRAM_DIR", m_dir.path().c_str(), 1);
  }
  ~ProgramFolder()
  {
    if (m_previous)
      ::setenv("LUMIVOX_PROGRAM_DIR", m_previous->c_str(), 1);
    else
      ::unsetenv("LUMIVOX_PROGRAM_DIR");
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const TempDir& dir() const { return m_dir; }

private:
  TempDir m_dir;
  std::optional<std::string> m_previous;
};

} // namespace lumivox::test
