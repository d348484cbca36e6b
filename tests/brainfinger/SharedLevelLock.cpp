// The level these tests write is the one of this user, shared by every test
// run on the machine: two runs at once (two work trees, say) would read each
// other's levels. Each test process holds a lock file of the user for its
// whole run, so such runs take turns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace {

class SharedLevelLock : public ::testing::Environment {
public:
  void SetUp() override
  {
    const std::string Name =
        "/tmp/lumivox-brainfinger-tests-" + std::to_string(::getuid()) + ".lock";
    m_fd = ::open(Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    ASSERT_GE(m_fd, 0) << Name;
    ASSERT_EQ(::flock(m_fd, LOCK_EX), 0) << Name;
  }
  void TearDown() override
  {
    if (m_fd >= 0)
      ::close(m_fd); // lets the lock go
    m_fd = -1;
  }

private:
  int m_fd = -1;
};

[[maybe_unused]] ::testing::Environment* const Lock =
    ::testing::AddGlobalTestEnvironment(new SharedLevelLock);

} // namespace
