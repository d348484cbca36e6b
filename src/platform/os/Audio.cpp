/*
 * Plays 16-bit samples through SDL, or collects them in memory as a clock advances, and turns wave
 * files into such samples and back. Writers append to a stream's buffer under its mutex; pull()
 * takes frames out, applies the gains and counts them, called by SDL's audio callback or by the
 * recording stream's catchUp(). The pending and played counts therefore catch up first, and
 * drain() and the block queue poll them against a deadline. The gains and the count of open
 * streams are atomics shared by all streams. A driver given to setAudioDriver() takes the place of
 * SDL's.
 */
#include "platform/os/Audio.h"

#include "platform/os/Clock.h"
#include "platform/os/Files.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

namespace lumivox {

namespace {

std::atomic<double> g_gainLeft{1.0};
std::atomic<double> g_gainRight{1.0};

// Below full gain the product is rounded to the nearest integer; it stays within 16 bits because
// setAudioGain() keeps gains between 0 and 1. A sample of -32768 at 0.5 gives -16384.
std::int16_t scaled(std::int16_t sample, double gain)
{
  if (gain >= 1.0)
    return sample;
  return static_cast<std::int16_t>(std::lround(sample * gain));
}

void putLe(std::string& out, std::uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void setAudioGain(double left, double right)
{
  g_gainLeft = std::clamp(left, 0.0, 1.0);
  g_gainRight = std::clamp(right, 0.0, 1.0);
}
double audioGainLeft()
{
  return g_gainLeft;
}
double audioGainRight()
{
  return g_gainRight;
}

// ---- Wave files -------------------------------------------------------------

namespace {

// No sound the program plays comes near this; a larger file is not a sound.
constexpr std::size_t kMaxWaveBytes = 256u * 1024 * 1024;

// Needs at + 4 <= b.size(). The casts through unsigned char keep a byte of 0x80 or more from
// spreading its sign over the higher bytes.
std::uint32_t getLe32(const std::string& b, std::size_t at)
{
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void setLe32(std::string& b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A chunk that says it is longer than the file (a damaged or cut-off
// recording) is cut to what the file holds: the reader sizes its buffer by
// the length it is told, and a damaged one must not ask for gigabytes.
void boundChunks(std::string& b)
{
  std::size_t at = 0;
  if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0) {
    // The RIFF length leaves out the tag and the length field themselves, hence the 8.
    if (getLe32(b, 4) > b.size() - 8)
      setLe32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    at = 12;
  } else if (b.size() >= 4 && b.compare(0, 4, "WAVE") == 0) {
    at = 4; // the reader takes a file that lacks its RIFF header too
  } else {
    return;
  }
  while (at + 8 <= b.size()) {
    // Room is what follows the 8-byte chunk header: in a file of 1000 bytes, a chunk at 36 can
    // hold at most 956.
    const std::size_t room = b.size() - at - 8;
    std::size_t length = getLe32(b, at + 4);
    if (length > room) {
      length = room;
      setLe32(b, at + 4, static_cast<std::uint32_t>(length));
    }
    // Chunks start at even offsets, so an odd length is followed by a pad byte. Each turn moves on
    // by at least 8, so even empty chunks cannot hold the loop.
    at += 8 + length + (length & 1);
  }
}

} // namespace

std::optional<WaveData> loadWave(const std::filesystem::path& file, std::string& error)
{
  std::string fileBytes;
  if (!readFile(file, fileBytes)) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  // The cap also keeps the size within the int that SDL_RWFromConstMem() takes below.
  if (fileBytes.size() > kMaxWaveBytes) {
    error = "the file is too large for a sound";
    return std::nullopt;
  }
  boundChunks(fileBytes);
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size())), 1,
                      &spec, &buffer, &length)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  WaveData wave;
  wave.format.rate = spec.freq;
  // Mono stays mono; anything with more than two channels is mixed down to stereo by the
  // conversion. The rate is kept, as both sides get spec.freq.
  wave.format.channels = std::min<int>(spec.channels, 2);
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      static_cast<Uint8>(wave.format.channels), spec.freq);
  if (built < 0 || spec.freq <= 0 || spec.channels == 0) {
    error = built < 0 ? SDL_GetError() : "no samples";
    SDL_FreeWAV(buffer);
    return std::nullopt;
  }
  // SDL converts in place, and the data may grow on the way, so the buffer is len_mult times the
  // input length.
  std::vector<Uint8> work(static_cast<std::size_t>(length) *
                          static_cast<std::size_t>(cvt.len_mult));
  if (length > 0)
    std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  // A result of 0 from SDL_BuildAudioCVT() means the data already has the wanted format; no
  // conversion ran then, and the input length still holds.
  const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(wave.format.channels);
  // The division drops an incomplete last frame: 10 bytes of stereo give 2 frames, so 4 samples,
  // and only 8 bytes are copied.
  wave.samples.resize(bytes / frameBytes * static_cast<std::size_t>(wave.format.channels));
  if (!wave.samples.empty())
    std::memcpy(wave.samples.data(), work.data(), wave.samples.size() * 2);
  return wave;
}

std::string waveFileBytes(const WaveData& wave)
{
  const std::uint32_t channels = static_cast<std::uint32_t>(wave.format.channels);
  const std::uint32_t rate = static_cast<std::uint32_t>(wave.format.rate);
  const std::uint32_t data = static_cast<std::uint32_t>(wave.samples.size() * 2);
  std::string out = "RIFF";
  // The 36 is what stands between the RIFF length and the samples: 4 for WAVE, 24 for the fmt
  // chunk with its header, 8 for the data chunk's header.
  putLe(out, 36 + data, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);
  putLe(out, 1, 2); // PCM
  putLe(out, channels, 2);
  putLe(out, rate, 4);
  putLe(out, rate * channels * 2, 4);
  putLe(out, channels * 2, 2);
  putLe(out, 16, 2);
  out += "data";
  putLe(out, data, 4);
  for (std::int16_t s : wave.samples)
    putLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

// ---- Streams ----------------------------------------------------------------

namespace {
std::atomic<int> g_streams{0};
} // namespace

AudioStream::AudioStream(AudioFormat format) : m_format(format)
{
  ++g_streams;
}

AudioStream::~AudioStream()
{
  --g_streams;
}

int openAudioStreams()
{
  return g_streams.load();
}

void AudioStream::write(const std::int16_t* samples, std::size_t frames)
{
  const std::size_t channels = static_cast<std::size_t>(m_format.channels);
  std::lock_guard lock(m_mutex);
  // Played samples go, unless a loop will play them again.
  if (!m_loop && m_readFrame > 0 && m_readFrame * channels * 2 >= m_samples.size()) {
    // Waiting until half the buffer is played limits how often the rest is moved: with 1000 frames
    // held, nothing moves at 499 played, and at 500 the other 500 go to the front.
    m_samples.erase(m_samples.begin(),
                    m_samples.begin() + static_cast<std::ptrdiff_t>(m_readFrame * channels));
    m_readFrame = 0;
  }
  m_samples.insert(m_samples.end(), samples, samples + frames * channels);
}

std::size_t AudioStream::pendingFrames()
{
  // Must come before the lock: catchUp() may call pull(), which takes the same mutex.
  catchUp();
  std::lock_guard lock(m_mutex);
  return m_samples.size() / static_cast<std::size_t>(m_format.channels) - m_readFrame;
}

std::int64_t AudioStream::playedFrames()
{
  catchUp();
  std::lock_guard lock(m_mutex);
  return m_played;
}

void AudioStream::setLoop(bool loop)
{
  std::lock_guard lock(m_mutex);
  m_loop = loop;
}

void AudioStream::clear()
{
  std::lock_guard lock(m_mutex);
  m_samples.clear();
  m_readFrame = 0;
  m_loop = false;
}

// Fills out with exactly the frames asked for, silence after the last real one, and returns how
// many were real; only those count as played. A loop wraps inside one call: with 100 frames held,
// 80 read and 50 wanted, it takes 20, then 30 from the start. Mono uses the left gain.
std::size_t AudioStream::pull(std::int16_t* out, std::size_t frames)
{
  const std::size_t channels = static_cast<std::size_t>(m_format.channels);
  const double left = g_gainLeft;
  const double right = g_gainRight;
  std::lock_guard lock(m_mutex);
  const std::size_t total = m_samples.size() / channels;
  std::size_t taken = 0;
  while (taken < frames) {
    if (m_readFrame >= total) {
      if (!m_loop || total == 0)
        break;
      m_readFrame = 0;
    }
    const std::size_t n = std::min(frames - taken, total - m_readFrame);
    const std::int16_t* from = m_samples.data() + m_readFrame * channels;
    std::int16_t* to = out + taken * channels;
    for (std::size_t i = 0; i < n * channels; ++i)
      to[i] = scaled(from[i], (channels == 2 && i % 2 == 1) ? right : left);
    m_readFrame += n;
    taken += n;
  }
  std::fill(out + taken * channels, out + frames * channels, std::int16_t{0});
  m_played += static_cast<std::int64_t>(taken);
  return taken;
}

// The added millisecond makes up for the division rounding down, so a wait of this length is not
// too short: 1024 frames at 44100 give 24, not 23.
std::int64_t AudioStream::durationMs(std::size_t frames) const
{
  if (m_format.rate <= 0)
    return 0;
  return static_cast<std::int64_t>(frames) * 1000 / m_format.rate + 1;
}

// Waits until everything written has been pulled. A looping stream would never run empty, so it is
// refused at once. Otherwise the deadline is the pending sound's length plus the margin, 301 ms
// for 4410 frames at 44100 with a margin of 200; past it the rest is dropped and the result is
// false.
bool AudioStream::drain(int marginMs)
{
  {
    // This lock must end with its block, since pendingFrames() and clear() take the mutex again.
    std::lock_guard lock(m_mutex);
    if (m_loop)
      return false;
  }
  Clock& clock = processClock();
  const std::int64_t deadline = clock.nowMs() + durationMs(pendingFrames()) + marginMs;
  for (;;) {
    const std::size_t pending = pendingFrames();
    if (pending == 0)
      return true;
    const std::int64_t now = clock.nowMs();
    if (now >= deadline) {
      clear();
      return false;
    }
    const std::int64_t step = std::clamp<std::int64_t>(durationMs(pending), 1, 20);
    clock.sleepMs(static_cast<int>(std::min(step, deadline - now)));
  }
}

// ---- SDL ----------------------------------------------------------------------

namespace {

class SdlStream final : public AudioStream {
public:
  using AudioStream::AudioStream;
  // The device has to be closed here, while the base class's mutex and samples still exist,
  // because fill() uses them.
  ~SdlStream() override
  {
    // Closing waits for the audio thread to leave the callback.
    if (m_device != 0)
      SDL_CloseAudioDevice(m_device);
  }

  bool start(std::string& error)
  {
    SDL_AudioSpec want{};
    want.freq = format().rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format().channels);
    want.samples = 1024;
    want.callback = &SdlStream::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 allows no change of format, so SDL converts where the device differs and fill()
    // can count on the format asked for. The device opens paused; the callback runs only after the
    // unpausing below.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
  }

private:
  static void fill(void* self, Uint8* out, int bytes)
  {
    auto* stream = static_cast<SdlStream*>(self);
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(stream->format().channels);
    stream->pull(reinterpret_cast<std::int16_t*>(out),
                 static_cast<std::size_t>(bytes) / frameBytes);
  }
  SDL_AudioDeviceID m_device = 0;
};

class SdlDriver final : public AudioDriver {
public:
  // SDL gives -1 when it cannot list the devices; that counts as having one.
  bool hasDevice() override { return initialised() && SDL_GetNumAudioDevices(0) != 0; }

  std::unique_ptr<AudioStream> open(AudioFormat format, std::string& error) override
  {
    if (!initialised()) {
      error = SDL_GetError();
      return nullptr;
    }
    auto stream = std::make_unique<SdlStream>(format);
    if (!stream->start(error))
      return nullptr;
    return stream;
  }

private:
  static bool initialised()
  {
    // Tried once; the first result, a failure too, holds for the rest of the process.
    static const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return ok;
  }
};

SdlDriver& sdlDriver()
{
  static SdlDriver driver;
  return driver;
}

AudioDriver* g_driver = nullptr;

} // namespace

AudioDriver& audioDriver()
{
  return g_driver ? *g_driver : sdlDriver();
}

// Returns the driver set before, so a caller can put it back; null selects SDL's again. The driver
// is not owned and must outlive its use here.
AudioDriver* setAudioDriver(AudioDriver* driver)
{
  return std::exchange(g_driver, driver);
}

// ---- Recording ------------------------------------------------------------------

class RecordingAudio::Stream final : public AudioStream {
public:
  Stream(RecordingAudio& owner, AudioFormat format, std::size_t index)
      : AudioStream(format), m_owner(&owner), m_index(index), m_lastUs(owner.m_clock.nowUs())
  {
  }
  ~Stream() override
  {
    if (!m_owner)
      return;
    catchUp();
    m_owner->played[m_index].closed = true;
    std::erase(m_owner->m_open, this);
  }
  // Called when the owner is destroyed first; after it the stream no longer touches the owner's
  // clock or recordings.
  void ownerGone() { m_owner = nullptr; }

protected:
  // Plays as many frames as the clock says are due since the last call and keeps those that were
  // real in the owner's recording, with the gains applied.
  void catchUp() override
  {
    if (!m_owner)
      return;
    const std::int64_t now = m_owner->m_clock.nowUs();
    const std::int64_t elapsed = now - m_lastUs;
    // Set before the check for stuck, so time spent stuck is lost and not made up for afterwards.
    m_lastUs = now;
    if (elapsed <= 0 || m_owner->stuck)
      return;
    // The carry keeps the part of a frame left over, in millionths. At 8000 frames a second, 100
    // us give 800000 and no frame; the next 100 us make 1600000, so one frame is due and 600000
    // stay.
    m_carry += elapsed * format().rate;
    const std::int64_t due = m_carry / 1000000;
    m_carry %= 1000000;
    if (due <= 0)
      return;
    const std::size_t channels = static_cast<std::size_t>(format().channels);
    std::vector<std::int16_t> out(static_cast<std::size_t>(due) * channels);
    const std::size_t taken = pull(out.data(), static_cast<std::size_t>(due));
    auto& samples = m_owner->played[m_index].samples;
    samples.insert(samples.end(), out.begin(),
                   out.begin() + static_cast<std::ptrdiff_t>(taken * channels));
  }

private:
  RecordingAudio* m_owner;
  // An index, because a later open() may move the elements of played.
  std::size_t m_index;
  std::int64_t m_lastUs;
  std::int64_t m_carry = 0;
};

RecordingAudio::RecordingAudio(Clock& clock) : m_clock(clock) {}

RecordingAudio::~RecordingAudio()
{
  for (Stream* stream : m_open)
    stream->ownerGone();
}

std::unique_ptr<AudioStream> RecordingAudio::open(AudioFormat format, std::string& error)
{
  if (!present || !opens) {
    error = "the device cannot be opened";
    return nullptr;
  }
  played.push_back(Played{format, {}, false});
  auto stream = std::make_unique<Stream>(*this, format, played.size() - 1);
  m_open.push_back(stream.get());
  return stream;
}

std::vector<std::int16_t> RecordingAudio::allSamples() const
{
  std::vector<std::int16_t> all;
  for (const Played& p : played)
    all.insert(all.end(), p.samples.begin(), p.samples.end());
  return all;
}

// ---- Block queue ------------------------------------------------------------------

AudioBlockQueue::AudioBlockQueue(AudioStream& stream, int limit, int stepMs, int marginMs)
    : m_stream(stream), m_limit(limit), m_stepMs(stepMs), m_marginMs(marginMs)
{
}

// Each entry in m_ends is the running frame count at which a block ends. With ends at 1000 and
// 1500 and 1200 frames played, the first goes and one block stays scheduled.
void AudioBlockQueue::freePlayed()
{
  const std::int64_t played = m_stream.playedFrames();
  std::erase_if(m_ends, [played](std::int64_t end) { return end <= played; });
}

int AudioBlockQueue::scheduled()
{
  freePlayed();
  return static_cast<int>(m_ends.size());
}

// Waits for a free place while m_limit blocks are scheduled. On false nothing was written, and the
// caller still has its block.
bool AudioBlockQueue::play(const std::int16_t* samples, std::size_t frames)
{
  Clock& clock = processClock();
  std::int64_t deadline = -1;
  while (scheduled() >= m_limit) {
    const std::int64_t now = clock.nowMs();
    // Set once, at the first wait, from what is pending then; later turns do not extend it, so a
    // stalled device cannot hold the caller forever.
    if (deadline < 0)
      deadline = now + m_stream.durationMs(m_stream.pendingFrames()) + m_marginMs;
    if (now >= deadline)
      return false;
    clock.sleepMs(static_cast<int>(std::min<std::int64_t>(m_stepMs, deadline - now)));
  }
  m_stream.write(samples, frames);
  m_written += static_cast<std::int64_t>(frames);
  m_ends.push_back(m_written);
  return true;
}

bool AudioBlockQueue::close()
{
  const bool played = m_stream.drain(m_marginMs);
  // After a failed drain of a looping stream, this is what ends the loop and drops its samples.
  m_stream.clear();
  m_ends.clear();
  return played;
}

} // namespace lumivox
