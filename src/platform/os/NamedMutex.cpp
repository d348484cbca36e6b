/*
 * Holds a name between processes by keeping a locked file open. lockPath turns the name into a
 * path for both tryCreate and probe, so the two look at the same file. Ownership is the descriptor
 * in m_fd: tryCreate stores it only once the lock is granted, a move hands it over and leaves -1
 * behind, and release unlocks and closes it.
 */
#include "platform/os/NamedMutex.h"

#include "platform/os/RuntimeDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace lumivox {
namespace {

std::optional<std::string> lockPath(const std::string& name, std::string& why)
{
  // The name becomes part of a file name, so a slash would lead out of the runtime folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    why = "not a mutex name: " + name;
    return std::nullopt;
  }
  auto dir = userRuntimeDir(&why);
  if (!dir)
    return std::nullopt;
  return (*dir / (name + ".lock")).string();
}

} // namespace

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(std::move(other.m_error))
{
}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept
{
  // Without this test, assigning an object to itself would release its own lock.
  if (this != &other) {
    release();
    m_fd = std::exchange(other.m_fd, -1);
    m_error = std::move(other.m_error);
  }
  return *this;
}

NamedMutex::Result NamedMutex::tryCreate(const std::string& name)
{
  release();
  m_error.clear();
  auto path = lockPath(name, m_error);
  if (!path)
    return Result::failed;
  int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    m_error = "cannot open " + *path + ": " + std::strerror(errno);
    return Result::failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    // Saved first, since close may change errno.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return Result::alreadyExists;
    m_error = "cannot lock " + *path + ": " + std::strerror(err);
    return Result::failed;
  }
  m_fd = fd;
  return Result::held;
}

void NamedMutex::release()
{
  if (m_fd < 0)
    return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

bool NamedMutex::probe(const std::string& name)
{
  std::string error;
  auto path = lockPath(name, error);
  if (!path)
    return false;
  int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false; // no lock file: nobody ever took the name
  int rc;
  do
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  // Only EWOULDBLOCK means a holder. flock ties a lock to one opening of the file, so this
  // separate open also conflicts with a NamedMutex in the same process.
  bool taken = rc != 0 && errno == EWOULDBLOCK;
  ::close(fd); // drops a lock taken here
  return taken;
}

} // namespace lumivox
