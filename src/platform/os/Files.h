#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths and whole-file I/O. The design's Windows paths are mapped here, once:
// every caller that takes a path from the design or from data passes it
// through mapPath (or one of the functions below, which do).
namespace lumivox {

// "\" becomes "/"; "c:\name" (a file at the root of drive c:) becomes "name"
// in the current folder; any other drive letter is dropped the same way.
std::string mapPath(std::string_view windowsPath);

// The folder of the executable, or LUMIVOX_PROGRAM_DIR when that is set.
std::filesystem::path programDir();

// The path as given when it exists; else, walking from the first part, each
// missing part is matched case-insensitively (ASCII letters) in its parent.
// Data made on Windows mixes letter case. Empty when nothing matches.
std::optional<std::filesystem::path> findExisting(const std::filesystem::path& path);

// mapPath, then findExisting; the mapped path itself when nothing is found
// (so that an error names the path that was asked for).
std::filesystem::path resolveForReading(std::string_view windowsPath);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool readFile(const std::filesystem::path& path, std::string& bytes);

// Writes a whole file: a temporary file beside the target, flushed, then
// renamed over it, so a crash or a full disk never leaves half a file.
// Throws EInOutError naming the path when any step fails; the old file is
// then untouched. An existing file keeps its permission bits, as a write in
// place would (a dictionary the user made private stays so); ownerOnly makes
// the file 0600 either way (secrets).
void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     bool ownerOnly = false);

// Removes the temporaries a write killed mid-way left beside its target, in
// folder and up to depth levels below it; only files of the writer's own
// naming that are older than minAge (a write in progress is left alone).
// Returns how many went.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder, int depth = 3,
                                   std::chrono::seconds minAge = std::chrono::seconds(60));

// For a file that is only ever appended to: when it has grown past limit,
// it becomes the one previous file (path with ".1" added), which replaces an
// older one; the next append starts a new file. keepPrevious: a previous file
// still there is not replaced (someone has yet to take it), and the file goes
// on growing meanwhile. True when the file was moved.
bool rotateIfLarger(const std::filesystem::path& path, std::uintmax_t limit,
                    bool keepPrevious = false);
// The previous file rotateIfLarger makes of path.
std::filesystem::path previousOf(const std::filesystem::path& path);

// writeFileAtomic for a file that may exist: an existing file keeps its
// permission bits (a settings file made owner-only stays so); a new one is
// made 0600 when ownerOnlyWhenNew. The new contents are never readable by more
// users than the finished file allows, not even for a moment.
void replaceFileKeepingMode(const std::filesystem::path& path, std::string_view bytes,
                            bool ownerOnlyWhenNew = false);

// Text files the system writes end their lines with CR LF.
std::string toCrLf(std::string_view text);
// Reading accepts CR LF and LF alike (a lone CR too).
std::string toLf(std::string_view text);
// Calls f with each line of a text file, its LF or CR LF taken off; empty
// lines are called too, and a last line end makes no empty line after it.
template <typename F> void forEachLine(std::string_view text, F f)
{
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    f(line);
  }
}
// The same lines, as a list.
std::vector<std::string> splitLines(std::string_view text);

} // namespace lumivox
