/*
 * Checks the parsing behind the recorded voices: the word index, the folder name worked out from a
 * recording number, and the mount table that tells where CDs and network volumes are. The inputs
 * are strings held in memory, so no files or real mounts are needed. The index tests fix a rule
 * that callers rely on: a load either replaces the table or leaves it untouched.
 */
#include "speech/WordIndex.h"
#include "speech/VoiceFolder.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(LoadWordIndex, StoresEachWordUnderItsNumberUntilTheEndMark)
{
  Tminidict Table;
  // "efter 20" stands behind the end mark and is ignored, so the size is 19, the highest number 18
  // plus one. Numbers without a word keep an empty entry.
  std::istringstream In("hej 17 med 18 # efter 20");
  ASSERT_TRUE(LoadWordIndex(Table, In));
  ASSERT_EQ(Table.size(), 19u);
  EXPECT_EQ(Table[17], "hej");
  EXPECT_EQ(Table[18], "med");
  for (int i = 0; i < 17; ++i)
    EXPECT_TRUE(Table[i].empty()) << i;
}

TEST(LoadWordIndex, ALaterPairWithTheSameNumberReplacesTheWord)
{
  Tminidict Table;
  std::istringstream In("hej 5\nhallo 5\n");
  ASSERT_TRUE(LoadWordIndex(Table, In));
  EXPECT_EQ(Table[5], "hallo");
}

TEST(LoadWordIndex, ADamagedFileFailsAndLeavesTheTableAsItWas)
{
  struct Case {
    const char* what;
    const char* text;
  } Cases[] = {
      {"a word at the end without its number", "hej 4 med"},
      {"a number of 0", "hej 0 #"},
      {"a negative number", "hej -3 #"},
      {"no number at all", "hej abc #"},
      {"digits followed by letters", "hej 12x #"},
      {"a number beyond the range of long", "hej 99999999999999999999999 #"},
      {"a number beyond the highest recording", "hej 1000001 #"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Tminidict Table;
    // The table starts with content of its own, so a failed load that cleared, resized or partly
    // filled it would show. In the first case "hej 4" is valid and still must not get in.
    Table.resize(3);
    Table[2] = "gammel";
    std::istringstream In(C.text);
    AnsiString Error;
    EXPECT_FALSE(LoadWordIndex(Table, In, &Error));
    EXPECT_FALSE(Error.empty());
    ASSERT_EQ(Table.size(), 3u);
    EXPECT_EQ(Table[2], "gammel");
  }
}

TEST(LoadWordIndex, TheHighestRecordingNumberIsAccepted)
{
  Tminidict Table;
  std::istringstream In("sidste 1000000 #");
  ASSERT_TRUE(LoadWordIndex(Table, In));
  EXPECT_EQ(Table.back(), "sidste");
}

TEST(RecordingFolderName, BlocksOfFiveHundredStartOneBelowTheirFirstBound)
{
  // The folder name counts from one, the numbers from zero: ord501-1000 holds 500 to 999, and 1000
  // opens the next block.
  struct Case {
    long number;
    const char* folder;
  } Cases[] = {{1, "ord1-500"},      {499, "ord1-500"},      {500, "ord501-1000"},
               {999, "ord501-1000"}, {1000, "ord1001-1500"}, {0, "ord1-500"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.number);
    EXPECT_EQ(RecordingFolderName(C.number), C.folder);
  }
}

TEST(parseMountTable, TellsCdsAndNetworkVolumesFromTheRest)
{
  // The file system type decides the kind, not the device: udf on /dev/sdb1 counts as a CD. "\040"
  // is the octal escape for a space in a folder name. The line without fields is dropped, so eight
  // lines give seven volumes.
  const auto Volumes = lumivox::parseMountTable("/dev/sda1 / ext4 rw 0 0\n"
                                                "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                                "/dev/sdb1 /media/usb\\040stick udf ro 0 0\n"
                                                "server:/export /mnt/voices nfs4 rw 0 0\n"
                                                "//nas/share /mnt/nas cifs rw 0 0\n"
                                                "user@host: /mnt/ssh fuse.sshfs rw 0 0\n"
                                                "tmpfs /tmp tmpfs rw 0 0\n"
                                                "broken-line\n");
  ASSERT_EQ(Volumes.size(), 7u);
  struct Case {
    const char* dir;
    lumivox::VolumeKind kind;
  } Expected[] = {{"/", lumivox::VolumeKind::Other},
                  {"/media/cdrom", lumivox::VolumeKind::Cd},
                  {"/media/usb stick", lumivox::VolumeKind::Cd},
                  {"/mnt/voices", lumivox::VolumeKind::Network},
                  {"/mnt/nas", lumivox::VolumeKind::Network},
                  {"/mnt/ssh", lumivox::VolumeKind::Network},
                  {"/tmp", lumivox::VolumeKind::Other}};
  for (std::size_t i = 0; i < Volumes.size(); ++i) {
    SCOPED_TRACE(Expected[i].dir);
    EXPECT_EQ(Volumes[i].dir, Expected[i].dir);
    EXPECT_EQ(Volumes[i].kind, Expected[i].kind);
  }
}
