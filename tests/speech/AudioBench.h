#pragma once
#include "platform/os/Audio.h"
#include "platform/os/Clock.h"
#include "platform/os/Mmsystem.h"
#include "platform/os/Sound.h"
#include "platform/vcl/MessageBox.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lumivox::test {

// The sound output of one test: a recording driver on a manual clock that is
// the process clock, message boxes recorded, and everything put back after.
class AudioBench {
public:
  AudioBench()
      : audio(clock), m_previousClock(&processClock()), m_previousDriver(setAudioDriver(&audio)),
        m_previousPlayer(soundPlayerSlot())
  {
    setProcessClock(clock);
    m_previousPresenter =
        setMessageBoxPresenter([this](const WideString& text, const WideString&, int) {
          boxes.push_back(text);
          return IDOK;
        });
  }
  ~AudioBench()
  {
    stopSystemSound();
    setAudioGain(1, 1);
    setSoundPlayer(m_previousPlayer);
    setMessageBoxPresenter(m_previousPresenter);
    setAudioDriver(m_previousDriver);
    setProcessClock(*m_previousClock);
  }
  AudioBench(const AudioBench&) = delete;
  AudioBench& operator=(const AudioBench&) = delete;

  ManualClock clock{1000};
  RecordingAudio audio;
  std::vector<WideString> boxes;

private:
  Clock* m_previousClock;
  AudioDriver* m_previousDriver;
  SoundPlayer m_previousPlayer;
  MessageBoxPresenter m_previousPresenter;
};

// A tone of frames frames per channel; the right channel, if any, plays at
// half the amplitude so that the two can be told apart.
inline WaveData tone(int rate, int channels, int frames, double amplitude = 12000, double hz = 440)
{
  WaveData wave;
  wave.format = {rate, channels};
  for (int i = 0; i < frames; ++i) {
    const double v = std::sin(2 * 3.14159265358979 * hz * i / rate) * amplitude;
    for (int c = 0; c < channels; ++c)
      wave.samples.push_back(static_cast<std::int16_t>(std::lround(c == 0 ? v : v / 2)));
  }
  return wave;
}

} // namespace lumivox::test
