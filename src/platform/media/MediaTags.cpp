/*
 * Pulls tags and length out of a media file through TagLib and turns a length into display text.
 * The two halves meet at 0 seconds: reading leaves it for an unknown length, and formatting turns
 * it into an empty string.
 */
#include "platform/media/MediaTags.h"

#include "platform/os/CodePage.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>

#include <cstdio>
#include <exception>
#include <system_error>

namespace lumivox::media {

namespace {

WideString wide(const TagLib::String& Text)
{
  // True asks TagLib for UTF-8, which fromUtf8 needs; false would give Latin-1 and garble accented
  // letters.
  return fromUtf8(Text.to8Bit(true));
}

} // namespace

MediaTags readTags(const std::filesystem::path& file)
{
  MediaTags Tags;
  // Keeps the filesystem checks, which stand outside the try, from throwing on a file error.
  std::error_code Ec;
  // An empty file or one that is not there has nothing to say; TagLib is
  // spared it.
  if (!std::filesystem::is_regular_file(file, Ec) || std::filesystem::file_size(file, Ec) == 0)
    return Tags;
  try {
    TagLib::FileRef Ref(file.c_str(), true, TagLib::AudioProperties::Fast);
    if (Ref.isNull())
      return Tags;
    if (const TagLib::Tag* Tag = Ref.tag()) {
      Tags.title = wide(Tag->title());
      Tags.artist = wide(Tag->artist());
      Tags.album = wide(Tag->album());
      Tags.genre = wide(Tag->genre());
    }
    if (const TagLib::AudioProperties* Audio = Ref.audioProperties())
      Tags.seconds = Audio->lengthInSeconds() > 0 ? Audio->lengthInSeconds() : 0;
  } catch (const std::exception&) {
    // A fresh value drops fields filled before the throw.
    return MediaTags{}; // a file TagLib chokes on lists by its name
  }
  return Tags;
}

WideString durationText(int seconds)
{
  if (seconds <= 0)
    return {};
  char Text[32];
  const int H = seconds / 3600;
  // Minutes past the full hours: 3725 s gives 62 % 60 = 2, so "1:02:05".
  const int M = seconds / 60 % 60;
  const int S = seconds % 60;
  if (H > 0)
    std::snprintf(Text, sizeof Text, "%d:%02d:%02d", H, M, S);
  else
    std::snprintf(Text, sizeof Text, "%02d:%02d", M, S);
  return fromUtf8(Text);
}

} // namespace lumivox::media
