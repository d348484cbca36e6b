#pragma once
#include "platform/vcl/Canvas.h"

#include <string>

namespace lumivox::web {

// The largest picture a page may show, per side, in pixels.
constexpr int MaxImageSide = 4096;

// A picture file (PNG, JPEG, GIF, ... whatever gdk-pixbuf reads) as pixels.
// Returns an empty image for bytes it cannot read, and for a picture wider
// or taller than MaxImageSide, which it refuses before decoding.
Image decodeImage(const std::string& Bytes);

} // namespace lumivox::web
