#pragma once
#include "speech/SpeechEngine.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumivox {

// Where synthesised speech goes: a mono 16-bit stream that plays what is
// written to it, in order. Pausing, resuming and dropping act on what is
// queued, so the voice's pause and stop work on our own stream.
class PcmOutput {
public:
  virtual ~PcmOutput() = default;
  virtual bool open(int SampleRate) = 0;
  virtual void close() = 0;
  virtual void write(const std::int16_t* Samples, std::size_t Count) = 0;
  // True while samples are queued or playing.
  virtual bool playing() = 0;
  // Samples written and not yet played.
  virtual std::size_t pendingSamples() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Drops every sample not yet played.
  virtual void clear() = 0;
};

// The program's audio stream (platform/os/Audio.h), at the process-wide gain.
std::unique_ptr<PcmOutput> makeStreamPcmOutput();

// espeak-ng, linked in, synthesising on the calling thread into Output.
// Voices are espeak-ng's, named "<name> (male)" or "<name> (female)" (the
// bare name when the voice gives no gender).
std::unique_ptr<SpeechEngine> makeEspeakEngine(std::unique_ptr<PcmOutput> Output);
std::unique_ptr<SpeechEngine> makeEspeakEngine();

} // namespace lumivox
