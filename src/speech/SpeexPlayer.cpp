/*
 * Decodes Ogg/Speex and hands the samples to a pair of callbacks, so one decoding loop serves both
 * live playing and conversion to a wave file. Input passes from pieces to Ogg pages, to packets,
 * to frames; the first packet must yield a decoder before the output is opened. Live playing goes
 * through one process-wide wave-out device that is opened, fed and closed in that order. Button
 * sounds are decoded once into a wave file, which is reused while it is not older than its source.
 */
#include "speech/SpeexPlayer.h"

#include "platform/os/Files.h"
#include "platform/os/Mmsystem.h"
#include "platform/os/Sound.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SysUtils.h"

#include <ogg/ogg.h>
#include <speex/speex.h>
#include <speex/speex_callbacks.h>
#include <speex/speex_header.h>
#include <speex/speex_stereo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace lumivox {

namespace {

// One decoded frame, all channels, in samples.
constexpr int kFrameBuffer = 2000;
// The input is read in pieces of this many bytes.
constexpr std::size_t kReadPiece = 200;
// Granule arithmetic from the file is kept far from the limits of 64 bits;
// any skip beyond this cuts a whole frame anyway.
constexpr std::int64_t kSkipLimit = std::int64_t{1} << 40;

// fmt must hold exactly one %lld and no other conversion; a result longer than 159 characters is
// cut.
std::string format(const char* fmt, long long value)
{
  char text[160];
  std::snprintf(text, sizeof text, fmt, value);
  return text;
}

// The state of one decoding run.
struct Run {
  int framesPerPacket = 2;
  int frameSize = 0;
  // Zero means that the header's rate is taken.
  int rate = 0;
  // Minus one means that the header's channel count is taken.
  int channels = -1;
  int extraHeaders = 0;
  // Created and destroyed by decodeSpeexStream; the decoder's stereo handler writes to it through
  // this pointer.
  SpeexStereoState* stereo = nullptr;
  SpeexCallback callback{};
};

// A decoder for the header packet, or none after a diagnostic.
void* readSpeexHeader(const ogg_packet& packet, int enhance, Run& run, std::string& diagnostics)
{
  if (packet.bytes <= 0 || packet.bytes > (1 << 20)) {
    diagnostics += "Cannot read header\n";
    return nullptr;
  }
  // The fields as the file has them: libspeex quietly bends some of them into
  // range, and a file that lies about its channels is refused, not guessed at.
  SpeexHeader raw{};
  // A packet shorter than the header structure skips this check and is left to
  // speex_packet_to_header. The bytes are copied because the packet data need not be aligned for
  // the structure.
  if (static_cast<std::size_t>(packet.bytes) >= sizeof raw) {
    std::memcpy(&raw, packet.packet, sizeof raw);
    if (raw.mode < 0 || raw.mode >= SPEEX_NB_MODES) {
      diagnostics +=
          format("Mode number %lld does not (yet/any longer) exist in this version\n", raw.mode);
      return nullptr;
    }
    if (raw.nb_channels != 1 && raw.nb_channels != 2) {
      diagnostics += format("Cannot play %lld channels\n", raw.nb_channels);
      return nullptr;
    }
  }
  // The deleter releases the header on every early return below.
  std::unique_ptr<SpeexHeader, void (*)(void*)> header(
      speex_packet_to_header(reinterpret_cast<char*>(packet.packet),
                             static_cast<int>(packet.bytes)),
      speex_header_free);
  if (!header) {
    diagnostics += "Cannot read header\n";
    return nullptr;
  }
  if (header->mode < 0 || header->mode >= SPEEX_NB_MODES) {
    diagnostics +=
        format("Mode number %lld does not (yet/any longer) exist in this version\n", header->mode);
    return nullptr;
  }
  if (header->speex_version_id > 1) {
    diagnostics += format("This file was encoded with Speex bit-stream version %lld, which I don't "
                          "know how to decode\n",
                          header->speex_version_id);
    return nullptr;
  }
  // The mode was checked above, so the index lies inside the library's table. The two tests that
  // follow let only an equal bit-stream version through.
  const SpeexMode* mode = speex_mode_list[header->mode];
  if (mode->bitstream_version < header->mode_bitstream_version) {
    diagnostics += "The file was encoded with a newer version of Speex. You need to upgrade in "
                   "order to play it.\n";
    return nullptr;
  }
  if (mode->bitstream_version > header->mode_bitstream_version) {
    diagnostics += "The file was encoded with an older version of Speex. You would need to "
                   "downgrade the version in order to play it.\n";
    return nullptr;
  }
  // Checked before a decoder exists: the frame buffers and the device take one
  // or two channels at a sane rate, nothing else.
  if (header->nb_channels != 1 && header->nb_channels != 2) {
    diagnostics += format("Cannot play %lld channels\n", header->nb_channels);
    return nullptr;
  }
  const int rate = run.rate != 0 ? run.rate : header->rate;
  if (rate < 1 || rate > 192000) {
    diagnostics += format("Cannot play at a rate of %lld\n", rate);
    return nullptr;
  }
  void* decoder = speex_decoder_init(mode);
  if (!decoder) {
    diagnostics += "Decoder initialization failed.\n";
    return nullptr;
  }
  speex_decoder_ctl(decoder, SPEEX_SET_ENH, &enhance);
  speex_decoder_ctl(decoder, SPEEX_GET_FRAME_SIZE, &run.frameSize);
  // The buffer must hold the frame after stereo expansion: 640 samples in two channels need 1280
  // of the 2000 places. The decoder has no owner yet, so it is destroyed here on refusal.
  if (run.frameSize <= 0 || run.frameSize * header->nb_channels > kFrameBuffer) {
    diagnostics += format("Frame size %lld does not fit the frame buffer\n", run.frameSize);
    speex_decoder_destroy(decoder);
    return nullptr;
  }
  // Stereo data travels as in-band messages inside the Speex frames; this handler collects it in
  // run.stereo, where speex_decode_stereo later finds it.
  if (run.channels != 1) {
    run.callback.callback_id = SPEEX_INBAND_STEREO;
    run.callback.func = speex_std_stereo_request_handler;
    run.callback.data = run.stereo;
    speex_decoder_ctl(decoder, SPEEX_SET_HANDLER, &run.callback);
  }
  run.rate = rate;
  speex_decoder_ctl(decoder, SPEEX_SET_SAMPLING_RATE, &run.rate);
  run.framesPerPacket = header->frames_per_packet;
  if (run.channels == -1)
    run.channels = header->nb_channels;
  run.extraHeaders = header->extra_headers;
  return decoder;
}

} // namespace

// Each round reads one piece and then drains the pages it completed, so memory use does not grow
// with the length of the file. Every exit from the loop leads to the common cleanup at the end,
// which is why failures set result and stop instead of returning.
SpeexResult decodeSpeexStream(const std::function<std::size_t(char*, std::size_t)>& read,
                              const SpeexOutput& output, std::string& diagnostics)
{
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  bool streamInit = false;
  SpeexBits bits;
  speex_bits_init(&bits);
  Run run;
  run.stereo = speex_stereo_state_init();
  void* decoder = nullptr;

  std::int64_t packetCount = 0;
  std::int64_t lastGranule = 0;
  std::int64_t skip = 0;
  bool endOfStream = false;
  bool sawPacket = false;
  SpeexResult result = SpeexResult::Played;
  float output32[kFrameBuffer];
  std::int16_t output16[kFrameBuffer];

  bool stop = false;
  while (!stop) {
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(kReadPiece));
    if (!buffer)
      break;
    const std::size_t got = read(buffer, kReadPiece);
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    // Any result but 1 means that no whole page is ready, so another piece is read.
    while (!stop && ogg_sync_pageout(&sync, &page) == 1) {
      // The first page's serial number chooses the logical stream; libogg refuses pages with
      // another number.
      if (!streamInit) {
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        streamInit = true;
      }
      ogg_stream_pagein(&stream, &page);
      const std::int64_t granule = ogg_page_granulepos(&page);
      const std::int64_t pagePackets = ogg_page_packets(&page);
      skip = 0;
      // A granule position counts the samples up to the end of a page, so its difference from the
      // decoded amount tells how much to cut. The header page gives no skip, as the frame size is
      // still 0 there, and an overflow in the sum leaves the skip at 0.
      if (granule > 0 && run.frameSize > 0) {
        std::int64_t s = 0;
        const std::int64_t perPacket =
            static_cast<std::int64_t>(run.frameSize) * std::max(run.framesPerPacket, 0);
        if (!__builtin_mul_overflow(pagePackets, perPacket, &s) &&
            !__builtin_add_overflow(s, lastGranule, &s) && !__builtin_sub_overflow(s, granule, &s))
          skip = std::clamp(s, -kSkipLimit, kSkipLimit);
        // The sign selects the end to cut: positive trims the start of the page, negative its
        // tail. With 10 packets of 160 samples after granule 8000 and a last granule of 9500, 1600
        // + 8000 - 9500 gives 100, so -100 drops the final 100 samples.
        if (ogg_page_eos(&page))
          skip = -skip;
      }
      lastGranule = granule;
      std::int64_t packetNo = 0;
      ogg_packet packet;
      while (!endOfStream && ogg_stream_packetout(&stream, &packet) == 1) {
        sawPacket = true;
        const std::int64_t number = packetCount++;
        if (number == 0) {
          decoder = readSpeexHeader(packet, 1, run, diagnostics);
          if (!decoder) {
            result = SpeexResult::BadHeader;
            stop = true;
            break;
          }
          // A header that gives no frame count would otherwise leave every packet undecoded.
          if (run.framesPerPacket <= 0)
            run.framesPerPacket = 1;
          if (!output.open(AudioFormat{run.rate, run.channels})) {
            diagnostics += "Can't access WAVE OUT\n";
            result = SpeexResult::OutputFailed;
            stop = true;
            break;
          }
          continue;
        }
        // With two extra headers, packets 1 to 3 are passed over and audio starts at packet 4.
        if (number <= 1 + static_cast<std::int64_t>(run.extraHeaders))
          continue; // the comment packet and the extra headers
        // Counts audio packets from 1 within this page, so that the first and the last one can be
        // recognised for trimming.
        ++packetNo;
        // Noted before the size check, so an empty last packet still ends the stream. No packet is
        // taken after it, though the input is read on to its end.
        if (packet.e_o_s)
          endOfStream = true;
        if (packet.bytes <= 0 || packet.bytes > (1 << 24))
          continue;
        speex_bits_read_from(&bits, reinterpret_cast<char*>(packet.packet),
                             static_cast<int>(packet.bytes));
        for (int j = 0; j < run.framesPerPacket; ++j) {
          const int ret = speex_decode(decoder, &bits, output32);
          // Minus one marks the end of the packet's frames and is no error. Minus two, like the
          // overrun below, drops the rest of this packet only; decoding goes on with the next, and
          // the result can still be Played.
          if (ret == -1)
            break;
          if (ret == -2) {
            diagnostics += "Decoding error: corrupted stream?\n";
            break;
          }
          // A negative remainder means that the frame was decoded from bits beyond the packet's
          // end, so it is not played.
          if (speex_bits_remaining(&bits) < 0) {
            diagnostics += "Decoding overflow: corrupted stream?\n";
            break;
          }
          // Expands the mono frame in place to interleaved left and right samples, doubling the
          // values in output32.
          if (run.channels == 2)
            speex_decode_stereo(output32, run.frameSize, run.stereo);
          const int count = run.frameSize * run.channels;
          for (int i = 0; i < count; ++i) {
            // The limit keeps the conversion within 16 bits. Adding a half before rounding down
            // gives the nearest integer: 1.4 becomes 1 and 1.6 becomes 2.
            const float v = std::clamp(output32[i], -32000.0f, 32000.0f);
            output16[i] = static_cast<std::int16_t>(std::floor(v + 0.5f));
          }
          std::int64_t kept = run.frameSize;
          std::int64_t offset = 0;
          // A skip as long as the frame or longer leaves kept at zero or below, so the whole frame
          // is dropped; later frames are not shortened.
          if (packetNo == 1 && j == 0 && skip > 0) {
            kept = run.frameSize - skip;
            offset = skip;
          }
          if (packetNo == pagePackets && skip < 0) {
            // Counts what is left from this frame to the end of the packet, less the cut. With two
            // frames of 160 and a skip of -200, frame 0 keeps 320 - 200 = 120 samples, and frame 1
            // gets -40, which becomes 0.
            kept = static_cast<std::int64_t>(run.framesPerPacket - j) * run.frameSize + skip;
            kept = std::clamp<std::int64_t>(kept, 0, run.frameSize);
            offset = 0;
          }
          // The test of kept comes first, because an offset from a large skip may lie outside the
          // buffer. Offset counts frames of all channels, hence the multiplication.
          if (kept > 0 &&
              !output.play(output16 + offset * run.channels, static_cast<std::size_t>(kept))) {
            result = SpeexResult::OutputFailed;
            stop = true;
            break;
          }
        }
        if (stop)
          break;
      }
    }
    // Tested after the pages are drained, so those completed by the last piece are still decoded.
    if (got == 0)
      break;
  }

  // The decoder goes before the stereo state, since its handler holds a pointer to that state.
  if (decoder)
    speex_decoder_destroy(decoder);
  else
    diagnostics += "This doesn't look like a Speex file\n";
  if (!decoder && result == SpeexResult::Played)
    result = sawPacket ? SpeexResult::BadHeader : SpeexResult::NoSpeex;
  speex_bits_destroy(&bits);
  speex_stereo_state_destroy(run.stereo);
  if (streamInit)
    ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return result;
}

// The view needs to stay valid only during the call. Once at reaches the end, the reader returns
// 0, which ends the stream.
SpeexResult decodeSpeexBytes(std::string_view bytes, const SpeexOutput& output,
                             std::string& diagnostics)
{
  std::size_t at = 0;
  return decodeSpeexStream(
      [&](char* buffer, std::size_t n) {
        const std::size_t count = std::min(n, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, count);
        at += count;
        return count;
      },
      output, diagnostics);
}

// ---- The wave-out player ------------------------------------------------------------

namespace {

// A queue of blocks may overrun its duration by this much before the device is
// taken as stuck.
constexpr int kWaveOutMarginMs = 1000;

// The queue is built on the stream, so it must go first. Members are destroyed in reverse order,
// which keeps that rule at program exit too.
struct WaveOut {
  std::unique_ptr<AudioStream> stream;
  std::unique_ptr<AudioBlockQueue> blocks;
};

WaveOut& waveOut()
{
  static WaveOut device;
  return device;
}

} // namespace

} // namespace lumivox

// The fixed -1 lets WaveOutOpen report and fail in one return statement.
int ShowWaveOutError(const AnsiString& Text)
{
  MessageBoxA(Text, " \n 0.7.0\n: Error Message . . .", MB_OK | MB_ICONWARNING);
  return -1;
}

int WaveOutOpen(double Rate, int Bits, int Channels)
{
  lumivox::WaveOut& out = lumivox::waveOut();
  // An earlier device is played out and released before its place is taken; this also means that a
  // refused format leaves no device open.
  WaveOutClose();
  lumivox::AudioDriver& driver = lumivox::audioDriver();
  if (!driver.hasDevice())
    return ShowWaveOutError("No audio device present.");
  const double rounded = std::floor(Rate + 0.5);
  // The range is written as a negated condition so that a rate that is not a number is refused as
  // well.
  if (Bits != 16 || (Channels != 1 && Channels != 2) || !(rounded >= 1 && rounded <= 192000))
    return ShowWaveOutError("This audio format is not supported.");
  std::string error;
  out.stream = driver.open(lumivox::AudioFormat{static_cast<int>(rounded), Channels}, error);
  if (!out.stream)
    return ShowWaveOutError("Unknown media error.");
  out.blocks =
      std::make_unique<lumivox::AudioBlockQueue>(*out.stream, 32, 26, lumivox::kWaveOutMarginMs);
  return 0;
}

int WaveOutPlay(const short* Samples, int Bytes)
{
  lumivox::WaveOut& out = lumivox::waveOut();
  if (!out.stream || Bytes < 0)
    return -1;
  // A frame is one 16-bit sample per channel: 1280 bytes are 640 mono frames or 320 stereo frames.
  const int frameBytes = 2 * out.stream->format().channels;
  if (!out.blocks->play(Samples, static_cast<std::size_t>(Bytes / frameBytes)))
    return -1;
  return Bytes;
}

// Closing the queue waits for the sound still in it; only then may the stream it uses be released.
// With nothing open this does nothing, so WaveOutOpen can call it every time.
int WaveOutClose()
{
  lumivox::WaveOut& out = lumivox::waveOut();
  if (out.blocks)
    out.blocks->close();
  out.blocks.reset();
  out.stream.reset();
  return 0;
}

bool PlaySpeexStream(const AnsiString& Path)
{
  const std::filesystem::path file = lumivox::resolveForReading(Path);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "%s: %s\n", Path.c_str(), std::strerror(errno));
    return false;
  }
  std::string diagnostics;
  bool opened = false;
  lumivox::SpeexOutput output;
  // Remembers whether the device was opened, so that a file refused at its header does not close a
  // device this call never touched.
  output.open = [&](lumivox::AudioFormat format) {
    opened = WaveOutOpen(format.rate, 16, format.channels) == 0;
    return opened;
  };
  output.play = [&](const std::int16_t* samples, std::size_t frames) {
    // The stream exists here, because the decoder sends samples only after open has succeeded.
    const int bytes = static_cast<int>(frames) * 2 * lumivox::waveOut().stream->format().channels;
    if (WaveOutPlay(samples, bytes) >= 0)
      return true;
    diagnostics += "The sound device stopped playing\n";
    return false;
  };
  const lumivox::SpeexResult result = lumivox::decodeSpeexStream(
      [in](char* buffer, std::size_t n) { return std::fread(buffer, 1, n, in); }, output,
      diagnostics);
  // Waits for the queued blocks, so the function returns after the sound has ended and not merely
  // after decoding.
  if (opened)
    WaveOutClose();
  std::fclose(in);
  // Printed even after success, as damaged packets leave texts behind without failing the run.
  if (!diagnostics.empty())
    std::fputs(diagnostics.c_str(), stderr);
  return result == lumivox::SpeexResult::Played;
}

// ---- Button sounds ---------------------------------------------------------------

bool DecodeSpeex(const AnsiString& InPath, const AnsiString& OutPath)
{
  std::string bytes;
  if (!lumivox::readFile(lumivox::resolveForReading(InPath), bytes))
    return false;
  lumivox::WaveData wave;
  lumivox::SpeexOutput output;
  output.open = [&](lumivox::AudioFormat format) {
    wave.format = format;
    return true;
  };
  output.play = [&](const std::int16_t* samples, std::size_t frames) {
    // The callback counts frames, while the vector holds single samples: 320 stereo frames append
    // 640 values.
    wave.samples.insert(wave.samples.end(), samples,
                        samples + frames * static_cast<std::size_t>(wave.format.channels));
    return true;
  };
  std::string diagnostics;
  // The samples stay in memory until the whole stream has decoded, so a bad file leaves the output
  // path untouched.
  if (lumivox::decodeSpeexBytes(bytes, output, diagnostics) != lumivox::SpeexResult::Played)
    return false;
  // A folder that cannot be written becomes a plain false, which lets PlaySpeexFile try the cache
  // instead.
  try {
    lumivox::writeFileAtomic(lumivox::mapPath(OutPath), lumivox::waveFileBytes(wave));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

AnsiString SpxToWavName(const AnsiString& Path)
{
  if (LowerCase(ExtractFileExt(Path)) != ".spx")
    return "";
  const AnsiString Name = ExtractFileName(Path);
  // The extension was just found to be four characters long, so "Click.SPX" gives "Click.wav".
  return Name.substr(0, Name.size() - 4) + ".wav";
}

namespace lumivox {

std::filesystem::path soundCacheDir()
{
  // A relative path in the variable is ignored, so the cache does not depend on the current
  // folder.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return std::filesystem::path(cache) / "lumivox" / "sounds";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "lumivox" / "sounds";
  return std::filesystem::temp_directory_path() / "lumivox-sounds";
}

namespace {

// A wave file that exists and is at least as new as its Speex source.
bool upToDate(const std::filesystem::path& wave, const std::filesystem::path& speex)
{
  std::error_code error;
  if (!std::filesystem::is_regular_file(wave, error))
    return false;
  const auto waveTime = std::filesystem::last_write_time(wave, error);
  if (error)
    return false;
  const auto speexTime = std::filesystem::last_write_time(speex, error);
  // When the source's time cannot be read, the existing wave file counts as current.
  return error || speexTime <= waveTime;
}

} // namespace

void installSoundPlayer()
{
  // The system player must be installed first: its slot is then copied, and only the Speex entry
  // is replaced.
  installSystemSoundPlayer();
  SoundPlayer player = soundPlayerSlot();
  player.playSpeex = [](const std::filesystem::path& file) { return PlaySpeexFile(file.string()); };
  setSoundPlayer(std::move(player));
}

} // namespace lumivox

bool PlaySpeexFile(const AnsiString& Path)
{
  const AnsiString W = Trim(SpxToWavName(Path));
  if (W.empty())
    return false;
  const std::filesystem::path speex = lumivox::resolveForReading(Path);
  std::filesystem::path F = lumivox::programDir() / W;
  // Decoding is tried only when the wave file is missing or older than its source. F keeps the
  // program folder's path until a cached file proves usable.
  if (!lumivox::upToDate(F, speex) && !DecodeSpeex(speex.string(), F.string())) {
    // The program folder may be read-only: the user's cache takes the sound.
    std::error_code error;
    const std::filesystem::path cached = lumivox::soundCacheDir() / W;
    // A failure to create the folder is not checked here; it shows when the decoding below cannot
    // write.
    std::filesystem::create_directories(cached.parent_path(), error);
    if (lumivox::upToDate(cached, speex) || DecodeSpeex(speex.string(), cached.string()))
      F = cached;
    else if (!std::filesystem::is_regular_file(F, error))
      return false; // else an older wave file is better than silence
  }
  // Stops the current sound before the new one starts; the second call returns at once while the
  // sound plays.
  PlaySoundA(nullptr, nullptr, SND_SYNC);
  return PlaySoundA(F.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}
