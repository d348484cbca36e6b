// Any bytes as an Ogg/Speex file: the reader must refuse or decode them without
// reading or writing outside its buffers.
#include "speech/SpeexPlayer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The page checksum of Ogg. Mutated pages get a right one, so that the
// mutations reach the Speex packets instead of dying at the checksum.
std::uint32_t oggCrc(const std::uint8_t* p, std::size_t n)
{
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= static_cast<std::uint32_t>(p[i]) << 24;
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

void fixChecksums(std::string& bytes)
{
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  for (std::size_t at = bytes.find("OggS"); at != std::string::npos;
       at = bytes.find("OggS", at + 1)) {
    if (at + 27 > bytes.size())
      break;
    const std::size_t segments = p[at + 26];
    if (at + 27 + segments > bytes.size())
      break;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
      body += p[at + 27 + i];
    const std::size_t length = 27 + segments + body;
    if (at + length > bytes.size())
      break;
    for (int i = 0; i < 4; ++i)
      p[at + 22 + i] = 0;
    const std::uint32_t crc = oggCrc(p + at, length);
    for (int i = 0; i < 4; ++i)
      p[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::string bytes(reinterpret_cast<const char*>(data), size);
  fixChecksums(bytes);
  lumivox::AudioFormat format;
  std::size_t frames = 0;
  lumivox::SpeexOutput output;
  output.open = [&](lumivox::AudioFormat f) {
    format = f;
    return f.channels == 1 || f.channels == 2;
  };
  output.play = [&](const std::int16_t* samples, std::size_t n) {
    // Touch every sample handed over, so that a read past the frame shows.
    volatile std::int16_t sink = 0;
    for (std::size_t i = 0; i < n * static_cast<std::size_t>(format.channels); ++i)
      sink = static_cast<std::int16_t>(sink ^ samples[i]);
    frames += n;
    return frames < 10'000'000;
  };
  std::string diagnostics;
  lumivox::decodeSpeexBytes(bytes, output, diagnostics);
  return 0;
}
