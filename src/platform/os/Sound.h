#pragma once
#include "platform/os/Files.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <utility>

// Where the program's sounds go. The audio layer installs a player at start;
// until one is installed every sound reports that it cannot be played, and
// callers skip it without a word: a missing sound never stops a press.
namespace lumivox {

struct SoundPlayer {
  // Plays a wave file. With async the call returns at once and a later sound
  // replaces this one. False when the file cannot be played.
  std::function<bool(const std::filesystem::path& file, bool async)> playWave;
  // Plays a recorded Speex file. False when it cannot be played.
  std::function<bool(const std::filesystem::path& file)> playSpeex;
  // Plays a wave file over and over in the background until stopped.
  std::function<bool(const std::filesystem::path& file)> loopWave;
  // Stops the sound that playWave or loopWave started.
  std::function<void()> stop;
};

inline SoundPlayer& soundPlayerSlot()
{
  static SoundPlayer player;
  return player;
}

// Installs a player and returns the one it replaces.
inline SoundPlayer setSoundPlayer(SoundPlayer player)
{
  return std::exchange(soundPlayerSlot(), std::move(player));
}

// A player that fails is taken as one that cannot play.
inline bool playWaveFile(const std::filesystem::path& file, bool async)
{
  const auto play = soundPlayerSlot().playWave;
  try {
    return play ? play(file, async) : false;
  } catch (const std::exception&) {
    return false;
  }
}

inline bool loopWaveFile(const std::filesystem::path& file)
{
  const auto play = soundPlayerSlot().loopWave;
  try {
    return play ? play(file) : false;
  } catch (const std::exception&) {
    return false;
  }
}

inline void stopSound()
{
  const auto stop = soundPlayerSlot().stop;
  try {
    if (stop)
      stop();
  } catch (const std::exception&) {
  }
}

inline bool playSpeexFile(const std::filesystem::path& file)
{
  const auto play = soundPlayerSlot().playSpeex;
  try {
    return play ? play(file) : false;
  } catch (const std::exception&) {
    return false;
  }
}

} // namespace lumivox

constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_LOOP = 0x0008;
constexpr unsigned SND_FILENAME = 0x00020000;

// The wave player as the design calls it: Name is a file path (Windows paths
// are mapped); true when the sound plays. No name stops the sound playing;
// SND_LOOP with SND_ASYNC repeats the sound until then.
inline bool sndPlaySoundA(const char* Name, unsigned Flags)
{
  if (!Name || !*Name) {
    lumivox::stopSound();
    return true;
  }
  if ((Flags & SND_LOOP) && (Flags & SND_ASYNC))
    return lumivox::loopWaveFile(lumivox::mapPath(Name));
  return lumivox::playWaveFile(lumivox::mapPath(Name), (Flags & SND_ASYNC) != 0);
}
inline bool PlaySoundA(const char* Name, void* /*Module*/, unsigned Flags)
{
  return sndPlaySoundA(Name, Flags);
}
