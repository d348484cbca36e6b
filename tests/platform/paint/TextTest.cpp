#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using lumivox::Image;

bool samePixels(const Image& a, const Image& b)
{
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), std::size_t(a.width()) * a.height() * 4) == 0;
}

TEST(Text, TextLaidOutBeforeIsDrawnAndMeasuredAsTheFirstTime)
{
  // The same words in fonts that differ in one thing each, drawn one after
  // the other and then again in the other order: each must look as it did
  // the first time, and unlike the plain one.
  struct Variant {
    const char* what;
    std::function<void(TFont&)> font;
    bool marked = false; // "&" marks the letter after it
  };
  const Variant variants[] = {
      {"plain", [](TFont&) {}},
      {"bold", [](TFont& F) { F.Style = fsBold; }},
      {"italic", [](TFont& F) { F.Style = fsItalic; }},
      {"underlined", [](TFont& F) { F.Style = fsUnderline; }},
      {"struck out", [](TFont& F) { F.Style = fsStrikeOut; }},
      {"larger", [](TFont& F) { F.SetSize(14); }},
      {"another family", [](TFont& F) { F.Name = "Serif"; }},
      {"a marked letter", [](TFont&) {}, true},
  };
  auto draw = [](const Variant& v, int& width) {
    Image image(160, 40, clWhite);
    TCanvas canvas(image);
    canvas.Font.Name = "Sans";
    canvas.Font.SetSize(12);
    v.font(canvas.Font);
    canvas.Brush.Style = bsClear;
    TRect box = Rect(0, 0, 160, 40);
    canvas.drawText(AnsiString(v.marked ? "Gaze &words" : "Gaze words"), box,
                    DT_LEFT | DT_SINGLELINE);
    width = canvas.TextWidth(AnsiString("Gaze words"));
    return image;
  };
  std::vector<Image> first;
  std::vector<int> widths;
  for (const Variant& v : variants) {
    int width = 0;
    first.push_back(draw(v, width));
    widths.push_back(width);
  }
  for (std::size_t i = std::size(variants); i-- > 0;) {
    SCOPED_TRACE(variants[i].what);
    int width = 0;
    EXPECT_TRUE(samePixels(draw(variants[i], width), first[i]));
    EXPECT_EQ(width, widths[i]);
    if (i > 0) {
      EXPECT_FALSE(samePixels(first[i], first[0]));
    }
  }
  EXPECT_GT(widths[5], widths[0]); // the larger font measures wider
}

TEST(Text, AMeasureForPrintIsNotTheScreensMeasure)
{
  // Printer canvases lay text out at their own resolution, never with what
  // the screen laid out.
  TCanvas screen;
  screen.Font.SetSize(12);
  const int onScreen = screen.TextWidth(AnsiString("Printed letters"));
  TCanvas printer;
  printer.Font.SetSize(12);
  printer.measureForPrint(600);
  EXPECT_GT(printer.TextWidth(AnsiString("Printed letters")), onScreen * 5);
}

} // namespace
