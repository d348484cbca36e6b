/*
 * Checks the level shared between processes: that it crosses over, that its files belong to one
 * user, and that a held mutex or a failed mapping gives zero instead of a hang. The level outlives
 * a test, so those that rely on a value store it first.
 */
#include "brainfinger/BrainFinger.h"
#include "brainfinger/SharedMemory.h"

#include "WriterProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

using lumivox::SharedInt;
using lumivox::test::writeLevelFromAnotherProcess;

TEST(BrainFinger, TheLevelAnotherProcessWritesIsReadHere)
{
  for (int Level : {1234, 0, -5, 4000}) {
    SCOPED_TRACE(Level);
    writeLevelFromAnotherProcess(Level);
    EXPECT_EQ(GetValue(), Level);
  }
}

TEST(BrainFinger, TheMappingAndTheMutexAreTheUsersAlone)
{
  SetValue(0);
  // The semaphore's file has its own prefix, so the leading slash of the system name is cut off.
  for (const std::string& File : {"/dev/shm" + SharedInt::systemName("MyShMemory"),
                                  "/dev/shm/sem." + SharedInt::systemName("MyMutex").substr(1)}) {
    SCOPED_TRACE(File);
    struct stat St {};
    ASSERT_EQ(::stat(File.c_str(), &St), 0);
    EXPECT_EQ(St.st_uid, ::getuid());
    EXPECT_EQ(St.st_mode & 077, 0u);
  }
}

TEST(BrainFinger, AHeldMutexBoundsTheWaitAndReadsAsNoSignal)
{
  // A stored value other than zero shows that the zero read below comes from the failed wait.
  SetValue(2500);
  SharedMemory Holder;
  ASSERT_TRUE(Holder.Mapped()) << Holder.Error();
  ASSERT_TRUE(Holder.Lock());
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_EQ(GetValue(), 0);
  SetValue(4000); // not stored: the mutex stays held
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2))
      << "the wait is bounded";
  EXPECT_EQ(Holder.Get(), 2500);
  Holder.Unlock();
  EXPECT_EQ(GetValue(), 2500);
}

TEST(BrainFinger, AMappingThatFailedReadsAsNoSignal)
{
  SharedMemory Broken("no/such", "MyMutex");
  EXPECT_FALSE(Broken.Mapped());
  EXPECT_FALSE(Broken.Error().empty());
  EXPECT_FALSE(Broken.Lock());
  EXPECT_EQ(Broken.Get(), 0);
  EXPECT_EQ(Broken.Read(), 0);
  EXPECT_FALSE(Broken.Write(4000));
}
