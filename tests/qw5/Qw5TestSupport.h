#pragma once
#include "Desk.h"
#include "TempDir.h"
#include "controls/MessageForm.h"
#include "controls/YNform.h"
#include "platform/os/CodePage.h"
#include "qw5/QwUnit.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivox::test {

// One run of the program's folders: the program folder (settings, text
// tables), the runtime folder (locks, sockets) and the current folder (the
// user's data), all inside a fresh temporary folder. The current folder
// holds empty language folders "danish", "english" and "japanese", as a
// prepared data folder holds them (a test of a missing one removes it). The
// program-wide state of the main window's unit goes back to how a new
// process finds it.
class ProgramFolders {
public:
  ProgramFolders()
  {
    std::filesystem::create_directories(m_dir / "prog" / "locale");
    std::filesystem::create_directories(m_dir / "rt");
    std::filesystem::create_directories(m_dir / "work");
    for (const char* Language : {"danish", "english", "japanese"})
      std::filesystem::create_directories(m_dir / "work" / Language);
    std::filesystem::permissions(m_dir / "rt", std::filesystem::perms::owner_all);
    keep("LUMIVOX_PROGRAM_DIR", m_savedProgram);
    keep("XDG_RUNTIME_DIR", m_savedRuntime);
    setenv("LUMIVOX_PROGRAM_DIR", program().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
    m_cwd.emplace(work());
    resetUnit();
  }
  ~ProgramFolders()
  {
    resetUnit();
    // A Japanese or Chinese layout loaded in the test set the process's code
    // page; the next test starts on the one this one found.
    lumivox::setAnsiCodePage(m_codePage);
    m_cwd.reset();
    restore("LUMIVOX_PROGRAM_DIR", m_savedProgram);
    restore("XDG_RUNTIME_DIR", m_savedRuntime);
  }

  std::filesystem::path program() const { return m_dir / "prog"; }
  std::filesystem::path runtime() const { return m_dir / "rt"; }
  std::filesystem::path work() const { return m_dir / "work"; }

  void writeProgramFile(const std::string& Name, const std::string& Bytes) const
  {
    m_dir.write("prog/" + Name, Bytes);
  }
  void writeWorkFile(const std::string& Name, const std::string& Bytes) const
  {
    m_dir.write("work/" + Name, Bytes);
  }
  std::string readWorkFile(const std::string& Name) const { return m_dir.read("work/" + Name); }
  std::string readProgramFile(const std::string& Name) const { return m_dir.read("prog/" + Name); }
  bool workFileExists(const std::string& Name) const
  {
    return std::filesystem::exists(work() / Name);
  }

private:
  static void keep(const char* Name, std::optional<std::string>& Saved)
  {
    if (const char* V = std::getenv(Name))
      Saved = V;
  }
  static void restore(const char* Name, const std::optional<std::string>& Saved)
  {
    if (Saved)
      setenv(Name, Saved->c_str(), 1);
    else
      unsetenv(Name);
  }
  static void resetUnit()
  {
    lumivox::qw5::unitFiles().closeAll();
    Unit = UnitState{};
    MainForm = nullptr;
    YNform = nullptr;
    MessageForm = nullptr;
    TheTranslation = MyTranslation();
    UILanguage = 0;
  }

  TempDir m_dir;
  int m_codePage = lumivox::ansiCodePage();
  std::optional<std::string> m_savedProgram;
  std::optional<std::string> m_savedRuntime;
  std::optional<CurrentDir> m_cwd;
};

// A table file as the tables are shipped: UTF-16 with its mark, CR LF.
inline std::string utf16Table(const std::string& Utf8)
{
  return encodeUtf16LeWithBom(fromUtf8(Utf8));
}

} // namespace lumivox::test
