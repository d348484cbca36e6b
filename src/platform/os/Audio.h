#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Sound output. Every sound leaves as 16-bit signed samples, channels
// interleaved, through an AudioStream that a driver opens. The programs use
// the SDL driver; tests install a RecordingAudio, which plays on the process
// clock and keeps what it played. Every wait here is on the process clock and
// bounded by what is queued plus a margin: a device that stops playing never
// holds the program.
namespace lumivox {
class Clock;

struct AudioFormat {
  int rate = 0;     // samples per second, per channel
  int channels = 0; // 1 or 2
};

// Samples of a whole sound.
struct WaveData {
  AudioFormat format;
  std::vector<std::int16_t> samples; // interleaved
  std::size_t frames() const
  {
    return format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0;
  }
};

// Reads a wave file (PCM of 8, 16, 24 or 32 bits, float, or the compressed
// forms SDL knows) into 16-bit samples of its own rate; one or two channels.
// Empty with error set when the file cannot be read or is not a wave file.
std::optional<WaveData> loadWave(const std::filesystem::path& file, std::string& error);
// A 16-bit PCM wave file of the samples.
std::string waveFileBytes(const WaveData& wave);

// The process-wide output gain, standing for the system's wave-out volume:
// 0 silent … 1 full, per channel. A change takes effect at once, also on a
// sound that is playing.
void setAudioGain(double left, double right);
double audioGainLeft();
double audioGainRight();

// One open output. The caller writes samples; the device takes them as it
// plays (the SDL driver on its own audio thread, which touches nothing but
// this stream's queue, under its lock).
class AudioStream {
public:
  explicit AudioStream(AudioFormat format);
  virtual ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  AudioFormat format() const { return m_format; }
  // Appends frames (frames × channels samples).
  void write(const std::int16_t* samples, std::size_t frames);
  // Frames written and not yet played.
  std::size_t pendingFrames();
  // Frames played since the stream was opened.
  std::int64_t playedFrames();
  // A looping stream plays what it holds over and over until cleared.
  void setLoop(bool loop);
  // Drops everything not yet played.
  void clear();
  // Waits until everything written has been played, at most the pending
  // duration plus marginMs on the process clock. False when time ran out; what
  // was left is then dropped. A looping stream is never drained.
  bool drain(int marginMs);

  // The device's side: fills frames frames of out with what plays next, gain
  // applied, silence where nothing is queued; returns the frames taken.
  std::size_t pull(std::int16_t* out, std::size_t frames);

  std::int64_t durationMs(std::size_t frames) const;

protected:
  // Lets a device that plays on the clock catch up before a question.
  virtual void catchUp() {}

private:
  AudioFormat m_format;
  std::mutex m_mutex;
  std::vector<std::int16_t> m_samples;
  std::size_t m_readFrame = 0;
  bool m_loop = false;
  std::int64_t m_played = 0;
};

// Streams of any driver that exist now; one that is there shows that the
// device opened.
int openAudioStreams();

class AudioDriver {
public:
  virtual ~AudioDriver() = default;
  // False when the system has no output device at all.
  virtual bool hasDevice() = 0;
  // A new stream; none, with error set, when the device cannot be opened.
  virtual std::unique_ptr<AudioStream> open(AudioFormat format, std::string& error) = 0;
};

// The driver in force: SDL audio unless another is installed.
AudioDriver& audioDriver();
// Installs a driver (none: back to SDL) and returns the one it replaces. The
// caller keeps it alive while installed.
AudioDriver* setAudioDriver(AudioDriver* driver);

// A driver for tests: each stream plays in real time on the given clock, so a
// ManualClock moved by hand (or by a bounded wait's sleeps) plays it. Keeps
// every frame each stream played, gain applied. A stream catches up with the
// clock whenever it is asked something (pending or played frames, a drain)
// and when it closes.
class RecordingAudio final : public AudioDriver {
public:
  explicit RecordingAudio(Clock& clock);
  ~RecordingAudio() override;

  bool hasDevice() override { return present; }
  std::unique_ptr<AudioStream> open(AudioFormat format, std::string& error) override;

  bool present = true; // false: the system has no output device
  bool opens = true;   // false: opening fails
  bool stuck = false;  // true: opened streams never play
  struct Played {
    AudioFormat format;
    std::vector<std::int16_t> samples;
    bool closed = false;
  };
  // One entry per stream opened, in order.
  std::vector<Played> played;
  // The samples played by all streams, one after the other.
  std::vector<std::int16_t> allSamples() const;

private:
  class Stream;
  Clock& m_clock;
  std::vector<Stream*> m_open;
  friend class Stream;
};

// Blocks handed to a stream one by one, with at most limit of them unplayed
// at once: a writer that gets ahead of the device waits for it, in steps of
// stepMs, at most the queued duration plus marginMs.
class AudioBlockQueue {
public:
  explicit AudioBlockQueue(AudioStream& stream, int limit = 32, int stepMs = 26,
                           int marginMs = 1000);
  // Queues one block; false when the device did not free a slot in time.
  bool play(const std::int16_t* samples, std::size_t frames);
  // Blocks queued and not yet played.
  int scheduled();
  // Waits until every block has been played (bounded as drain is) and drops
  // what is left; false when time ran out.
  bool close();

private:
  void freePlayed();
  AudioStream& m_stream;
  int m_limit;
  int m_stepMs;
  int m_marginMs;
  std::int64_t m_written = 0;
  std::vector<std::int64_t> m_ends; // end of each unplayed block, in frames
};

} // namespace lumivox
