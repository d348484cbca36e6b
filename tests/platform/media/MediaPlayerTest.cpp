/*
 * Plays small generated files through the media player and checks state, sound and picture. Each
 * test builds a bench, whose desk supplies a clock moved by hand and whose recording driver keeps
 * the samples, so a second of play takes no second of waiting and can be counted in frames.
 * Changes of item and errors are gathered through the player's events. Most changes of time go
 * through the desk, since sound and picture follow its clock.
 */
#include "platform/media/MediaPlayer.h"
#include "Desk.h"
#include "MediaFiles.h"
#include "TempDir.h"
#include "platform/os/Audio.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using lumivox::media::MediaItemPtr;
using lumivox::media::PlayState;
using lumivox::media::TMediaPlayer;
using namespace lumivox::test;

// A TColor holds red in its lowest byte and blue in its third, the reverse of the 0xRRGGBB values
// given to the video makers: a film made with 0xFF0000 reads back as 0x0000FF.
int red(TColor C)
{
  return static_cast<int>(C & 0xFF);
}
int green(TColor C)
{
  return static_cast<int>((C >> 8) & 0xFF);
}
int blue(TColor C)
{
  return static_cast<int>((C >> 16) & 0xFF);
}

// A player on a desk whose sound goes to a recording driver on the desk's
// clock, the gain put back afterwards.
struct Bench {
  // Members are set up in the order of their declaration, so the desk's clock exists before the
  // recorder that takes it, and the recorder before it is made the driver. The player comes last,
  // when the driver is in place.
  Bench() : audio(desk.clock()), previous(lumivox::setAudioDriver(&audio))
  {
    player = desk.place<TMediaPlayer>(0, 0, 320, 240);
    player->OnCurrentItemChange = [this](TObject*, MediaItemPtr Item) {
      changes.push_back(Item ? Item->name() : u"(none)");
    };
    player->OnMediaError = [this](TObject*, const WideString& Text) { errors.push_back(Text); };
  }
  // The player goes first, while its driver is still there. The former driver is put back before
  // the recorder, a member, is destroyed, so no pointer to it stays behind.
  ~Bench()
  {
    player->Free();
    lumivox::setAudioGain(1, 1);
    lumivox::setAudioDriver(previous);
  }
  // Adds the file to the collection and to the end of the current playlist. It does not start play
  // by itself.
  MediaItemPtr append(const std::filesystem::path& File)
  {
    auto Item = player->mediaCollection().add(File);
    player->currentPlaylist().appendItem(Item);
    return Item;
  }
  // The peak of the left channel over the samples played, from frame From.
  int peak(std::size_t From = 0) const
  {
    // Samples are left and right in turn, so frame From starts at index From * 2 and steps of two
    // stay on the left channel. A From of 4410 skips the first tenth of a second.
    const auto All = audio.allSamples();
    int Peak = 0;
    for (std::size_t i = From * 2; i < All.size(); i += 2)
      Peak = std::max(Peak, std::abs(static_cast<int>(All[i])));
    return Peak;
  }
  std::size_t framesPlayed() const { return audio.allSamples().size() / 2; }

  TempDir dir;
  Desk desk;
  lumivox::RecordingAudio audio;
  lumivox::AudioDriver* previous;
  TMediaPlayer* player = nullptr;
  std::vector<WideString> changes;
  std::vector<WideString> errors;
};

TEST(MediaPlayer, AnMp3PlaysIntoTheAudioStreamAtTheLevelInForce)
{
  struct Case {
    const char* what;
    // The middle case is 34952 / 65535, about 0.533, which should bring the peak of 16384 down to
    // about 8738.
    double gain;
  } Cases[] = {{"full", 1.0}, {"level 2", 0x8888 / 65535.0}, {"silent", 0.0}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    Bench B;
    // The gain is set after the bench is built and before play, and the bench's end sets it back
    // to 1 for the next case.
    lumivox::setAudioGain(C.gain, C.gain);
    B.append(makeMp3(B.dir / "tone.mp3", 1.0, {"Tone", "", "", ""}, 0.5));
    EXPECT_EQ(B.player->playState(), PlayState::Ready);
    B.player->play();
    B.desk.advance(600);
    EXPECT_EQ(B.player->playState(), PlayState::Playing);
    // The sound has played for the time that passed, at the level in force.
    EXPECT_NEAR(static_cast<double>(B.framesPlayed()), 0.6 * 44100, 0.05 * 44100);
    // Lossy coding shifts the peak a little. The extra 1 in the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(B.peak(4410), 16384 * C.gain, 16384 * 0.06 + 1);
    B.desk.advance(1000);
    EXPECT_EQ(B.player->playState(), PlayState::Stopped); // the last item ended
    // After 1600 ms the count is still one second's worth: nothing is played past the end of the
    // file.
    EXPECT_NEAR(static_cast<double>(B.framesPlayed()), 44100, 0.06 * 44100);
    EXPECT_TRUE(B.errors.empty());
  }
}

TEST(MediaPlayer, PauseHoldsTheSoundAndPlayGoesOnWhereItWas)
{
  Bench B;
  B.player->setCurrentItem(B.append(makeMp3(B.dir / "tone.mp3", 1.0))); // AutoStart
  EXPECT_EQ(B.player->playState(), PlayState::Playing);
  B.desk.advance(300);
  B.player->pause();
  const std::size_t AtPause = B.framesPlayed();
  // The pause is longer than the whole file, so sound that went on would show in the count.
  B.desk.advance(2000);
  EXPECT_EQ(B.player->playState(), PlayState::Paused);
  EXPECT_EQ(B.framesPlayed(), AtPause);
  B.player->play();
  // About 700 ms are left after the first 300, so 1500 ms reach the end.
  B.desk.advance(1500);
  EXPECT_EQ(B.player->playState(), PlayState::Stopped);
  // Nothing lost and nothing twice: the whole second played.
  EXPECT_NEAR(static_cast<double>(B.framesPlayed()), 44100, 0.06 * 44100);
}

TEST(MediaPlayer, NextPreviousAndStopMoveThroughThePlaylistAndTellTheChangeLater)
{
  Bench B;
  for (const char* Name : {"one", "two", "three"})
    B.append(makeMp3(B.dir / (std::string(Name) + ".mp3"), 3.0, {Name, "", "", ""}));
  EXPECT_EQ(B.player->playState(), PlayState::Ready);
  EXPECT_TRUE(B.changes.empty()); // posted: the loop delivers it
  B.desk.round();
  EXPECT_EQ(B.changes, std::vector<WideString>{u"one"});
  // The first item has none before it.
  EXPECT_FALSE(B.player->isAvailable("Previous"));

  B.player->play();
  B.desk.advance(200);
  B.player->next();
  EXPECT_EQ(B.player->playState(), PlayState::Playing);
  EXPECT_EQ(B.player->currentMedia()->name(), u"two");
  B.player->next();
  EXPECT_FALSE(B.player->isAvailable("Next"));
  B.player->next(); // at the end: nothing
  // Goes back from three to two. The refused step at the end adds no change of its own, so the
  // list below has four names.
  B.player->previous();
  B.desk.round();
  // The steps made between two rounds are told one by one and in order, not merged into the last.
  EXPECT_EQ(B.changes, (std::vector<WideString>{u"one", u"two", u"three", u"two"}));
  B.player->stop();
  EXPECT_EQ(B.player->playState(), PlayState::Stopped);
  const std::size_t AtStop = B.framesPlayed();
  B.desk.advance(500);
  EXPECT_EQ(B.framesPlayed(), AtStop);
  // A stopped player plays the current item from its start.
  B.player->play();
  // The item two lasts 3000 ms, so 3500 ms end about half a second into three.
  B.desk.advance(3500);
  EXPECT_EQ(B.player->currentMedia()->name(), u"three"); // went on by itself
  EXPECT_EQ(B.player->playState(), PlayState::Playing);
}

TEST(MediaPlayer, AVideoFrameShowsInThePanelAndStopMakesItBlack)
{
  Bench B;
  B.player->SetURL(lumivox::fromUtf8(makeVideo(B.dir / "red.ogv", 30, 0xFF0000).string()));
  // Stopped at once, before any time passes, so the first check is of a stopped player's panel.
  B.player->stop();
  EXPECT_EQ(B.player->playState(), PlayState::Stopped);
  // The player covers 320 by 240 from the corner, so this point is its middle.
  EXPECT_EQ(B.desk.render().at(160, 120), clBlack);
  B.player->play();
  B.desk.advance(500);
  // Video coding does not keep colours exact, so the checks ask for mostly red, not for one value.
  const TColor Middle = B.desk.render().at(160, 120);
  EXPECT_GT(red(Middle), 200) << std::hex << Middle;
  EXPECT_LT(green(Middle), 60);
  EXPECT_LT(blue(Middle), 60);
  // The frame keeps its own width of 160, though the player is 320 wide.
  EXPECT_EQ(B.player->frame().width(), 160);
  B.player->pause();
  B.desk.advance(500);
  EXPECT_GT(red(B.desk.render().at(160, 120)), 200); // a paused picture stays
  B.player->stop();
  EXPECT_EQ(B.desk.render().at(160, 120), clBlack);
  EXPECT_TRUE(B.errors.empty());
}

// Sound and picture of one file: the picture keeps to the sound, and both
// run to the end.
TEST(MediaPlayer, AVideoWithSoundPlaysBothToTheEnd)
{
  Bench B;
  B.player->SetURL(
      lumivox::fromUtf8(makeVideoWithSound(B.dir / "green.ogv", 20, 0x00FF00).string()));
  // No call to play is needed: setting the URL starts the file.
  B.desk.advance(500);
  EXPECT_NEAR(static_cast<double>(B.framesPlayed()), 0.5 * 44100, 0.05 * 44100);
  EXPECT_NEAR(B.peak(4410), 16384, 16384 * 0.1);
  const TColor Middle = B.desk.render().at(160, 120);
  EXPECT_GT(green(Middle), 200) << std::hex << Middle;
  EXPECT_LT(red(Middle), 60);
  B.desk.advance(2000);
  EXPECT_EQ(B.player->playState(), PlayState::Stopped);
  // Two seconds of sound, 88200 frames, although 2500 ms have passed.
  EXPECT_NEAR(static_cast<double>(B.framesPlayed()), 2 * 44100, 0.1 * 44100);
  EXPECT_TRUE(B.errors.empty());
}

// What cannot be played stops the player and says so once; the player
// takes the next file as if nothing had happened.
TEST(MediaPlayer, FilesThatCannotBePlayedAreReportedAndThePlayerGoesOn)
{
  Bench B;
  const auto Good = makeMp3(B.dir / "good.mp3", 0.5);
  std::string Mp3 = B.dir.read("good.mp3");
  struct Case {
    const char* what;
    std::filesystem::path file;
  } Cases[] = {
      {"zero bytes", writeBytes(B.dir / "empty.mp3", "")},
      {"random bytes", writeBytes(B.dir / "noise.mp3", std::string(20000, '\xAB'))},
      {"a text file", writeBytes(B.dir / "notes.txt", "This is no film\n")},
      {"no decoder for it", makeUndecodableWave(B.dir / "wma.wav")},
      {"a file that is gone", B.dir / "gone.mp3"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    // Cleared for each case, so that the count of one below belongs to this file alone.
    B.errors.clear();
    B.player->SetURL(lumivox::fromUtf8(C.file.string()));
    B.desk.advance(200);
    EXPECT_EQ(B.player->playState(), PlayState::Stopped);
    ASSERT_EQ(B.errors.size(), 1u);
    // Searching backwards from position 0 can match only there, so this tests the beginning: the
    // text for the last case must start with "gone.mp3: ".
    EXPECT_EQ(B.errors[0].rfind(lumivox::fromUtf8(C.file.filename().string()) + u": ", 0), 0u)
        << lumivox::toUtf8(B.errors[0]);
  }
  B.errors.clear();
  // The same player, straight after five failures.
  B.player->SetURL(lumivox::fromUtf8(Good.string()));
  B.desk.advance(200);
  EXPECT_EQ(B.player->playState(), PlayState::Playing);
  EXPECT_TRUE(B.errors.empty());
}

TEST(MediaPlayer, WithoutASoundDeviceAFilmPlaysItsPictureAndSongsAreReported)
{
  {
    Bench B;
    // Makes the recorder refuse to open, and so must come before the file is set.
    B.audio.opens = false;
    B.player->SetURL(
        lumivox::fromUtf8(makeVideoWithSound(B.dir / "green.ogv", 10, 0x00FF00).string()));
    B.desk.advance(300);
    EXPECT_EQ(B.player->playState(), PlayState::Playing);
    EXPECT_GT(green(B.desk.render().at(160, 120)), 200);
    // 1800 ms in all: with no sound to keep to, the picture must still reach its end.
    B.desk.advance(1500);
    EXPECT_EQ(B.player->playState(), PlayState::Stopped);
    EXPECT_TRUE(B.errors.empty());
  }

  Bench B;
  B.audio.opens = false;
  B.append(makeMp3(B.dir / "tone.mp3", 0.5));
  B.player->play();
  B.desk.advance(100);
  EXPECT_EQ(B.player->playState(), PlayState::Stopped);
  // A song has nothing to show without sound, so here the missing device is an error, unlike for
  // the film above.
  ASSERT_EQ(B.errors.size(), 1u);
  EXPECT_NE(B.errors[0].find(u"no sound device"), WideString::npos);
}

} // namespace
