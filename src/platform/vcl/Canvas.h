#pragma once
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Drawing surfaces and the canvas that draws on them. Cairo and Pango stay in
// Canvas.cpp: nothing here names them.

namespace lumivox {

// ---- Render targets -------------------------------------------------------------

// Pixels in memory, 32 bits each (0xAARRGGBB, alpha premultiplied), rows
// without padding. Forms render into one; tests read it back pixel by pixel.
class Image {
public:
  Image() = default;
  // A new image filled with an opaque colour (system colours are resolved).
  Image(int width, int height, TColor fill = clWhite);

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool empty() const { return m_width <= 0 || m_height <= 0; }

  // The colour at a pixel as 0x00BBGGRR, the way TColor holds it (a pixel
  // that is not opaque reads as composed over black). clNone outside.
  TColor at(int x, int y) const;
  std::uint32_t argb(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }
  void fill(TColor color);

  // Written whole or not at all; throws EInOutError.
  void savePng(const std::string& path) const;
  // Throws EInOutError when the file is missing or is not a PNG.
  static Image loadPng(const std::string& path);

  std::uint32_t* data() { return m_pixels.data(); }
  const std::uint32_t* data() const { return m_pixels.data(); }
  int strideBytes() const { return m_width * 4; }

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint32_t> m_pixels;
};

// The bands of rows that differ between two pictures of w x h pixels (each
// row `stride` pixels after the one before), each band as wide as its
// changes; few enough to send one by one, else one rectangle around them.
std::vector<TRect> changedBands(const std::uint32_t* before, int beforeStride,
                                const std::uint32_t* after, int afterStride, int w, int h);

// A PDF document being written into memory, one page after the other, every
// page of the same size. Nothing reaches the disk until the caller writes
// bytes() out (with writeFileAtomic), so a failed job leaves no half file.
class PdfDocument {
public:
  PdfDocument(double widthPoints, double heightPoints);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  double widthPoints() const { return m_width; }
  double heightPoints() const { return m_height; }
  // Ends the page drawn so far; the next drawing goes on a new page.
  void newPage();
  // Ends the last page and the document; the canvases bound to it must be
  // unbound first. Returns the document's bytes; later calls return the same.
  const std::string& finish();
  // Pages begun so far (the page being drawn counts).
  int pageCount() const { return m_pages; }

  struct Impl;
  Impl& impl() { return *m_impl; }

private:
  double m_width;
  double m_height;
  int m_pages = 1;
  std::unique_ptr<Impl> m_impl;
};

// ---- Text layout ------------------------------------------------------------------

// One line as the line breaker cut it: what is drawn, which characters carry
// the accelerator underline, and the size it takes with the canvas font.
struct TextLine {
  WideString text;
  std::vector<int> underlined; // indices into text, ascending
  int width = 0;
  int height = 0;
};

} // namespace lumivox

// ---- DrawText formats ---------------------------------------------------------------
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004; // the block of lines, not only a single line
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_HIDEPREFIX = 0x00100000; // "&" handled, nothing underlined

// A canvas draws primitives on the image or PDF page it is bound to, in pixels
// of that target; an unbound canvas still measures text (controls measure
// before they are shown) and ignores drawing.
//
// Coordinates are the painting control's own: painting sets the origin and
// the clip for each control (setOrigin, setClip). Brush, Pen and Font are read
// at each call, so code sets them and then draws, as with the class library:
//  - FillRect fills with the brush only; Rectangle, RoundRect and Ellipse fill
//    with the brush (unless bsClear) and outline with the pen (unless psClear).
//  - An outline of pen width w lies inside the rectangle for psInsideFrame and
//    is centred on its edge pixels otherwise; shapes are not anti-aliased, so
//    their pixels are exact. Ellipses and round corners are smoothed.
//  - Text is drawn with its top at Y in Font.Color; when the brush is solid,
//    the text's cell is filled with the brush colour first (as the class
//    library's opaque background); set Brush.Style = bsClear for transparent
//    text.
//  - 8-bit text is decoded by Font.Charset (ANSI and DEFAULT → the process
//    ANSI code page, SHIFTJIS_CHARSET → 932, GB2312_CHARSET → 936); the wide
//    overloads take UTF-16 as it is. Characters the font lacks come from
//    fontconfig's fallback (Japanese and Chinese through Noto CJK).
//  - Fonts: "Arial" → Liberation Sans, "MS Sans Serif" → DejaVu Sans and the
//    other Windows names to their stand-ins; sizes are points at the canvas's
//    PixelsPerInch (96 on screen).
class TCanvas {
public:
  TCanvas();
  explicit TCanvas(lumivox::Image& target);
  TCanvas(lumivox::PdfDocument& target, int pixelsPerInch);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // ---- Target ------------------------------------------------------------------
  // The image must outlive the binding and keep its size while bound.
  void bind(lumivox::Image& target);
  void bind(lumivox::PdfDocument& target, int pixelsPerInch);
  void unbind();
  // Unbound, but measuring text as a PDF page at this resolution does (a
  // printer's canvas between jobs).
  void measureForPrint(int pixelsPerInch);
  bool isBound() const;
  // Size of the target in pixels (0, 0 when unbound).
  TSize targetSize() const;
  int PixelsPerInch() const { return FPixelsPerInch; }
  // The canvas itself stands for the Windows device context.
  TCanvas* Handle() { return this; }

  // ---- Tools ---------------------------------------------------------------------
  TBrush Brush;
  TPen Pen;
  TFont Font;
  TPoint PenPos; // where LineTo starts; MoveTo sets it

  // ---- Placement (painting sets these per control) ---------------------------------
  // Target position of the canvas's (0, 0).
  TPoint origin() const { return FOrigin; }
  void setOrigin(TPoint Origin) { FOrigin = Origin; }
  // Drawing is limited to this rectangle, in target pixels. An empty
  // rectangle lets nothing through.
  void setClip(const TRect& TargetRect);
  void clearClip();
  // What painting allows the control now being painted (its bounds within
  // the part repainted): its own setClip only narrows it and clearClip
  // goes back to it, so a control never draws over what lies outside.
  void setLimit(const TRect& TargetRect);
  void clearLimit();
  // The clip in the canvas's own coordinates (the whole target when unclipped).
  TRect ClipRect() const;

  // ---- Shapes ----------------------------------------------------------------------
  void FillRect(const TRect& R);
  // A one-pixel frame in the brush colour, as the class library's FrameRect.
  void FrameRect(const TRect& R);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  // X3, Y3: width and height of the ellipse that rounds each corner.
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  // A closed shape through the points, filled with the brush and outlined
  // with the pen; Polyline only draws the pen's lines, point to point.
  void Polygon(const std::vector<TPoint>& Points);
  void Polyline(const std::vector<TPoint>& Points);
  void MoveTo(int X, int Y) { PenPos = {X, Y}; }
  // A line to (X, Y) with the pen, leaving out the end point; PenPos moves there.
  void LineTo(int X, int Y);
  // Reads a pixel of an image target (clNone outside it or when not an image).
  TColor Pixels(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);

  // ---- Pictures --------------------------------------------------------------------
  void Draw(int X, int Y, const lumivox::Image& Picture);
  void Draw(int X, int Y, const TBitmap& Bitmap);
  void Draw(int X, int Y, const TPicture& Picture);
  // Scaled into the rectangle (smooth scaling).
  void StretchDraw(const TRect& R, const lumivox::Image& Picture);
  void StretchDraw(const TRect& R, const TBitmap& Bitmap);
  void StretchDraw(const TRect& R, const TPicture& Picture);

  // ---- Text, one line --------------------------------------------------------------
  // Line breaks are not drawn; "&" is drawn as it is.
  void TextOut(int X, int Y, const AnsiString& Text);
  void TextOut(int X, int Y, const WideString& Text);
  // Fills R with the brush (unless bsClear), then draws the text at (X, Y)
  // clipped to R.
  void TextRect(const TRect& R, int X, int Y, const AnsiString& Text);
  void TextRect(const TRect& R, int X, int Y, const WideString& Text);
  int TextWidth(const AnsiString& Text);
  int TextWidth(const WideString& Text);
  // The line height of the font (taller when fallback glyphs need it).
  int TextHeight(const AnsiString& Text);
  int TextHeight(const WideString& Text);
  TSize TextExtent(const AnsiString& Text);
  TSize TextExtent(const WideString& Text);

  // ---- Text in a rectangle -----------------------------------------------------
  // The Windows text-drawing call: lines break at CR, LF and CR LF (a pair
  // counts once; a break at the very end makes no empty line), and with
  // DT_WORDBREAK also between words at spaces (the spaces at a wrap are not
  // drawn; a word wider than the rectangle stands alone on its line and runs
  // over). DT_SINGLELINE ignores line breaks. Unless DT_NOPREFIX, "&&" draws
  // "&" and "&x" draws x underlined (DT_HIDEPREFIX: not underlined); a final
  // lone "&" is drawn. Horizontal: DT_LEFT, DT_CENTER, DT_RIGHT per line;
  // vertical: DT_TOP, DT_VCENTER, DT_BOTTOM for the block of lines. Drawing is
  // clipped to R unless DT_NOCLIP. DT_CALCRECT draws nothing and sets R's
  // Bottom to hold every line and R's Right to the widest line (with
  // DT_WORDBREAK, R keeps its width unless a word is wider). Returns the height
  // of the text.
  int drawText(const AnsiString& Text, TRect& R, unsigned Format);
  int drawText(const WideString& Text, TRect& R, unsigned Format);

  // The line breaker both drawText and measuring use: the lines Text makes in
  // a box Width wide (Width is used with DT_WORDBREAK only), with their sizes.
  std::vector<lumivox::TextLine> breakLines(const WideString& Text, int Width, unsigned Format);
  std::vector<lumivox::TextLine> breakLines(const AnsiString& Text, int Width, unsigned Format);
  // Glyphs of Text the fonts (fallback included) cannot show; 0 means no
  // "tofu" boxes.
  int unknownGlyphs(const WideString& Text);

  // The family of the installed font that Font resolves to (for Latin text).
  std::string fontFamily();

  // 8-bit text as the font's charset decodes it.
  WideString decode(const AnsiString& Text) const;

  struct Impl;

private:
  void drawLine(int X, int Y, const lumivox::TextLine& Line);
  lumivox::TextLine measureLine(WideString Text, std::vector<int> Underlined);

  std::unique_ptr<Impl> FImpl;
  TPoint FOrigin;
  int FPixelsPerInch = 96;
};

// A raised or sunk edge inside Rect, Width pixels wide: TopColor on the left
// and top, BottomColor on the right and bottom. Rect shrinks by the edge, so
// the next call draws inside it (the class library's Frame3D).
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// The Windows device context is the canvas.
using HDC = TCanvas*;

// Windows' text-drawing calls over the canvas (Count -1: up to the NUL).
int DrawText(HDC DC, const char* Text, int Count, TRect* R, unsigned Format);
int DrawTextA(HDC DC, const char* Text, int Count, TRect* R, unsigned Format);
int DrawTextW(HDC DC, const char16_t* Text, int Count, TRect* R, unsigned Format);

namespace lumivox {
// The code page 8-bit text of a font with this charset is written in.
int codePageOfCharset(int charset);
} // namespace lumivox
