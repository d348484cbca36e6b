#include "qw5/CaptionFitting.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/TntStdCtrls.h"

#include <cmath>
#include <limits>

bool IsCrOrLf(char16_t c)
{
  return c == u'\r' || c == u'\n';
}

namespace {

// Every maximal run of characters for which Inside holds is at most Width wide.
template <class Pred> bool runsFit(TCanvas& Canvas, const WideString& Text, int Width, Pred Inside)
{
  std::size_t i = 0;
  while (i < Text.size()) {
    if (!Inside(Text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < Text.size() && Inside(Text[j]))
      ++j;
    if (Canvas.TextWidth(Text.substr(i, j - i)) > Width)
      return false;
    i = j;
  }
  return true;
}

unsigned measureFlags(bool WordWrap, bool ShowAccelChar)
{
  return DT_CALCRECT | DT_CENTER | (WordWrap ? DT_WORDBREAK : 0u) |
         (ShowAccelChar ? 0u : DT_NOPREFIX);
}

bool textFits(TCanvas& Canvas, const WideString& Text, bool WordWrap, bool ShowAccelChar,
              int Height, int Width)
{
  TRect R(0, 0, Width, Height);
  if (Canvas.drawText(Text, R, measureFlags(WordWrap, ShowAccelChar)) > Height)
    return false;
  // A word wider than the box runs over its line instead of wrapping.
  if (!runsFit(Canvas, Text, Width, [](char16_t c) { return c > 32; }))
    return false;
  if (!WordWrap && !runsFit(Canvas, Text, Width, [](char16_t c) { return !IsCrOrLf(c); }))
    return false;
  return true;
}

} // namespace

bool TextFits(TCanvas& Canvas, const WideString& Text, bool WordWrap, int Height, int Width)
{
  return textFits(Canvas, Text, WordWrap, true, Height, Width);
}

bool CaptionFits(TCanvas& Canvas, const TTntLabel& Label)
{
  return textFits(Canvas, Label.Caption(), Label.WordWrap(), Label.ShowAccelChar(), Label.Height(),
                  Label.Width());
}

void GrowFontToFit(TCanvas& Canvas, const TTntLabel& Label)
{
  while (Canvas.Font.Size() <= 30) {
    const int Fitting = Canvas.Font.Size();
    Canvas.Font.SetSize(Fitting + 1);
    if (!CaptionFits(Canvas, Label)) {
      Canvas.Font.SetSize(Fitting);
      return;
    }
  }
}

void ShrinkFontToFit(TCanvas& Canvas, const TTntLabel& Label)
{
  while (Canvas.Font.Size() >= 6) {
    Canvas.Font.SetSize(Canvas.Font.Size() - 1);
    if (CaptionFits(Canvas, Label))
      return;
  }
}

int FitFontSize(const TTntLabel& Label)
{
  const WideString& Caption = Label.Caption();
  bool Blank = true;
  for (char16_t c : Caption)
    if (c > 32)
      Blank = false;
  if (Blank)
    return 72;
  // Measured as the label draws: its font at the screen's resolution.
  TCanvas Canvas;
  Canvas.Font = Label.Font();
  if (CaptionFits(Canvas, Label))
    GrowFontToFit(Canvas, Label);
  else
    ShrinkFontToFit(Canvas, Label);
  return Canvas.Font.Size();
}

namespace lumivox {

int truncatedProduct(int Value, double Factor)
{
  const double Product = static_cast<double>(Value) * Factor;
  double Whole = std::trunc(Product);
  if (Whole == Product) {
    // The rounded product landed on a whole number: the exact one may lie
    // just short of it, and truncation then takes the number below.
    const double Error = std::fma(static_cast<double>(Value), Factor, -Product);
    if (Product > 0 && Error < 0)
      Whole -= 1;
    else if (Product < 0 && Error > 0)
      Whole += 1;
  }
  if (Whole >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (Whole <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(Whole);
}

} // namespace lumivox
