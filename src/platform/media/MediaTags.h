#pragma once
#include "platform/os/Strings.h"

#include <filesystem>

// What a media file says of itself: its tags and its length. Read with
// TagLib; a file TagLib cannot make sense of (damaged, empty, not media at
// all) has empty tags, never an error: the caller shows the file name.
namespace lumivox::media {

struct MediaTags {
  WideString title;
  WideString artist;
  WideString album;
  WideString genre;
  int seconds = 0; // 0 when unknown
};

MediaTags readTags(const std::filesystem::path& file);

// The length as the player shows it: "03:25", "1:02:03"; empty for 0.
WideString durationText(int seconds);

} // namespace lumivox::media
