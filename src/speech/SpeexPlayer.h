#pragma once
#include "platform/os/Audio.h"
#include "platform/vcl/Strings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Speex speech in Ogg files (".spx"): decoded with libspeex and libogg, played
// through the wave-out player below, or decoded once into a ".wav" file that
// the system sound player plays.

// Plays an Ogg/Speex file to its end and returns then. False when the file
// cannot be opened, holds no usable Speex header, or the wave output cannot
// be opened or stops playing; the recorded voice then falls back to its
// outside voice. Diagnostics go to the standard error stream.
bool PlaySpeexStream(const AnsiString& Path);

// The wave-out player of PlaySpeexStream: one device at a time, each block
// queued on its own, at most 32 unplayed. Every wait is bounded by what is
// queued plus a margin.
int WaveOutOpen(double Rate, int Bits, int Channels); // 0, or -1 after a message
int WaveOutPlay(const short* Samples, int Bytes);     // Bytes, or -1
int WaveOutClose();                                   // 0; waits for the end
int ShowWaveOutError(const AnsiString& Text);         // -1, after a message box

// Decodes a Speex file into a 16-bit PCM wave file, written whole or not at
// all. True when the wave file was written.
bool DecodeSpeex(const AnsiString& InPath, const AnsiString& OutPath);
// "<name>.wav" for a path whose extension is ".spx" in any letter case, no
// folder; else the empty text.
AnsiString SpxToWavName(const AnsiString& Path);
// Plays a ".spx" sound through its ".wav": the one beside the program when it
// is there and not older than the ".spx", else one decoded now, beside the
// program or, where that folder cannot be written, in the user's cache
// folder. Stops any other sound first; true when the wave file is playing.
bool PlaySpeexFile(const AnsiString& Path);

namespace lumivox {

// Where decoded button sounds go when the program folder cannot take them:
// "$XDG_CACHE_HOME/lumivox/sounds", else "~/.cache/lumivox/sounds".
std::filesystem::path soundCacheDir();

// Installs the system sound player (platform/os/Mmsystem.h) with
// PlaySpeexFile behind the Speex sounds of platform/os/Sound.h.
void installSoundPlayer();

enum class SpeexResult {
  Played,       // the stream was decoded to its end
  NoSpeex,      // no Ogg page, or no packet at all
  BadHeader,    // the header packet is not a usable Speex header
  OutputFailed, // the output refused to open or to take samples
};

// What the decoder hands its samples to. open comes once, after the header;
// play with every kept piece of a frame. Either may refuse, which stops the
// run with OutputFailed.
struct SpeexOutput {
  std::function<bool(AudioFormat format)> open;
  std::function<bool(const std::int16_t* samples, std::size_t frames)> play;
};

// Decodes an Ogg/Speex stream read through read (which fills up to n bytes
// and returns how many, 0 at the end). Texts for the standard error stream
// are appended to diagnostics. The header is checked before anything is
// decoded: an unknown mode, a channel count other than 1 or 2, a rate outside
// 1 … 192000 or a frame larger than the frame buffer refuse the file.
SpeexResult decodeSpeexStream(const std::function<std::size_t(char* buffer, std::size_t n)>& read,
                              const SpeexOutput& output, std::string& diagnostics);

// The same over bytes in memory.
SpeexResult decodeSpeexBytes(std::string_view bytes, const SpeexOutput& output,
                             std::string& diagnostics);

} // namespace lumivox
