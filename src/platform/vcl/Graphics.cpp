#include "platform/vcl/Graphics.h"

#include <array>

namespace {
// The classic Windows scheme, so screens look as they were designed.
constexpr std::array<TColor, 25> kSystemColors = {
    0xC8C8C8, 0xA56E3A, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};
}  // namespace

TColor ColorToRGB(TColor Color)
{
  if (Color < 0) {
    unsigned index = static_cast<unsigned>(Color) & 0xFF;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  return Color & 0xFFFFFF;
}
