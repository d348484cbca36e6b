#pragma once
#include "platform/vcl/Strings.h"

class TCanvas;
class TTntLabel;

// Caption fitting of the grid buttons. Measuring goes through the canvas's
// own line breaker, the one that draws, and on the wide caption as it is
// drawn: a caption that fits here is shown whole, in every script.

// True for carriage return and line feed.
bool IsCrOrLf(char16_t c);
// The text fits a box of Width x Height at the canvas font: its lines (broken
// at words when WordWrap) are no taller than the box, no word is wider than
// it, and without WordWrap no line is wider either.
bool TextFits(TCanvas& Canvas, const WideString& Text, bool WordWrap, int Height, int Width);
// TextFits of the label's caption at the canvas font, in the label's box.
bool CaptionFits(TCanvas& Canvas, const TTntLabel& Label);
// Raise the canvas font by 1 while the size is at most 30 and the caption
// still fits; the last fitting size stays.
void GrowFontToFit(TCanvas& Canvas, const TTntLabel& Label);
// Lower the canvas font by 1 while the size is at least 6, until the caption
// fits.
void ShrinkFontToFit(TCanvas& Canvas, const TTntLabel& Label);
// The largest font size (up to 31, down to 5) at which the label's caption
// fits its box; 72 for a blank caption. The label's own font is untouched.
int FitFontSize(const TTntLabel& Label);

namespace lumivox {

// Value x Factor truncated toward zero, taken on the exact product of the
// integer and the double as stored: 100 x 0.3 gives 29 and 10 x 1.2 gives 11,
// since neither double reaches the decimal it was written as.
int truncatedProduct(int Value, double Factor);

} // namespace lumivox
