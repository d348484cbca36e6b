/*
 * Gives tests a throwaway folder and a temporary change of the current folder, each undone by its
 * destructor.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lumivox::test {

TempDir::TempDir()
{
  std::string tmpl = (fs::temp_directory_path() / "lumivox-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so tmpl then holds the real path.
  if (!mkdtemp(tmpl.data()))
    throw std::runtime_error("cannot make a temporary folder");
  m_path = tmpl;
}

TempDir::~TempDir()
{
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

fs::path TempDir::write(const std::string& name, const std::string& bytes) const
{
  fs::path p = m_path / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return p;
}

std::string TempDir::read(const std::string& name) const
{
  std::ifstream in(m_path / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

CurrentDir::CurrentDir(const fs::path& dir) : m_previous(fs::current_path())
{
  fs::current_path(dir);
}

CurrentDir::~CurrentDir()
{
  std::error_code ec;
  fs::current_path(m_previous, ec);
}

} // namespace lumivox::test
