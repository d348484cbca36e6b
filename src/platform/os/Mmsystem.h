#pragma once
#include "platform/os/Audio.h"

#include <cstdint>
#include <filesystem>

// The system sound player: one channel, so a new sound stops the one before,
// as the system's player does. It plays on the driver of Audio.h; a
// synchronous sound returns when it has been played, or when the device
// stopped playing for longer than its duration plus a margin.
namespace lumivox {

enum class SoundMode { Sync, Async, Loop };

// Plays a wave file; false when it cannot be read or the device cannot play.
bool playSystemSound(const std::filesystem::path& file, SoundMode mode);
bool playSystemSound(const WaveData& wave, SoundMode mode);
// Stops the channel's sound (a looping one too). Nothing playing is fine.
void stopSystemSound();
// True while the channel has samples left to play (a loop always has).
bool systemSoundPlaying();

// Routes the sound calls of platform/os/Sound.h (PlaySoundA, sndPlaySoundA)
// to this player. The Speex member is left as it is.
void installSystemSoundPlayer();

} // namespace lumivox

// Wave-out names as the design calls them. The device is the wave mapper; its
// volume is the process-wide gain: low word left, high word right, 0 … 0xFFFF.
using MMRESULT = unsigned;
using HWAVEOUT = std::uintptr_t;
constexpr HWAVEOUT WAVE_MAPPER = static_cast<HWAVEOUT>(-1);
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

MMRESULT waveOutSetVolume(HWAVEOUT Device, std::uint32_t Volume);
MMRESULT waveOutGetVolume(HWAVEOUT Device, std::uint32_t* Volume);
// Plays the default beep without waiting (any type: every type is that beep).
bool MessageBeep(unsigned Type);
