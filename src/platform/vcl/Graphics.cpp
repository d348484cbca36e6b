/*
 * Resolves stored colours, does rectangle arithmetic and keeps a bitmap's pixels and canvas
 * together. The canvas is made on first use and draws straight on the image, so assignment,
 * resizing and loading all replace pixels through setImage, which rebinds it.
 */
#include "platform/vcl/Graphics.h"

#include "platform/os/Files.h"
#include "platform/vcl/Canvas.h"

#include <algorithm>
#include <array>

namespace {
// The classic Windows scheme, so screens look as they were designed.
constexpr std::array<TColor, 25> kSystemColors = {
    0xC8C8C8, 0xA56E3A, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};
} // namespace

TColor ColorToRGB(TColor Color)
{
  // System colours have the top bit set, so they are negative here. The low byte is the table
  // index: clBtnFace, 0x8000000F, takes entry 15 and gives 0xF0F0F0; an index past the table gives
  // black.
  if (Color < 0) {
    unsigned index = static_cast<unsigned>(Color) & 0xFF;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  return Color & 0xFFFFFF;
}

TRect IntersectRect(const TRect& A, const TRect& B)
{
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Rectangles that miss each other would come out with negative sizes; they become all zeros
  // instead.
  if (r.IsEmpty())
    return {};
  return r;
}

TRect OffsetRect(const TRect& R, int DX, int DY)
{
  return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

// ---- TBitmap ---------------------------------------------------------------------

TBitmap::TBitmap() : FImage(std::make_unique<lumivox::Image>()) {}

TBitmap::~TBitmap() = default;

// Copies the pixels only; the copy makes its own canvas when asked.
TBitmap::TBitmap(const TBitmap& Source) : FImage(std::make_unique<lumivox::Image>(*Source.FImage))
{
}

TBitmap& TBitmap::operator=(const TBitmap& Source)
{
  if (this != &Source)
    setImage(*Source.FImage);
  return *this;
}

int TBitmap::Width() const
{
  return FImage->width();
}

int TBitmap::Height() const
{
  return FImage->height();
}

bool TBitmap::Empty() const
{
  return FImage->empty();
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
  // An unchanged size keeps the pixels.
  if (AWidth == Width() && AHeight == Height())
    return;
  setImage(lumivox::Image(AWidth, AHeight));
}

TCanvas* TBitmap::Canvas()
{
  if (!FCanvas)
    FCanvas = std::make_unique<TCanvas>(*FImage);
  return FCanvas.get();
}

void TBitmap::setImage(lumivox::Image Image)
{
  // The canvas draws on the pixels it was bound to: unbind before they go.
  if (FCanvas)
    FCanvas->unbind();
  *FImage = std::move(Image);
  if (FCanvas)
    FCanvas->bind(*FImage);
}

void TBitmap::LoadFromFile(const AnsiString& FileName)
{
  // The file is loaded first, so a load that throws leaves the old picture.
  setImage(lumivox::Image::loadPng(FileName));
}

void TBitmap::SaveToFile(const AnsiString& FileName) const
{
  FImage->savePng(lumivox::mapPath(FileName));
}
