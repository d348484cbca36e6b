/*
 * Checks sound output from single streams and block queues up to the Windows-style calls
 * PlaySoundA, MessageBeep and waveOutSetVolume, as well as the reading of wave files. The playing
 * tests run on AudioBench, whose clock starts at 1000 ms and whose recorder keeps the samples of
 * each opened stream in order. Time moves when a test advances the clock or a waiting call does,
 * so waits can be checked to the millisecond. The wave file tests need no device, and one test
 * opens the SDL driver instead of the recorder.
 */
#include "AudioBench.h"

#include "platform/os/Audio.h"
#include "platform/os/Mmsystem.h"
#include "platform/os/Sound.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using lumivox::test::AudioBench;
using lumivox::test::tone;

TEST(AudioStream, PlaysOnTheClockAndDrainsWhenEverythingHasBeenPlayed)
{
  AudioBench bench;
  std::string error;
  auto stream = lumivox::audioDriver().open({8000, 1}, error);
  ASSERT_TRUE(stream);
  const lumivox::WaveData wave = tone(8000, 1, 800); // 100 ms
  stream->write(wave.samples.data(), wave.frames());
  bench.clock.advance(50);
  // 50 ms at 8000 frames a second is 400 frames, half of the 800 written.
  EXPECT_EQ(stream->pendingFrames(), 400u);
  EXPECT_TRUE(stream->drain(1000));
  EXPECT_EQ(stream->pendingFrames(), 0u);
  // Start time plus the 100 ms of sound, with 20 ms for the drain to overshoot in its waiting
  // steps.
  EXPECT_LE(bench.clock.nowMs(), 1000 + 100 + 20);
  EXPECT_EQ(bench.audio.played.at(0).samples, wave.samples);
}

TEST(AudioStream, ADeviceThatStopsPlayingHoldsADrainNoLongerThanTheSoundPlusTheMargin)
{
  AudioBench bench;
  bench.audio.stuck = true;
  std::string error;
  auto stream = lumivox::audioDriver().open({8000, 1}, error);
  const lumivox::WaveData wave = tone(8000, 1, 8000); // one second
  stream->write(wave.samples.data(), wave.frames());
  // The limit is the sound still pending plus the margin: 1000 ms and 500 ms, so the drain gives
  // up at about 2500 on the clock.
  EXPECT_FALSE(stream->drain(500));
  EXPECT_GE(bench.clock.nowMs(), 1000 + 1500);
  EXPECT_LE(bench.clock.nowMs(), 1000 + 1500 + 2);
  EXPECT_EQ(stream->pendingFrames(), 0u) << "what was left is dropped";
}

TEST(AudioBlockQueue, AWriterAheadOfTheDeviceWaitsForAFreeSlot)
{
  AudioBench bench;
  std::string error;
  auto stream = lumivox::audioDriver().open({8000, 1}, error);
  // Four slots, waiting in steps of 26 ms, with a margin of 1000 ms before a write gives up.
  lumivox::AudioBlockQueue blocks(*stream, 4, 26, 1000);
  const lumivox::WaveData block = tone(8000, 1, 160); // 20 ms each
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(blocks.play(block.samples.data(), block.frames()));
  EXPECT_EQ(blocks.scheduled(), 4);
  EXPECT_EQ(bench.clock.nowMs(), 1000) << "four blocks fit without a wait";
  ASSERT_TRUE(blocks.play(block.samples.data(), block.frames()));
  // The four blocks hold 80 ms. After 26 ms the first has played out and part of the second, so
  // three still count as scheduled and the new one makes four again.
  EXPECT_EQ(bench.clock.nowMs(), 1026) << "one step of 26 ms frees a slot";
  EXPECT_EQ(blocks.scheduled(), 4);
  EXPECT_TRUE(blocks.close());
  // Closing plays out what is queued, so all five blocks reach the recorder.
  EXPECT_EQ(bench.audio.played.at(0).samples.size(), 5u * 160u);
}

TEST(AudioBlockQueue, GivesUpWhenTheDeviceFreesNoSlotInTime)
{
  AudioBench bench;
  bench.audio.stuck = true;
  std::string error;
  auto stream = lumivox::audioDriver().open({8000, 1}, error);
  lumivox::AudioBlockQueue blocks(*stream, 2, 26, 300);
  const lumivox::WaveData block = tone(8000, 1, 800); // 100 ms each
  ASSERT_TRUE(blocks.play(block.samples.data(), block.frames()));
  ASSERT_TRUE(blocks.play(block.samples.data(), block.frames()));
  // Both slots stay taken because the device plays nothing. The writer waits for the 200 ms queued
  // plus the margin of 300 ms, then reports failure.
  EXPECT_FALSE(blocks.play(block.samples.data(), block.frames()));
  EXPECT_LE(bench.clock.nowMs(), 1000 + 200 + 300 + 2);
  EXPECT_FALSE(blocks.close());
  // Closing may wait as long as the failed write did, hence twice 500 ms and twice the 2 ms of
  // slack.
  EXPECT_LE(bench.clock.nowMs(), 1000 + 2 * (200 + 300) + 4);
}

// The low 16 bits set the left channel and the high 16 bits the right one, each as a share of
// 0xFFFF. 0x8888 is 34952, which gives a gain of about 0.533 on both sides.
TEST(waveOutSetVolume, ScalesEveryChannelByItsWord)
{
  struct Case {
    const char* what;
    std::uint32_t volume;
    double left;
    double right;
  } cases[] = {
      {"full", 0xFFFFFFFF, 1.0, 1.0},
      {"level 2", 0x88888888, 0x8888 / 65535.0, 0x8888 / 65535.0},
      {"left only", 0x0000FFFF, 1.0, 0.0},
      {"silent", 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioBench bench;
    ASSERT_EQ(waveOutSetVolume(WAVE_MAPPER, c.volume), MMSYSERR_NOERROR);
    // Starts at a value none of the cases uses, so that a call which wrote nothing would be
    // noticed, in the silent case too.
    std::uint32_t read = 1;
    ASSERT_EQ(waveOutGetVolume(WAVE_MAPPER, &read), MMSYSERR_NOERROR);
    EXPECT_EQ(read, c.volume);
    const lumivox::WaveData wave = tone(8000, 2, 400);
    ASSERT_TRUE(lumivox::playSystemSound(wave, lumivox::SoundMode::Sync));
    const auto& played = bench.audio.played.at(0).samples;
    ASSERT_EQ(played.size(), wave.samples.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
      // Samples are interleaved: even indexes are left, odd ones right.
      const double gain = i % 2 == 0 ? c.left : c.right;
      // Rounding to a whole sample is off by at most 0.5; the rest allows for floating-point
      // error.
      ASSERT_NEAR(played[i], wave.samples[i] * gain, 0.51) << "sample " << i;
    }
  }
  EXPECT_EQ(waveOutGetVolume(WAVE_MAPPER, nullptr), MMSYSERR_INVALPARAM);
}

TEST(PlaySoundA, PlaysAWaveFileSynchronouslyAsynchronouslyOrInALoop)
{
  AudioBench bench;
  // Connects PlaySoundA to the system sound code. The bench saved the earlier player when it was
  // built, so it must exist before this call.
  lumivox::installSystemSoundPlayer();
  lumivox::test::TempDir dir;
  const lumivox::WaveData call = tone(8000, 1, 1600); // 200 ms
  const auto file = dir.write("call.wav", lumivox::waveFileBytes(call));

  // Synchronous: returns when the sound has been played.
  EXPECT_TRUE(PlaySoundA(file.c_str(), nullptr, SND_SYNC));
  EXPECT_GE(bench.clock.nowMs(), 1200);
  EXPECT_EQ(bench.audio.played.at(0).samples, call.samples);

  // Asynchronous: returns at once; a later sound stops it.
  const std::int64_t start = bench.clock.nowMs();
  EXPECT_TRUE(PlaySoundA(file.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
  EXPECT_EQ(bench.clock.nowMs(), start);
  bench.clock.advance(50);
  EXPECT_TRUE(lumivox::systemSoundPlaying());
  EXPECT_TRUE(sndPlaySoundA(file.c_str(), SND_ASYNC | SND_LOOP));
  EXPECT_TRUE(bench.audio.played.at(1).closed);
  // At 8000 samples a second, 50 ms is 400 of the 1600 samples; the rest of the first sound is
  // never played.
  EXPECT_EQ(bench.audio.played.at(1).samples.size(), 400u) << "stopped after 50 ms";

  // Looping: plays over and over until stopped by a call without a sound.
  bench.clock.advance(500);
  EXPECT_TRUE(lumivox::systemSoundPlaying());
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, SND_ASYNC));
  EXPECT_FALSE(lumivox::systemSoundPlaying());
  const auto& looped = bench.audio.played.at(2).samples;
  // 500 ms is 4000 samples: two full rounds of 1600 and half of a third. The second round is
  // expected to start right at sample 1600, without a gap.
  ASSERT_EQ(looped.size(), 4000u);
  EXPECT_TRUE(std::equal(call.samples.begin(), call.samples.end(), looped.begin()));
  EXPECT_TRUE(std::equal(call.samples.begin(), call.samples.end(), looped.begin() + 1600));

  EXPECT_FALSE(PlaySoundA((dir / "missing.wav").c_str(), nullptr, SND_SYNC));
  // The marks of a wave file are there but no usable chunks follow, so the loader has to refuse it
  // and the call has to pass that on.
  EXPECT_FALSE(PlaySoundA(dir.write("bad.wav", "RIFF....WAVEjunk").c_str(), nullptr, SND_SYNC));
}

TEST(PlaySoundA, ASynchronousSoundOnADeviceThatStopsPlayingReturnsInBoundedTime)
{
  AudioBench bench;
  bench.audio.stuck = true;
  lumivox::installSystemSoundPlayer();
  lumivox::test::TempDir dir;
  const auto file = dir.write("call.wav", lumivox::waveFileBytes(tone(8000, 1, 8000)));
  EXPECT_FALSE(PlaySoundA(file.c_str(), nullptr, SND_SYNC));
  // Start time, one second of sound and a margin of one second, with 2 ms of slack. The call also
  // returns false, since the sound was not played out.
  EXPECT_LE(bench.clock.nowMs(), 1000 + 1000 + 1000 + 2);
}

TEST(MessageBeep, BeepsWithoutWaiting)
{
  AudioBench bench;
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_EQ(bench.clock.nowMs(), 1000);
  // The recorder holds only what has been played, so the beep needs time on the clock before it is
  // stopped and looked at.
  bench.clock.advance(1000);
  lumivox::stopSystemSound();
  ASSERT_EQ(bench.audio.played.size(), 1u);
  const auto& beep = bench.audio.played[0].samples;
  ASSERT_FALSE(beep.empty());
  EXPECT_GT(*std::max_element(beep.begin(), beep.end()), 4000);
}

TEST(loadWave, ReadsWaveFilesOfOtherSampleFormatsAsSixteenBits)
{
  lumivox::test::TempDir dir;
  // 8-bit unsigned stereo, 4 frames.
  std::string bytes = "RIFF";
  // Appends the lowest n bytes of v, least significant first, as the numbers in a wave file are
  // stored.
  const auto le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The size counts what follows this field: 36 bytes of marks, format and chunk headers, then the
  // 8 data bytes.
  le(36 + 8, 4);
  bytes += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(2, 2);
  le(11025, 4);
  le(11025 * 2, 4);
  le(2, 2);
  le(8, 2);
  bytes += "data";
  le(8, 4);
  // The length is given because the data contains a zero byte, which would end a plain C string.
  // In unsigned 8-bit sound 0x80 is silence, so the first sample becomes 0, while 0xFF and 0x00
  // land near the two ends of the 16-bit range.
  bytes += std::string("\x80\xFF\x00\x80\x80\x80\xC0\x40", 8);
  std::string error;
  const auto wave = lumivox::loadWave(dir.write("eight.wav", bytes), error);
  ASSERT_TRUE(wave) << error;
  EXPECT_EQ(wave->format.rate, 11025);
  EXPECT_EQ(wave->format.channels, 2);
  ASSERT_EQ(wave->samples.size(), 8u);
  EXPECT_EQ(wave->samples[0], 0);
  EXPECT_GT(wave->samples[1], 32000);
  EXPECT_LT(wave->samples[2], -32000);
  EXPECT_FALSE(lumivox::loadWave(dir.write("text.wav", "hello"), error));
  EXPECT_FALSE(error.empty());
}

// A damaged length once had the reader ask for 4 GB before reading a byte.
TEST(loadWave, AChunkLongerThanTheFileIsCutToWhatTheFileHolds)
{
  lumivox::test::TempDir dir;
  std::string bytes = "RIFF";
  const auto le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  le(0xFFFFFFF0u, 4);
  bytes += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(1, 2);
  le(8000, 4);
  le(16000, 4);
  le(2, 2);
  le(16, 2);
  bytes += "data";
  // Claims almost 4 GB although only 12 bytes follow. The size at the start of the file is far too
  // large as well, so the end of the file is the only usable limit, and it leaves six 16-bit
  // samples.
  le(0xFFFF0080u, 4);
  for (int i = 0; i < 6; ++i)
    le(0x1000, 2);
  std::string error;
  const auto wave = lumivox::loadWave(dir.write("cut.wav", bytes), error);
  ASSERT_TRUE(wave) << error;
  EXPECT_EQ(wave->samples.size(), 6u);
}

// The programs' driver, on SDL's dummy output here: it has a device and opens.
TEST(audioDriver, TheSdlDriverOpensAnOutput)
{
  // No AudioBench here, so the driver in place is the one being tested. On other outputs the
  // result would depend on the machine's sound hardware.
  if (const char* driver = std::getenv("SDL_AUDIODRIVER");
      !driver || std::string(driver) != "dummy")
    GTEST_SKIP() << "runs on SDL's dummy output only";
  ASSERT_TRUE(lumivox::audioDriver().hasDevice());
  std::string error;
  auto stream = lumivox::audioDriver().open({22050, 2}, error);
  ASSERT_TRUE(stream) << error;
  EXPECT_EQ(stream->format().channels, 2);
  const lumivox::WaveData wave = tone(22050, 2, 100);
  stream->write(wave.samples.data(), wave.frames());
  // This device does not run on the manual clock and may already have played some frames, so only
  // an upper bound holds.
  EXPECT_LE(stream->pendingFrames(), 100u);
}

TEST(waveOutSetVolume, AChangeTakesEffectOnTheSoundPlaying)
{
  AudioBench bench;
  const lumivox::WaveData wave = tone(8000, 1, 1600); // 200 ms
  ASSERT_TRUE(lumivox::playSystemSound(wave, lumivox::SoundMode::Async));
  bench.clock.advance(100);
  EXPECT_TRUE(lumivox::systemSoundPlaying()); // the recorder plays up to now
  waveOutSetVolume(WAVE_MAPPER, 0);
  bench.clock.advance(100);
  lumivox::stopSystemSound();
  const auto& played = bench.audio.played.at(0).samples;
  // Two times 100 ms is the whole sound of 1600 samples. Volume 0 does not shorten or stop it: the
  // second 800 are still played, as zeros.
  ASSERT_EQ(played.size(), 1600u);
  EXPECT_TRUE(std::equal(wave.samples.begin(), wave.samples.begin() + 800, played.begin()));
  EXPECT_TRUE(
      std::all_of(played.begin() + 800, played.end(), [](std::int16_t s) { return s == 0; }));
}
