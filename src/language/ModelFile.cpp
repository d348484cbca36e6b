/*
 * Loads a whole file into a string, reporting any failure as false with the string emptied.
 */
#include "language/ModelFile.h"

#include "platform/os/Files.h"

#include <filesystem>
#include <fstream>

namespace lumivox {

bool readModelFile(const AnsiString& name, std::string& bytes)
{
  bytes.clear();
  const std::filesystem::path path = resolveForReading(name);
  std::error_code ec;
  // The error code overload turns a file system error into false instead of an exception.
  if (!std::filesystem::is_regular_file(path, ec))
    return false;
  // Opening at the end lets tellg give the size; an empty file succeeds with empty bytes.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in)
    return false;
  const std::streamoff size = in.tellg();
  if (size < 0)
    return false;
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    bytes.clear();
    return false;
  }
  return true;
}

} // namespace lumivox
