/*
 * Plays one wave at a time on the audio driver and maps the wave-out volume and beep calls onto
 * that driver's gain and player. File and beep playback both end in the WaveData overload of
 * playSystemSound, which stops the current sound, opens a stream in the wave's format and writes
 * the samples. It then either drains the stream or leaves it in channel(), the state that stopping
 * and the playing query work on.
 */
#include "platform/os/Mmsystem.h"

#include "platform/os/Sound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace lumivox {

namespace {

// A synchronous sound may overrun its length by this much before it is given
// up: the device buffers a little, and a busy system starts late.
constexpr int kSyncMarginMs = 1000;

std::unique_ptr<AudioStream>& channel()
{
  static std::unique_ptr<AudioStream> stream;
  return stream;
}

const WaveData& beep()
{
  static const WaveData wave = [] {
    WaveData w;
    w.format = {22050, 1};
    // Multiplying before dividing matters in integers: 3307500 / 1000 gives 3307 frames, while 150
    // / 1000 would give 0.
    const int frames = 22050 * 150 / 1000;
    for (int i = 0; i < frames; ++i) {
      // A short fade at both ends keeps the beep from clicking.
      const double edge = std::min({1.0, i / 200.0, (frames - i) / 200.0});
      const double v = std::sin(2 * std::numbers::pi * 880.0 * i / 22050.0) * 9000.0 * edge;
      w.samples.push_back(static_cast<std::int16_t>(std::lround(v)));
    }
    return w;
  }();
  return wave;
}

} // namespace

void stopSystemSound()
{
  channel().reset();
}

bool systemSoundPlaying()
{
  return channel() && channel()->pendingFrames() > 0;
}

bool playSystemSound(const WaveData& wave, SoundMode mode)
{
  // This comes before the format check, so a wave that is refused still silences the sound before
  // it.
  stopSystemSound();
  if (wave.format.rate <= 0 || wave.format.channels < 1 || wave.format.channels > 2)
    return false;
  std::string error;
  std::unique_ptr<AudioStream> stream = audioDriver().open(wave.format, error);
  if (!stream)
    return false;
  if (mode == SoundMode::Loop)
    stream->setLoop(true);
  stream->write(wave.samples.data(), wave.frames());
  // An Async or Loop stream must outlive this call, so the channel takes it over. A Sync stream
  // stays local and ends on return, so systemSoundPlaying never reports it.
  if (mode != SoundMode::Sync) {
    channel() = std::move(stream);
    return true;
  }
  return stream->drain(kSyncMarginMs);
}

bool playSystemSound(const std::filesystem::path& file, SoundMode mode)
{
  std::string error;
  const std::optional<WaveData> wave = loadWave(file, error);
  if (!wave) {
    stopSystemSound();
    return false;
  }
  return playSystemSound(*wave, mode);
}

void installSystemSoundPlayer()
{
  // Starting from the present player keeps the members that are not assigned below.
  SoundPlayer player = soundPlayerSlot();
  player.playWave = [](const std::filesystem::path& file, bool async) {
    return playSystemSound(file, async ? SoundMode::Async : SoundMode::Sync);
  };
  player.loopWave = [](const std::filesystem::path& file) {
    return playSystemSound(file, SoundMode::Loop);
  };
  player.stop = [] { stopSystemSound(); };
  setSoundPlayer(std::move(player));
}

} // namespace lumivox

MMRESULT waveOutSetVolume(HWAVEOUT /*Device*/, std::uint32_t Volume)
{
  // 0x8000FFFF gives left 65535 / 65535 = 1.0 and right 32768 / 65535, about 0.5.
  lumivox::setAudioGain((Volume & 0xFFFF) / 65535.0, (Volume >> 16) / 65535.0);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT /*Device*/, std::uint32_t* Volume)
{
  if (!Volume)
    return MMSYSERR_INVALPARAM;
  // Rounding, not truncating, lets a word set earlier read back unchanged when the division left
  // its gain a hair low.
  const auto word = [](double gain) {
    return static_cast<std::uint32_t>(std::lround(gain * 65535.0));
  };
  *Volume = word(lumivox::audioGainLeft()) | (word(lumivox::audioGainRight()) << 16);
  return MMSYSERR_NOERROR;
}

bool MessageBeep(unsigned /*Type*/)
{
  return lumivox::playSystemSound(lumivox::beep(), lumivox::SoundMode::Async);
}
