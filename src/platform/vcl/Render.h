#pragma once
#include "platform/vcl/Canvas.h"

#include <string>
#include <vector>

class TForm;

// Pictures of forms. The same paint code serves the window, PNG files and
// PDF pages: each control paints itself through TCanvas, bottom to top.
namespace lumivox {

// Paints the form's client area onto the canvas, whose (0, 0) is taken as
// the client's top-left. Windowed controls (the form too) are first filled
// with their Color unless Transparent; then each control's Paint runs with
// the canvas's origin at its client (0, 0), clipped to its bounds and its
// parents' client areas, with Brush = its Color, Pen = black, Font = its
// Font. Hidden controls and their children are left out. An exception from a
// Paint is shown the way the loop shows it, and painting goes on.
void paintForm(TForm& form, TCanvas& canvas);

// The client area as an image of its size.
Image renderForm(TForm& form);
// The same into an image kept from the last time: its pixels are reused
// when the size is still the client's. With areas (client coordinates) and
// the image holding the form's last picture, only those parts are painted
// anew; a new size paints it whole. Returns the parts painted.
//
// With LUMIVOX_CHECK_PAINT set in the environment (the tests set it), every
// partial picture is checked against a whole one; a difference means a
// change that invalidated too little, and ends the program with where it is.
std::vector<TRect> renderFormInto(TForm& form, Image& image,
                                  const std::vector<TRect>* areas = nullptr);
// Written whole or not at all; throws EInOutError.
void renderToPng(TForm& form, const std::string& path);
// The form's picture, scaled into R of a canvas (a printer page).
void renderInto(TForm& form, TCanvas& canvas, const TRect& R);

// The frame and caption bar of a top-level form with a border, drawn where
// the form lies on the screen; the canvas's origin is where the screen's
// (0, 0) lies on it. Nothing for a borderless form.
void paintFrame(TForm& form, TCanvas& canvas);
// An area of the screen as the user sees it: the desktop colour, then every
// form on the screen, bottom to top, each with its frame.
Image renderScreen(const TRect& area);

} // namespace lumivox
