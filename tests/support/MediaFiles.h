#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Media files made at test time with sox, lame and gst-launch-1.0.
namespace lumivox::test {

struct Mp3Tags {
  std::string title;
  std::string artist;
  std::string album;
  std::string genre;
};

inline std::string quotedArg(const std::string& Text)
{
  std::string Out = "'";
  for (char c : Text)
    Out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return Out + "'";
}

inline bool runQuietly(const std::string& Command)
{
  const int Rc = std::system((Command + " >/dev/null 2>&1").c_str());
  EXPECT_EQ(Rc, 0) << Command;
  return Rc == 0;
}

// A stereo sine tone of seconds at 44.1 kHz, peak amplitude a fraction of
// full scale, as an MP3 with the tags given (none when all are empty).
inline std::filesystem::path makeMp3(const std::filesystem::path& File, double Seconds,
                                     const Mp3Tags& Tags = {}, double Amplitude = 0.5,
                                     int Hz = 1000)
{
  const std::filesystem::path Wave = File.string() + ".wav";
  runQuietly("sox -n -r 44100 -c 2 -b 16 " + quotedArg(Wave.string()) + " synth " +
             std::to_string(Seconds) + " sine " + std::to_string(Hz) + " vol " +
             std::to_string(Amplitude));
  std::string Lame = "lame --quiet -b 256 --id3v2-only";
  if (Tags.title.empty() && Tags.artist.empty() && Tags.album.empty() && Tags.genre.empty())
    Lame = "lame --quiet -b 256 -t";
  if (!Tags.title.empty())
    Lame += " --tt " + quotedArg(Tags.title);
  if (!Tags.artist.empty())
    Lame += " --ta " + quotedArg(Tags.artist);
  if (!Tags.album.empty())
    Lame += " --tl " + quotedArg(Tags.album);
  if (!Tags.genre.empty())
    Lame += " --ignore-tag-errors --tg " + quotedArg(Tags.genre);
  runQuietly(Lame + " " + quotedArg(Wave.string()) + " " + quotedArg(File.string()));
  std::filesystem::remove(Wave);
  return File;
}

// A silent video of one colour (0xRRGGBB), 160 x 120 at 10 frames a second,
// Theora in Ogg.
inline std::filesystem::path makeVideo(const std::filesystem::path& File, int Frames, unsigned Rgb)
{
  char Colour[16];
  std::snprintf(Colour, sizeof Colour, "0xff%06x", Rgb & 0xFFFFFFu);
  runQuietly("gst-launch-1.0 -q videotestsrc num-buffers=" + std::to_string(Frames) +
             " pattern=solid-color foreground-color=" + Colour +
             " ! video/x-raw,width=160,height=120,framerate=10/1 ! videoconvert ! theoraenc ! "
             "oggmux ! filesink location=" +
             quotedArg(File.string()));
  return File;
}

// The same with a stereo 1 kHz tone at half of full scale beside it, as
// long as the picture (Theora and Vorbis in Ogg).
inline std::filesystem::path makeVideoWithSound(const std::filesystem::path& File, int Frames,
                                                unsigned Rgb)
{
  char Colour[16];
  std::snprintf(Colour, sizeof Colour, "0xff%06x", Rgb & 0xFFFFFFu);
  const int Buffers = Frames * 4410 / 1024; // 1024 samples a buffer, 10 frames a second
  runQuietly("gst-launch-1.0 -q videotestsrc num-buffers=" + std::to_string(Frames) +
             " pattern=solid-color foreground-color=" + Colour +
             " ! video/x-raw,width=160,height=120,framerate=10/1 ! videoconvert ! theoraenc ! "
             "queue ! mux. audiotestsrc num-buffers=" +
             std::to_string(Buffers) +
             " freq=1000 volume=0.5 ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! "
             "vorbisenc ! queue ! mux. oggmux name=mux ! filesink location=" +
             quotedArg(File.string()));
  return File;
}

inline std::filesystem::path writeBytes(const std::filesystem::path& File, const std::string& Bytes)
{
  std::ofstream Out(File, std::ios::binary);
  Out << Bytes;
  return File;
}

// A wave file whose sound is in a codec no installed plugin decodes.
inline std::filesystem::path makeUndecodableWave(const std::filesystem::path& File)
{
  auto le = [](std::string& Out, unsigned Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
      Out.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
  };
  const std::string Data(8000, '\x55');
  std::string W = "RIFF";
  le(W, static_cast<unsigned>(36 + Data.size()), 4);
  W += "WAVEfmt ";
  le(W, 16, 4);
  le(W, 0x0161, 2); // a Windows Media Audio stream
  le(W, 2, 2);
  le(W, 44100, 4);
  le(W, 16000, 4);
  le(W, 4, 2);
  le(W, 16, 2);
  W += "data";
  le(W, static_cast<unsigned>(Data.size()), 4);
  W += Data;
  return writeBytes(File, W);
}

} // namespace lumivox::test
