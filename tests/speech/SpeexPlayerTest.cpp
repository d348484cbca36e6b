/*
 * Tests the Speex decoder and player with the help of the system's speexenc and speexdec, which
 * must be on the PATH. A generated wave is encoded into a temporary folder, and remux can then
 * alter single packets while the Ogg pages around them stay valid. The bytes are decoded into
 * memory through callbacks, or the file is played on the AudioBench device, whose clock the tests
 * read and advance. Helpers record a problem as a test failure but still return a value, so the
 * test goes on with it.
 */
#include "speech/SpeexPlayer.h"

#include "AudioBench.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Sound.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <speex/speex_header.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; run() hands it on so that the child gets the
// environment of the test.
extern char** environ;

using lumivox::test::AudioBench;
using lumivox::test::TempDir;
using lumivox::test::tone;
namespace fs = std::filesystem;

namespace {

// Runs a program of the system with its output discarded; true on exit 0.
bool run(std::vector<std::string> args)
{
  // The pointers lead into the strings of args, a copy owned by this call that must stay unchanged
  // until the child has been started.
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  // The argument list has no count, so the null pointer marks its end.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are replaced in the child only; the output of the test itself is not
  // touched.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Searches the PATH for the program. The return value is itself the error number, so errno is
  // not consulted.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return false;
  int status = 0;
  // Also reaps the child, which would otherwise stay behind as a zombie until the test program
  // ends.
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status, so the first test makes that count as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A speech-like test signal: two tones that glide, so that every frame differs.
lumivox::WaveData speechLike(int rate, int channels, int frames, double amplitude = 9000)
{
  lumivox::WaveData wave;
  wave.format = {rate, channels};
  double phase1 = 0;
  double phase2 = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    // The phase is summed step by step instead of being computed from i, so the changing pitch
    // causes no jumps. With t running from 0 towards 1, this tone rises from 200 to 800 Hz and the
    // other falls from 1100 to 600 Hz.
    phase1 += 2 * 3.14159265358979 * (200 + 600 * t) / rate;
    phase2 += 2 * 3.14159265358979 * (1100 - 500 * t) / rate;
    // The weights add up to 1, so a sample never exceeds the amplitude; 9000 leaves ample room in
    // 16 bits.
    const double v = (std::sin(phase1) * 0.7 + std::sin(phase2) * 0.3) * amplitude;
    // Samples are interleaved. The second channel is the first one inverted at half strength, so
    // swapped or merged channels would show in a comparison.
    for (int c = 0; c < channels; ++c)
      wave.samples.push_back(static_cast<std::int16_t>(std::lround(c == 0 ? v : -v / 2)));
  }
  return wave;
}

// Encodes the wave with the system's Speex encoder.
fs::path encode(const TempDir& dir, const std::string& name, const lumivox::WaveData& wave,
                std::vector<std::string> options = {})
{
  const fs::path in = dir.write(name + ".in.wav", lumivox::waveFileBytes(wave));
  const fs::path out = dir / (name + ".spx");
  std::vector<std::string> args{"speexenc"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(in.string());
  args.push_back(out.string());
  // EXPECT, because ASSERT works only in functions that return void. After a failure the returned
  // path may name no file.
  EXPECT_TRUE(run(args)) << "speexenc " << name;
  return out;
}

// What the system's Speex decoder makes of the file.
lumivox::WaveData reference(const TempDir& dir, const fs::path& spx)
{
  // sound.spx gives sound.ref.wav, which stays apart from the encoder's input sound.in.wav.
  const fs::path out = dir / (spx.stem().string() + ".ref.wav");
  EXPECT_TRUE(run({"speexdec", spx.string(), out.string()}));
  std::string error;
  auto wave = lumivox::loadWave(out, error);
  EXPECT_TRUE(wave) << error;
  // An empty wave stands in after a failed load, so the missing value is never dereferenced.
  return wave ? *wave : lumivox::WaveData{};
}

// What one run of the decoder delivered. opened stays false until the decoder asks for an output,
// which shows whether a header was refused before that point.
struct Decoded {
  lumivox::SpeexResult result;
  lumivox::WaveData wave;
  bool opened = false;
  std::string diagnostics;
};

Decoded decode(const std::string& bytes)
{
  Decoded d;
  lumivox::SpeexOutput output;
  // The callbacks hold d by reference, which works because the decoder is run before this function
  // returns.
  output.open = [&](lumivox::AudioFormat format) {
    d.opened = true;
    d.wave.format = format;
    return true;
  };
  // The length comes in frames, so the copy needs the channel count that open has stored: 160
  // stereo frames are 320 samples. That makes open a precondition of play.
  output.play = [&](const std::int16_t* samples, std::size_t frames) {
    d.wave.samples.insert(d.wave.samples.end(), samples,
                          samples + frames * static_cast<std::size_t>(d.wave.format.channels));
    return true;
  };
  d.result = lumivox::decodeSpeexBytes(bytes, output, d.diagnostics);
  return d;
}

std::string bytesOf(const fs::path& file)
{
  std::string bytes;
  EXPECT_TRUE(lumivox::readFile(file, bytes));
  return bytes;
}

// Rewrites an Ogg stream packet by packet: change may alter each packet (its
// number given) before it goes into the new pages.
std::string remux(const std::string& bytes,
                  const std::function<void(int number, std::string& packet)>& change)
{
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  // The buffer belongs to libogg. The bytes copied into it count only after ogg_sync_wrote has
  // been told their number.
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  ogg_stream_state in;
  ogg_stream_state out;
  bool started = false;
  std::string result;
  int number = 0;
  ogg_page page;
  // Ends when no further whole page can be taken, so trailing or broken data is dropped without a
  // report.
  while (ogg_sync_pageout(&sync, &page) == 1) {
    // A stream needs its serial number at setup, and that is known only once the first page has
    // been read. Both streams get the same one, so the rewritten file keeps it.
    if (!started) {
      ogg_stream_init(&in, ogg_page_serialno(&page));
      ogg_stream_init(&out, ogg_page_serialno(&page));
      started = true;
    }
    ogg_stream_pagein(&in, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&in, &packet) == 1) {
      std::string data(reinterpret_cast<const char*>(packet.packet),
                       static_cast<std::size_t>(packet.bytes));
      // Packets are numbered from 0 across page borders: 0 is the Speex header, 1 the comment, and
      // audio follows.
      change(number++, data);
      // Copying the packet keeps its granule position and its start and end marks; only the data
      // and length are replaced. Losing them would change where the decoder cuts the sound.
      ogg_packet copy = packet;
      copy.packet = reinterpret_cast<unsigned char*>(data.data());
      copy.bytes = static_cast<long>(data.size());
      // libogg copies the data here, so the local string may end with this round of the loop.
      ogg_stream_packetin(&out, &copy);
      ogg_page written;
      // Flushing after each packet gives it pages of its own with newly computed checksums. An
      // altered packet therefore arrives as valid Ogg data and tests the Speex layer rather than
      // the page check.
      while (ogg_stream_flush(&out, &written)) {
        result.append(reinterpret_cast<const char*>(written.header),
                      static_cast<std::size_t>(written.header_len));
        result.append(reinterpret_cast<const char*>(written.body),
                      static_cast<std::size_t>(written.body_len));
      }
    }
  }
  // Without a single page the streams were never set up and must not be cleared; the result is
  // then an empty string.
  if (started) {
    ogg_stream_clear(&in);
    ogg_stream_clear(&out);
  }
  ogg_sync_clear(&sync);
  return result;
}

// The header packet with one field changed.
std::function<void(int, std::string&)> headerField(std::function<void(SpeexHeader&)> set)
{
  // set is captured by value, because the returned function outlives this call.
  return [set](int number, std::string& packet) {
    // Later packets pass through unchanged, and so does a first packet too short to hold the
    // structure.
    if (number != 0 || packet.size() < sizeof(SpeexHeader))
      return;
    SpeexHeader header;
    // Copied out and back because the bytes of a string need not be aligned for the structure.
    std::memcpy(&header, packet.data(), sizeof header);
    set(header);
    std::memcpy(packet.data(), &header, sizeof header);
  };
}

// Sets LUMIVOX_PROGRAM_DIR for one test.
class ProgramDir {
public:
  explicit ProgramDir(const fs::path& dir)
  {
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv("LUMIVOX_PROGRAM_DIR"))
      m_old = old;
    setenv("LUMIVOX_PROGRAM_DIR", dir.c_str(), 1);
  }
  ~ProgramDir()
  {
    if (m_old)
      setenv("LUMIVOX_PROGRAM_DIR", m_old->c_str(), 1);
    else
      unsetenv("LUMIVOX_PROGRAM_DIR");
  }

private:
  // Empty means that the variable did not exist, so the destructor removes it rather than leaving
  // it set to an empty text.
  std::optional<std::string> m_old;
};

// Points XDG_CACHE_HOME at a folder for one test and restores it in the way ProgramDir does, so
// that cached sounds do not land in the cache of whoever runs the tests.
class CacheHome {
public:
  explicit CacheHome(const fs::path& dir)
  {
    if (const char* old = std::getenv("XDG_CACHE_HOME"))
      m_old = old;
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
  }
  ~CacheHome()
  {
    if (m_old)
      setenv("XDG_CACHE_HOME", m_old->c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }

private:
  std::optional<std::string> m_old;
};

} // namespace

TEST(decodeSpeexStream, DecodesWhatTheSystemDecoderDecodes)
{
  // Covers the three Speex modes, several frames in one packet, and stereo. The options go to
  // speexenc as they stand.
  struct Case {
    const char* what;
    int rate;
    int channels;
    std::vector<std::string> options;
  } cases[] = {
      {"narrowband", 8000, 1, {}},      {"wideband", 16000, 1, {}},
      {"ultra-wideband", 32000, 1, {}}, {"two frames per packet", 8000, 1, {"--nframes", "2"}},
      {"stereo", 16000, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Half a second of sound: 4000 frames at 8000 Hz, 16000 at 32000 Hz.
    const fs::path spx =
        encode(dir, "sound", speechLike(c.rate, c.channels, c.rate / 2), c.options);
    const lumivox::WaveData expected = reference(dir, spx);
    const Decoded ours = decode(bytesOf(spx));
    ASSERT_EQ(ours.result, lumivox::SpeexResult::Played) << ours.diagnostics;
    EXPECT_EQ(ours.wave.format.rate, c.rate);
    EXPECT_EQ(ours.wave.format.channels, c.channels);
    ASSERT_EQ(expected.format.channels, c.channels);
    ASSERT_FALSE(ours.wave.samples.empty());
    // The granule positions cut the stream to the length that was encoded;
    // the system decoder plays the encoder's look-ahead on top.
    EXPECT_EQ(ours.wave.frames(), static_cast<std::size_t>(c.rate / 2));
    // The loop below indexes both waves by the length of ours, so the reference must not be
    // shorter.
    ASSERT_GE(expected.samples.size(), ours.wave.samples.size());
    int worst = 0;
    for (std::size_t i = 0; i < ours.wave.samples.size(); ++i)
      worst = std::max(worst, std::abs(ours.wave.samples[i] - expected.samples[i]));
    // The system decoder expands stereo in integers, we in floating point.
    EXPECT_LE(worst, c.channels == 1 ? 0 : 2) << "largest difference of a sample";
  }
}

TEST(decodeSpeexStream, RefusesAHeaderItCannotDecodeSafely)
{
  struct Case {
    const char* what;
    std::function<void(SpeexHeader&)> set;
  } cases[] = {
      {"mode 3", [](SpeexHeader& h) { h.mode = 3; }},
      {"a negative mode", [](SpeexHeader& h) { h.mode = -1; }},
      {"a huge mode", [](SpeexHeader& h) { h.mode = 0x7FFFFFFF; }},
      {"three channels", [](SpeexHeader& h) { h.nb_channels = 3; }},
      {"no channels", [](SpeexHeader& h) { h.nb_channels = 0; }},
      {"a negative channel count", [](SpeexHeader& h) { h.nb_channels = -2; }},
      {"rate 0", [](SpeexHeader& h) { h.rate = 0; }},
      {"a newer bit-stream", [](SpeexHeader& h) { h.mode_bitstream_version = 99; }},
      {"an unknown version id", [](SpeexHeader& h) { h.speex_version_id = 2; }},
  };
  TempDir dir;
  const std::string good = bytesOf(encode(dir, "sound", speechLike(8000, 1, 4000)));
  // A control: with an unchanged rewrite playing, a refusal below can only come from the field
  // that was altered.
  ASSERT_EQ(decode(remux(good, [](int, std::string&) {})).result, lumivox::SpeexResult::Played)
      << "the rewriting alone keeps the file good";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = decode(remux(good, headerField(c.set)));
    EXPECT_EQ(d.result, lumivox::SpeexResult::BadHeader);
    // The refusal has to come before the output is opened, so no device would be set up from a bad
    // rate or channel count.
    EXPECT_FALSE(d.opened);
    EXPECT_TRUE(d.wave.samples.empty());
  }
}

TEST(decodeSpeexStream, TellsAFileWithoutSpeexFromADamagedOne)
{
  TempDir dir;
  const std::string good = bytesOf(encode(dir, "sound", speechLike(8000, 1, 4000)));
  struct Case {
    const char* what;
    std::string bytes;
    lumivox::SpeexResult result;
  } cases[] = {
      {"empty", "", lumivox::SpeexResult::NoSpeex},
      {"text", "This is not a sound at all, only words.", lumivox::SpeexResult::NoSpeex},
      {"a wave file", lumivox::waveFileBytes(tone(8000, 1, 800)), lumivox::SpeexResult::NoSpeex},
      {"an Ogg stream of something else",
       remux(good,
             [](int number, std::string& p) {
               // The pages remain valid Ogg and only the first packet is foreign. That is why
               // BadHeader is expected here, while input without a whole page gives NoSpeex.
               if (number == 0)
                 p = "OpusHead-like";
             }),
       lumivox::SpeexResult::BadHeader},
      {"cut inside the first page", good.substr(0, 40), lumivox::SpeexResult::NoSpeex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = decode(c.bytes);
    EXPECT_EQ(d.result, c.result);
    // Both results carry the same message, so only the result code tells them apart.
    EXPECT_NE(d.diagnostics.find("This doesn't look like a Speex file"), std::string::npos);
  }
}

TEST(decodeSpeexStream, ADamagedAudioPacketLosesOnlyItself)
{
  TempDir dir;
  const std::string good = bytesOf(encode(dir, "sound", speechLike(8000, 1, 8000)));
  const Decoded whole = decode(good);
  // Packet 5 is the fourth audio packet, after the header and the comment. One second holds about
  // 50 packets of 20 ms, so a single loss is small.
  const Decoded damaged = decode(remux(good, [](int number, std::string& p) {
    if (number == 5)
      std::fill(p.begin(), p.end(), '\xFF');
  }));
  EXPECT_EQ(damaged.result, lumivox::SpeexResult::Played);
  // With 8000 samples in the whole sound, more than 7200 must remain: fewer than five frames of
  // 160 may go missing.
  EXPECT_GT(damaged.wave.samples.size(), whole.wave.samples.size() * 9 / 10);
}

TEST(decodeSpeexStream, ClampsLoudSamplesAtThirtyTwoThousand)
{
  TempDir dir;
  // A square wave at full scale rings beyond its peaks when decoded.
  lumivox::WaveData loud;
  loud.format = {8000, 1};
  // The level changes every 20 samples, which makes a period of 40 samples or 200 Hz.
  for (int i = 0; i < 8000; ++i)
    loud.samples.push_back((i / 20) % 2 ? 32767 : -32768);
  const fs::path spx = encode(dir, "loud", loud);
  const lumivox::WaveData expected = reference(dir, spx);
  const Decoded ours = decode(bytesOf(spx));
  ASSERT_EQ(ours.result, lumivox::SpeexResult::Played);
  const auto [low, high] = std::minmax_element(ours.wave.samples.begin(), ours.wave.samples.end());
  // Exact equality shows that the limit was really reached on both sides, not merely respected.
  EXPECT_EQ(*high, 32000);
  EXPECT_EQ(*low, -32000);
  EXPECT_GT(*std::max_element(expected.samples.begin(), expected.samples.end()), 32000)
      << "the fixture reaches beyond the clamp";
}

TEST(PlaySpeexStream, PlaysTheDecodedSamplesAndReturnsWhenTheyHaveBeenPlayed)
{
  struct Case {
    const char* what;
    int rate;
    int channels;
  } cases[] = {{"mono", 8000, 1}, {"stereo", 16000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new bench for each case starts the clock at 1000 again and empties the list of played
    // sounds.
    AudioBench bench;
    TempDir dir;
    const fs::path spx = encode(dir, "word", speechLike(c.rate, c.channels, c.rate)); // 1 s
    const Decoded decoded = decode(bytesOf(spx));
    EXPECT_TRUE(PlaySpeexStream(spx.string()));
    ASSERT_EQ(bench.audio.played.size(), 1u);
    const auto& played = bench.audio.played[0];
    EXPECT_TRUE(played.closed);
    EXPECT_EQ(played.format.rate, c.rate);
    EXPECT_EQ(played.format.channels, c.channels);
    EXPECT_EQ(played.samples, decoded.wave.samples) << "every sample was played before the return";
    // The sound lasts one second, so the call may not return before 2000; up to 60 ms of waiting
    // beyond that is accepted.
    EXPECT_GE(bench.clock.nowMs(), 1000 + 1000);
    EXPECT_LE(bench.clock.nowMs(), 1000 + 1000 + 60);
    EXPECT_TRUE(bench.boxes.empty());
  }
}

TEST(PlaySpeexStream, ReportsFailureSoThatTheVoiceCanFallBack)
{
  TempDir dir;
  const fs::path good = encode(dir, "word", speechLike(8000, 1, 4000));
  const fs::path text = dir.write("text.spx", "no sound in here");
  const fs::path mode =
      dir.write("mode.spx", remux(bytesOf(good), headerField([](SpeexHeader& h) { h.mode = 7; })));
  struct Case {
    const char* what;
    fs::path file;
    bool present;
    // Null means that no message box may appear. Only the missing device is reported to the user;
    // a bad file fails silently.
    const char* box;
  } cases[] = {
      {"a missing file", dir / "missing.spx", true, nullptr},
      {"a file without a Speex header", text, true, nullptr},
      {"an unknown mode", mode, true, nullptr},
      {"no audio device", good, false, "No audio device present."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioBench bench;
    bench.audio.present = c.present;
    EXPECT_FALSE(PlaySpeexStream(c.file.string()));
    EXPECT_TRUE(bench.audio.played.empty());
    if (c.box) {
      ASSERT_EQ(bench.boxes.size(), 1u);
      EXPECT_EQ(lumivox::toUtf8(bench.boxes[0]), c.box);
    } else {
      EXPECT_TRUE(bench.boxes.empty());
    }
  }
}

TEST(PlaySpeexStream, ADeviceThatStopsPlayingHoldsItOnlyForTheQueuedSoundAndAMargin)
{
  AudioBench bench;
  bench.audio.stuck = true;
  TempDir dir;
  const fs::path spx = encode(dir, "long", speechLike(8000, 1, 8000 * 3)); // 3 s
  // The device did open, yet a sound that never finishes counts as a failure.
  EXPECT_FALSE(PlaySpeexStream(spx.string()));
  // 32 blocks of 20 ms are queued; then one wait for a slot and the close,
  // each bounded by what is queued plus a second.
  EXPECT_LE(bench.clock.nowMs(), 1000 + 2 * (32 * 20 + 1000) + 100);
  // Even on this path the device has to be closed, or it would stay taken for the next sound.
  ASSERT_EQ(bench.audio.played.size(), 1u);
  EXPECT_TRUE(bench.audio.played[0].closed);
}

TEST(WaveOutPlay, WaitsInStepsWhileThirtyTwoBlocksAreQueued)
{
  AudioBench bench;
  ASSERT_EQ(WaveOutOpen(8000.0, 16, 1), 0);
  // 160 mono samples at 8000 Hz last 20 ms. WaveOutPlay counts in bytes, hence 320 for 16-bit
  // samples.
  const lumivox::WaveData block = tone(8000, 1, 160); // 20 ms
  for (int i = 0; i < 32; ++i)
    ASSERT_EQ(WaveOutPlay(block.samples.data(), 320), 320);
  // The clock has not moved, so 32 blocks fit into the queue without any wait.
  EXPECT_EQ(bench.clock.nowMs(), 1000);
  ASSERT_EQ(WaveOutPlay(block.samples.data(), 320), 320);
  // The 33rd block needs the first one to end, at 1020. The wait goes in steps, so the free slot
  // is noticed only at 1026.
  EXPECT_EQ(bench.clock.nowMs(), 1026);
  EXPECT_EQ(WaveOutClose(), 0);
  // Closing lets the queue play out: 33 blocks of 160 make 5280 samples, with none cut off.
  EXPECT_EQ(bench.audio.played.at(0).samples.size(), 33u * 160u);
  EXPECT_EQ(WaveOutPlay(block.samples.data(), 320), -1) << "closed";
}

TEST(SpxToWavName, NamesTheWaveFileOfASpeexFileWithoutItsFolder)
{
  // The suffix is matched in either case and the rest of the name keeps its own. Both kinds of
  // slash end the folder part, and any other suffix gives an empty name.
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"sounds/ding.spx", "ding.wav"},
      {"C:\\Lumivox\\Ding.SPX", "Ding.wav"},
      {"ding.Spx", "ding.wav"},
      {"ding.wav", ""},
      {"ding", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SpxToWavName(c.path), c.name);
  }
}

TEST(PlaySpeexFile, DecodesTheButtonSoundOnceBesideTheProgramAndPlaysItWithoutWaiting)
{
  AudioBench bench;
  lumivox::installSoundPlayer();
  TempDir program;
  ProgramDir programDir(program.path());
  TempDir sounds;
  const fs::path spx = encode(sounds, "ding", speechLike(8000, 1, 4000));
  const Decoded decoded = decode(bytesOf(spx));

  EXPECT_TRUE(lumivox::playSpeexFile(spx));
  EXPECT_EQ(bench.clock.nowMs(), 1000) << "asynchronous";
  std::string error;
  const auto wave = lumivox::loadWave(program / "ding.wav", error);
  ASSERT_TRUE(wave) << error;
  EXPECT_EQ(wave->samples, decoded.wave.samples);
  // The sound lasts 500 ms, so it has ended by itself before the stop and its samples are
  // complete.
  bench.clock.advance(1000);
  lumivox::stopSystemSound();
  EXPECT_EQ(bench.audio.played.at(0).samples, decoded.wave.samples);

  // A wave file that is there and not older is played as it is.
  const lumivox::WaveData other = tone(8000, 1, 80);
  // Different contents under the same name reveal whether the existing file was played or decoded
  // anew.
  program.write("ding.wav", lumivox::waveFileBytes(other));
  // The times are set an hour apart explicitly, so the outcome does not hang on how finely the
  // file system records them.
  fs::last_write_time(spx, fs::last_write_time(program / "ding.wav") - std::chrono::hours(1));
  EXPECT_TRUE(PlaySpeexFile(spx.string()));
  bench.clock.advance(100);
  lumivox::stopSystemSound();
  EXPECT_EQ(bench.audio.played.at(1).samples, other.samples);

  // A newer Speex file is decoded again.
  fs::last_write_time(spx, fs::last_write_time(program / "ding.wav") + std::chrono::hours(1));
  EXPECT_TRUE(PlaySpeexFile(spx.string()));
  bench.clock.advance(1000);
  lumivox::stopSystemSound();
  EXPECT_EQ(bench.audio.played.at(2).samples, decoded.wave.samples);

  EXPECT_FALSE(PlaySpeexFile((sounds / "ding.wav").string()));
  EXPECT_FALSE(PlaySpeexFile(sounds.write("bad.spx", "no sound").string()));
  // The failed decode of bad.spx must leave no wave file, which a later call could take for a
  // finished one.
  EXPECT_FALSE(fs::exists(program / "bad.wav")) << "nothing half-made is left";
}

TEST(PlaySpeexFile, TakesTheUsersCacheWhenTheProgramFolderCannotBeWritten)
{
  AudioBench bench;
  lumivox::installSoundPlayer();
  TempDir dir;
  // A path below a regular file cannot be created even by root, whereas write permissions would
  // not stop root.
  dir.write("file", "a file, so no folder can be made under it");
  ProgramDir programDir(dir / "file" / "program");
  CacheHome cache(dir / "cache");
  const fs::path spx = encode(dir, "ding", speechLike(8000, 1, 4000));
  EXPECT_TRUE(PlaySpeexFile(spx.string()));
  EXPECT_TRUE(fs::exists(dir / "cache" / "lumivox" / "sounds" / "ding.wav"));
  bench.clock.advance(1000);
  lumivox::stopSystemSound();
  EXPECT_EQ(bench.audio.played.at(0).samples, decode(bytesOf(spx)).wave.samples);
}

TEST(DecodeSpeex, WritesTheWaveFileWholeOrNotAtAll)
{
  TempDir dir;
  const fs::path spx = encode(dir, "ding", speechLike(16000, 2, 8000));
  EXPECT_TRUE(DecodeSpeex(spx.string(), (dir / "ding.wav").string()));
  std::string error;
  const auto wave = lumivox::loadWave(dir / "ding.wav", error);
  ASSERT_TRUE(wave) << error;
  EXPECT_EQ(wave->format.channels, 2);
  EXPECT_EQ(wave->format.rate, 16000);
  EXPECT_EQ(wave->samples, decode(bytesOf(spx)).wave.samples);

  // Read after the good decode and before the failing one, so the comparison shows that a failure
  // leaves the existing file untouched byte for byte.
  const std::string before = dir.read("ding.wav");
  EXPECT_FALSE(DecodeSpeex(dir.write("cut.spx", bytesOf(spx).substr(0, 30)).string(),
                           (dir / "ding.wav").string()));
  EXPECT_EQ(dir.read("ding.wav"), before);
}
