/*
 * Tests an integer shared between processes through a named mapping and guarded by a named
 * semaphore. Names supplies a fresh pair of names for each test and removes them afterwards, while
 * inChild runs the other side in a forked process whose exit code carries the verdict. Two
 * SharedInt objects on the same names stand for two parties, even within one process.
 */
#include "platform/os/SharedMemory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

using lumivox::SharedInt;

namespace {

// Names of the test's own, removed from the system after it.
class Names {
public:
  Names()
  {
    // The process id keeps parallel runs apart and the counter the tests within one run, as in
    // 4711-0 and 4711-1.
    static std::atomic<int> counter{0};
    std::string tag = std::to_string(getpid()) + "-" + std::to_string(counter++);
    mapping = "TestShMemory-" + tag;
    mutex = "TestMutex-" + tag;
    SharedInt::unlinkNames(mapping, mutex);
  }
  ~Names() { SharedInt::unlinkNames(mapping, mutex); }
  std::string mapping;
  std::string mutex;
};

// Runs body in a child process and returns its exit code.
template <class Body> int inChild(Body body)
{
  // The child leaves through _exit, so the copied Names object is not destroyed there and cannot
  // unlink names the parent still uses.
  pid_t pid = fork();
  if (pid == 0)
    _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SharedInt, AValueWrittenByAnotherProcessIsReadHere)
{
  Names names;
  SharedInt here(names.mapping, names.mutex);
  ASSERT_TRUE(here.ok()) << here.error();
  EXPECT_EQ(here.read(0), 0); // a new mapping starts at zero

  int rc = inChild([&] {
    SharedInt there(names.mapping, names.mutex);
    return there.ok() && there.write(1550, 1000) ? 0 : 1;
  });
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(here.read(1000), 1550);

  ASSERT_TRUE(here.write(-7, 1000));
  rc = inChild([&] {
    SharedInt there(names.mapping, names.mutex);
    auto v = there.read(1000);
    return v && *v == -7 ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
}

TEST(SharedInt, AHeldSemaphoreBoundsTheWait)
{
  Names names;
  SharedInt reader(names.mapping, names.mutex);
  ASSERT_TRUE(reader.ok()) << reader.error();
  ASSERT_TRUE(reader.write(300, 0));

  SharedInt holder(names.mapping, names.mutex);
  ASSERT_TRUE(holder.lock(0));
  EXPECT_FALSE(reader.read(0).has_value());
  EXPECT_FALSE(reader.read(1).has_value()); // gives up after its timeout
  EXPECT_FALSE(reader.write(4000, 0));
  holder.unlock();
  // The old value also shows that the refused write of 4000 changed nothing.
  EXPECT_EQ(reader.read(0), 300);
}

TEST(SharedInt, AFailedMappingReadsAsNothing)
{
  Names names;
  SharedInt broken("bad/name", names.mutex);
  EXPECT_FALSE(broken.ok());
  EXPECT_FALSE(broken.error().empty());
  EXPECT_FALSE(broken.read(0).has_value());
  // get() turns a failure into 0; only read() tells it from a stored zero.
  EXPECT_EQ(broken.get(), 0);
  EXPECT_FALSE(broken.write(1, 0));
}

TEST(SharedInt, AMappingOthersCouldOpenIsRefused)
{
  Names names;
  std::string systemName = SharedInt::systemName(names.mapping);
  int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Done separately because the umask could strip these bits from the mode given to shm_open.
  fchmod(fd, 0666); // as if someone had made it for everybody
  close(fd);
  SharedInt shared(names.mapping, names.mutex);
  EXPECT_FALSE(shared.ok());
  EXPECT_EQ(shared.read(0), std::nullopt);
}
