/*
 * Finds files by Windows-style paths on a case-sensitive file system, and reads and writes them
 * whole. For reading, a path is mapped and then matched without regard to case. Writes go through
 * writeAtomic, which fills a temporary beside the target and renames it over the target, so a
 * reader opening the path gets the old content or the new, not a mixture. Temporaries left by an
 * interrupted write are recognised by their name and removed by age. Reading reports failure by
 * its return value, writing by EInOutError.
 */
#include "platform/os/Files.h"

#include "platform/os/Exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace lumivox {
namespace {

// ASCII letters only: the names are bytes, whatever the code page.
bool sameIgnoringCase(const std::string& a, const std::string& b)
{
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string errnoText()
{
  return std::strerror(errno);
}

} // namespace

std::string mapPath(std::string_view windowsPath)
{
  std::string p(windowsPath);
  for (char& c : p)
    if (c == '\\')
      c = '/';
  // The drive and the slashes after it go, leaving a relative path: "C:\Data\a.txt" becomes
  // "Data/a.txt". Without a drive a leading slash stays, so "\Data" becomes the absolute "/Data".
  bool drive = p.size() >= 2 && p[1] == ':' &&
               ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
  if (drive) {
    p.erase(0, 2);
    while (!p.empty() && p.front() == '/')
      p.erase(0, 1);
  }
  return p;
}

fs::path programDir()
{
  // A non-empty environment variable wins over the executable's own folder; the current folder is
  // the last resort.
  if (const char* env = std::getenv("LUMIVOX_PROGRAM_DIR"); env && *env)
    return fs::path(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    return fs::current_path();
  return exe.parent_path();
}

std::optional<fs::path> findExisting(const fs::path& path)
{
  std::error_code ec;
  if (fs::exists(path, ec))
    return path;
  // Rebuilds the path part by part, using the real spelling of each: "Data/A.TXT" finds
  // "data/a.txt".
  fs::path result = path.is_absolute() ? path.root_path() : fs::path();
  for (const fs::path& part : path.relative_path()) {
    fs::path candidate = result / part;
    if (part == "." || part == ".." || fs::exists(candidate, ec)) {
      result = candidate;
      continue;
    }
    fs::path dir = result.empty() ? fs::path(".") : result;
    std::optional<fs::path> match;
    // The first match in directory order wins when names differ only in case. A folder that cannot
    // be listed counts as no match.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (sameIgnoringCase(it->path().filename().string(), part.string())) {
        match = result / it->path().filename();
        break;
      }
    }
    if (!match)
      return std::nullopt;
    result = *match;
  }
  return result;
}

fs::path resolveForReading(std::string_view windowsPath)
{
  fs::path mapped = mapPath(windowsPath);
  if (auto found = findExisting(mapped))
    return *found;
  // Nothing was found: the caller still gets a path and must expect opening it to fail.
  return mapped;
}

bool readFile(const fs::path& path, std::string& bytes)
{
  // A folder where a file should be opens fine and then fails to read.
  std::error_code ec;
  if (fs::is_directory(path, ec))
    return false;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in)
      return false;
    // One read of the whole file: model files run to several megabytes.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
      return false;
    in.seekg(0, std::ios::beg);
    std::string data(static_cast<std::size_t>(size), '\0');
    // An empty file is a success with no bytes.
    if (size > 0 && !in.read(data.data(), size))
      return false;
    // Assigned only after a full read, so a failure leaves the caller's bytes as they were.
    bytes = std::move(data);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

// keepMode: the permission bits the finished file gets (the temporary starts
// at 0600 so that it is never wider than that); else createMode under the umask.
void writeAtomic(const fs::path& path, std::string_view bytes, mode_t createMode,
                 std::optional<mode_t> keepMode)
{
  // The temporary must be in the target's folder, because rename works only within one file
  // system.
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::random_device rd;
  fs::path tmp =
      dir / ("." + path.filename().string() + std::string(kTemporaryMark) + std::to_string(rd()));
  // O_EXCL makes the open fail if the name exists, so a repeated random number ends in an error
  // and not in an overwritten file.
  int fd =
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keepMode ? 0600 : createMode);
  if (fd < 0)
    throw EInOutError("Unable to write to " + path.string() + ": " + errnoText());
  // Every failure after the open closes what is open and leaves no temporary.
  auto fail = [&](std::string why) {
    // fd is -1 once the file has been closed. The reason text is built before this call, so close
    // and unlink cannot change the errno it reports.
    if (fd >= 0)
      ::close(fd);
    ::unlink(tmp.c_str());
    throw EInOutError("Unable to write to " + path.string() + ": " + why);
  };
  // Unlike the mode given to open, fchmod is not narrowed by the umask, so the old bits come back
  // exactly.
  if (keepMode && ::fchmod(fd, *keepMode) != 0)
    fail(errnoText());
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    // A result of 0 counts as failure, or the loop could spin forever.
    if (n <= 0)
      fail(n < 0 ? errnoText() : std::string("nothing could be written"));
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Data goes to disk before the rename; otherwise a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0)
    fail(errnoText());
  // Marks fd as closed first, so that fail does not close it a second time.
  const int closing = std::exchange(fd, -1);
  if (::close(closing) != 0)
    fail(errnoText());
  // If path is a symbolic link, the link itself is replaced, not the file it points to.
  if (::rename(tmp.c_str(), path.c_str()) != 0)
    fail(errnoText());
  // The rename lives in the folder: flushed too, a power cut cannot undo it.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a failure here is not reported.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

// "." name ".tmp" digits: what writeAtomic names its temporaries.
bool isOurTemporary(const std::string& name)
{
  if (name.size() < 6 || name[0] != '.')
    return false;
  // The last mark counts, as the file's own name may contain ".tmp". At least one character must
  // stand between the dot and the mark: ".a.tmp7" matches, ".tmp77" does not.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark < 2 || mark + kTemporaryMark.size() == name.size())
    return false;
  for (std::size_t i = mark + kTemporaryMark.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9')
      return false;
  return true;
}

std::size_t removeTemporaries(const fs::path& folder, int depth, fs::file_time_type before)
{
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::error_code ignored;
    // Links are skipped, so the walk cannot leave the folder or run in circles.
    if (e.is_symlink(ignored))
      continue;
    if (e.is_directory(ignored)) {
      // Depth 0 looks at the folder itself only.
      if (depth > 0)
        removed += removeTemporaries(e.path(), depth - 1, before);
    } else if (e.is_regular_file(ignored) && isOurTemporary(e.path().filename().string()) &&
               e.last_write_time(ignored) < before && fs::remove(e.path(), ignored)) {
      ++removed;
    }
  }
  return removed;
}

} // namespace

namespace {

// The permission bits of an existing regular file at path.
std::optional<mode_t> existingMode(const fs::path& path)
{
  // stat follows links, so a link to a regular file gives that file's bits.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return st.st_mode & 07777;
  return std::nullopt;
}

} // namespace

std::size_t removeStaleTemporaries(const fs::path& folder, int depth, std::chrono::seconds minAge)
{
  // Temporaries younger than minAge stay, since a write may still be filling them.
  return removeTemporaries(folder, depth, fs::file_time_type::clock::now() - minAge);
}

fs::path previousOf(const fs::path& path)
{
  return fs::path(path.string() + ".1");
}

bool rotateIfLarger(const fs::path& path, std::uintmax_t limit, bool keepPrevious)
{
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // A missing file ends here too; a size equal to the limit is not larger.
  if (ec || size <= limit)
    return false;
  const fs::path previous = previousOf(path);
  // With an earlier file to be kept, nothing is renamed. Otherwise the rename below replaces it.
  if (keepPrevious && fs::exists(previous, ec))
    return false;
  return ::rename(path.c_str(), previous.c_str()) == 0;
}

void writeFileAtomic(const fs::path& path, std::string_view bytes, bool ownerOnly)
{
  // Owner-only applies even if the existing file had wider permissions.
  if (ownerOnly)
    writeAtomic(path, bytes, 0600, std::nullopt);
  else
    writeAtomic(path, bytes, 0666, existingMode(path));
}

void replaceFileKeepingMode(const fs::path& path, std::string_view bytes, bool ownerOnlyWhenNew)
{
  // Here the existing bits win; ownerOnlyWhenNew matters only when there is no regular file yet.
  if (auto mode = existingMode(path))
    writeAtomic(path, bytes, 0600, mode);
  else
    writeAtomic(path, bytes, ownerOnlyWhenNew ? 0600 : 0666, std::nullopt);
}

std::string toCrLf(std::string_view text)
{
  // Going through LF first keeps an existing CR LF from getting a second CR.
  std::string lf = toLf(text);
  std::string out;
  out.reserve(lf.size() + lf.size() / 16);
  for (char c : lf) {
    if (c == '\n')
      out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string toLf(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // CR LF counts as one break and a lone CR as one too, so CR CR LF gives two.
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text)
{
  std::vector<std::string> lines;
  // Copies each line, so the result does not depend on text staying alive.
  forEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

} // namespace lumivox
