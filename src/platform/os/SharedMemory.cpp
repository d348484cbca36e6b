/*
 * Shares one 32-bit integer between processes, with a named semaphore as its lock. The constructor
 * opens both and sets m_value and m_sem only after its checks have passed, so a failed object has
 * an error text and nothing to free. read and write each wrap a single access in lock and unlock,
 * and give up when the lock is not had in time.
 */
#include "platform/os/SharedMemory.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace lumivox {
namespace {

sem_t* asSem(void* p)
{
  return static_cast<sem_t*>(p);
}

bool validName(const std::string& name)
{
  return !name.empty() && name.find('/') == std::string::npos;
}

// Mode 0640 masked with 077 leaves 040 and is refused; 0600 leaves 0 and passes.
bool ownerOnly(const struct stat& st)
{
  return st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

// The user id keeps users apart: for id 1000, "Vol" becomes "/lumivox-1000-Vol".
std::string SharedInt::systemName(const std::string& name)
{
  return "/lumivox-" + std::to_string(::getuid()) + "-" + name;
}

SharedInt::SharedInt(const std::string& mappingName, const std::string& mutexName)
{
  if (!validName(mappingName) || !validName(mutexName)) {
    m_error = "not a shared-memory name: " + mappingName + ", " + mutexName;
    return;
  }
  std::string shmName = systemName(mappingName);
  int fd = ::shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    m_error = "cannot open shared memory " + shmName + ": " + std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !ownerOnly(st)) {
    m_error = "shared memory " + shmName + " is not this user's alone";
    ::close(fd);
    return;
  }
  // A new object has size 0 and grows by zero bytes, so its first reader gets 0. One that is
  // already large enough keeps its value.
  if (st.st_size < static_cast<off_t>(sizeof(std::int32_t)) &&
      ::ftruncate(fd, sizeof(std::int32_t)) != 0) {
    m_error = "cannot size shared memory " + shmName + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  void* view = ::mmap(nullptr, sizeof(std::int32_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd); // the mapping keeps the memory
  if (view == MAP_FAILED) {
    m_error = "cannot map shared memory " + shmName + ": " + std::strerror(errno);
    return;
  }
  std::string semName = systemName(mutexName);
  // The count of 1 applies only when the semaphore is created; opening one that another process
  // has locked does not free it.
  sem_t* sem = ::sem_open(semName.c_str(), O_CREAT, 0600, 1);
  if (sem == SEM_FAILED) {
    m_error = "cannot open semaphore " + semName + ": " + std::strerror(errno);
    ::munmap(view, sizeof(std::int32_t));
    return;
  }
  // glibc keeps a named semaphore as /dev/shm/sem.<name>.
  std::string semFile = "/dev/shm/sem." + semName.substr(1);
  struct stat sst {};
  if (::stat(semFile.c_str(), &sst) == 0 && !ownerOnly(sst)) {
    m_error = "semaphore " + semName + " is not this user's alone";
    ::sem_close(sem);
    ::munmap(view, sizeof(std::int32_t));
    return;
  }
  m_value = static_cast<volatile std::int32_t*>(view);
  m_sem = sem;
}

// Only this object's hold ends here; the names and the value stay until unlinkNames.
SharedInt::~SharedInt()
{
  if (m_sem)
    ::sem_close(asSem(m_sem));
  if (m_value)
    ::munmap(const_cast<std::int32_t*>(m_value), sizeof(std::int32_t));
}

bool SharedInt::lock(int timeoutMs)
{
  if (!ok())
    return false;
  // No time to wait means a single try, repeated only when a signal interrupts it.
  if (timeoutMs <= 0) {
    int rc;
    do
      rc = ::sem_trywait(asSem(m_sem));
    while (rc != 0 && errno == EINTR);
    return rc == 0;
  }
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  // The deadline is absolute, so a retry after a signal does not lengthen the wait. With 1500 ms
  // from 10.7 s, the sum is 11 s and 1200000000 ns, which the carry below turns into 12.2 s.
  until.tv_sec += timeoutMs / 1000;
  until.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  int rc;
  do
    rc = ::sem_clockwait(asSem(m_sem), CLOCK_MONOTONIC, &until);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// A semaphore knows no owner: call this only after a successful lock, or the count rises to 2 and
// two holders get in at once.
void SharedInt::unlock()
{
  if (m_sem)
    ::sem_post(asSem(m_sem));
}

std::optional<std::int32_t> SharedInt::read(int timeoutMs)
{
  if (!lock(timeoutMs))
    return std::nullopt;
  std::int32_t v = get();
  unlock();
  return v;
}

bool SharedInt::write(std::int32_t value, int timeoutMs)
{
  if (!lock(timeoutMs))
    return false;
  set(value);
  unlock();
  return true;
}

// Processes that have the objects open go on using them, while a later constructor makes new ones
// under the same names, so the two no longer share a value.
void SharedInt::unlinkNames(const std::string& mappingName, const std::string& mutexName)
{
  ::shm_unlink(systemName(mappingName).c_str());
  ::sem_unlink(systemName(mutexName).c_str());
}

} // namespace lumivox
