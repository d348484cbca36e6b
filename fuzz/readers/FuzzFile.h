#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The readers that take a file name get the input as a file of that name, in
// a folder of the fuzzing process's own that goes when it ends.
inline std::filesystem::path fuzzFolder()
{
  static const std::filesystem::path Folder = [] {
    char Pattern[] = "/tmp/lumivox-fuzz-XXXXXX";
    const char* Made = ::mkdtemp(Pattern);
    if (!Made)
      std::abort();
    std::filesystem::path P(Made);
    static const std::string Keep = P.string();
    std::atexit([] {
      std::error_code Ec;
      std::filesystem::remove_all(Keep, Ec);
    });
    return P;
  }();
  return Folder;
}

inline std::filesystem::path fuzzFile(const std::string& Name, const std::uint8_t* Data,
                                      std::size_t Size)
{
  const std::filesystem::path P = fuzzFolder() / Name;
  std::ofstream Out(P, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  return P;
}

// Readers that log to a file in the current folder log into the fuzz folder.
inline bool workInFuzzFolder()
{
  return ::chdir(fuzzFolder().c_str()) == 0;
}
