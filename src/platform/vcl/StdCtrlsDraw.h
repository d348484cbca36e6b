#pragma once
#include "platform/vcl/Graphics.h"

class TCanvas;

// Drawing the standard controls share; for the layer's own controls only.
namespace lumivox {

// The height of a line of text in Font.
int fontLineHeight(const TFont& Font);
// Fills R with Color.
void paintFace(TCanvas& Canvas, const TRect& R, TColor Color);

// The thickness of the scroll bar edits and list boxes draw at their side.
constexpr int kScrollBarWidth = 16;
// The length of each arrow button of a scroll bar in Bar: square, unless the
// bar is too short for two square ones.
int scrollBarArrow(const TRect& Bar, bool Horizontal);
// A scroll bar in Bar: two arrow buttons and, when there is something to
// scroll and room for it, the thumb. Position runs from 0 to Range; Page is
// what one view shows in the same units (0: the thumb is as long as an arrow).
// Depth is the bevel of the buttons and the thumb.
void paintScrollBar(TCanvas& Canvas, const TRect& Bar, bool Horizontal, int Position, int Range,
                    int Page, int Depth);

// The row a list's arrow, Home, End or page key leads to from Index (-1:
// none chosen) among Count rows, Page rows a page; -1 for any other key.
int listKeyTarget(WORD Key, int Index, int Count, int Page);

} // namespace lumivox
