/*
 * Finds the user's runtime folder: an absolute XDG_RUNTIME_DIR is taken as it stands, otherwise a
 * folder under /tmp named by user id goes through privateDir.
 */
#include "platform/os/RuntimeDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lumivox {

std::optional<std::filesystem::path> privateDir(const std::filesystem::path& path, std::string* why)
{
  auto fail = [&](std::string text) -> std::optional<std::filesystem::path> {
    if (why)
      *why = std::move(text);
    return std::nullopt;
  };
  std::string dir = path.string();
  // EEXIST is no failure: the checks below decide whether what is there will do.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return fail("cannot create " + dir + ": " + std::strerror(errno));
  struct stat st {};
  // lstat examines a link itself, so even a link to the user's own folder fails the test below.
  if (::lstat(dir.c_str(), &st) != 0)
    return fail("cannot examine " + dir + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return fail(dir + " is not a folder of this user");
  // Mode 0755 masked with 077 leaves 055, so the folder is set to 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    return fail("cannot close " + dir + " to other users: " + std::strerror(errno));
  return path;
}

std::optional<std::filesystem::path> userRuntimeDir(std::string* why)
{
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg);
  return privateDir("/tmp/lumivox-" + std::to_string(::getuid()), why);
}

} // namespace lumivox
