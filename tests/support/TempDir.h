#pragma once
#include <filesystem>
#include <string>

namespace lumivox::test {

// A fresh folder for the files one test writes, removed with the object.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
  // Writes bytes to a file in the folder and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

private:
  std::filesystem::path m_path;
};

// Runs a test body with the current folder set to a folder, restoring it after.
class CurrentDir {
public:
  explicit CurrentDir(const std::filesystem::path& dir);
  ~CurrentDir();
  CurrentDir(const CurrentDir&) = delete;
  CurrentDir& operator=(const CurrentDir&) = delete;

private:
  std::filesystem::path m_previous;
};

} // namespace lumivox::test
