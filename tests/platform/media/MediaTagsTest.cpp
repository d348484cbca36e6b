/*
 * Checks that tags and lengths are read from good MP3 files and that damaged ones give empty
 * fields instead of an exception. One helper builds ID3 tags by hand, so a frame can be huge or
 * the tag's stated size can exceed the file.
 */
#include "platform/media/MediaTags.h"
#include "MediaFiles.h"
#include "TempDir.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumivox::fromUtf8;
using lumivox::media::durationText;
using lumivox::media::readTags;
using namespace lumivox::test;

// An ID3v2.3 tag of one title frame and one private frame of Size bytes,
// followed by the frames of an MP3.
std::string tagWithHugeFrame(const std::string& Mp3, std::size_t Size, bool LieAboutSize)
{
  // An ID3v2 tag size has seven bits to a byte, the top bit zero: 300 becomes 00 00 02 2C.
  auto syncsafe = [](std::size_t v) {
    std::string s(4, '\0');
    for (int i = 3; i >= 0; --i, v >>= 7)
      s[static_cast<std::size_t>(i)] = static_cast<char>(v & 0x7F);
    return s;
  };
  // Frame sizes in version 2.3 use all eight bits: 300 becomes 00 00 01 2C.
  auto be32 = [](std::size_t v) {
    std::string s(4, '\0');
    for (int i = 3; i >= 0; --i, v >>= 8)
      s[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
    return s;
  };
  // The leading zero byte marks the text as ISO-8859-1. The length is given because the literal
  // would otherwise end at that byte.
  const std::string Title = std::string("\0Big one", 8);
  std::string Frames = "TIT2" + be32(Title.size()) + std::string(2, '\0') + Title;
  Frames += "PRIV" + be32(Size) + std::string(2, '\0') + std::string(Size, 'x');
  // 0x0FFFFFFF fills all 28 bits of the size field, far more than the bytes that follow.
  const std::size_t Declared = LieAboutSize ? 0x0FFFFFFF : Frames.size();
  return "ID3" + std::string("\x03\x00\x00", 3) + syncsafe(Declared) + Frames + Mp3;
}

TEST(MediaTags, TheScanReadsTitleArtistAlbumGenreAndLength)
{
  TempDir Dir;
  makeMp3(Dir / "song.mp3", 2.0, {"Blåbær vals", "Anna Ørsted", "Sommer", "Folk"});
  const auto Tags = readTags(Dir / "song.mp3");
  EXPECT_EQ(Tags.title, fromUtf8("Blåbær vals"));
  EXPECT_EQ(Tags.artist, fromUtf8("Anna Ørsted"));
  EXPECT_EQ(Tags.album, u"Sommer");
  EXPECT_EQ(Tags.genre, u"Folk");
  EXPECT_EQ(Tags.seconds, 2);
  EXPECT_EQ(durationText(Tags.seconds), u"00:02");
  // 3723 is 3600 + 2 * 60 + 3. Hours appear only when there are some, and a length of zero gives
  // no text.
  EXPECT_EQ(durationText(3723), u"1:02:03");
  EXPECT_EQ(durationText(0), u"");
}

// Bad files have no tags; none stops the reading.
TEST(MediaTags, BadFilesGiveEmptyTagsAndNeverStopTheReading)
{
  TempDir Dir;
  makeMp3(Dir / "good.mp3", 1.0);
  std::string Mp3 = Dir.read("good.mp3");
  struct Case {
    const char* what;
    std::string bytes;
    const char16_t* title;
  } Cases[] = {
      {"zero bytes", "", u""},
      {"random bytes", std::string(5000, '\xAB'), u""},
      {"an MP3 cut in its middle", Mp3.substr(0, Mp3.size() / 3), u""},
      {"a text file", "This is no song\n", u""},
      {"a 20 MB tag frame", tagWithHugeFrame(Mp3, 20u << 20, false), u"Big one"},
      {"a tag that claims 256 MB", tagWithHugeFrame(Mp3.substr(0, 2000), 1000, true), nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    // Each case overwrites the same file, so a result kept from the case before would show here.
    const auto File = writeBytes(Dir / "bad.mp3", C.bytes);
    lumivox::media::MediaTags Tags;
    ASSERT_NO_THROW(Tags = readTags(File));
    if (C.title) {
      EXPECT_EQ(Tags.title, C.title);
    }
    EXPECT_TRUE(Tags.artist.empty());
  }
  // A missing file counts as one without tags.
  EXPECT_TRUE(readTags(Dir / "missing.mp3").title.empty());
}

} // namespace
