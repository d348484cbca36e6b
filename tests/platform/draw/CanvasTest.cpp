/*
 * Checks drawing and text layout by reading results back: a test draws through a TCanvas bound to
 * a white Image, then compares single pixels, or the box around the non-white ones, with numbers
 * worked out by hand. Tests of line breaking, decoding and font choice need no picture and use a
 * canvas bound to nothing, because measuring works there too. Brush, pen and font are state of the
 * canvas and stay set until changed, so a test picks them before it draws. Text tests set a clear
 * brush where glyphs alone should count as ink, since a solid brush also fills the cell behind the
 * text. Loading and saving, bitmaps and PDF pages are checked the same way near the end.
 */
#include "platform/vcl/Canvas.h"

#include "TempDir.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumivox::Image;

// The smallest rectangle holding every pixel that is not the background.
TRect inkBounds(const Image& image, TColor background, TRect within = {0, 0, 0, 0})
{
  // An empty rectangle stands for the whole image. A caller that passes a band of its own must
  // therefore give it some height and width, or ink from anywhere in the picture is found.
  if (within.IsEmpty())
    within = Bounds(0, 0, image.width(), image.height());
  // Starts inside out, with the left edge at the far right and so on, so that the first ink pixel
  // sets all four sides through min and max. If no pixel differs, the rectangle stays inverted and
  // counts as empty at the end.
  TRect ink{within.Right, within.Bottom, within.Left, within.Top};
  for (int y = within.Top; y < within.Bottom; ++y)
    for (int x = within.Left; x < within.Right; ++x)
      if (image.at(x, y) != background) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        // Right and Bottom lie one past the last ink pixel, so a single pixel at 5,7 gives
        // 5,7,6,8, the same half-open form that Rect and Bounds use in the expectations.
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
  return ink.IsEmpty() ? TRect{} : ink;
}

// Counts pixels that differ from the background at all, so the blended edge pixels of a glyph
// weigh as much as its solid ones.
int inkPixels(const Image& image, TColor background)
{
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += image.at(x, y) != background;
  return count;
}

// Sets the four font properties that the results depend on, so measuring on one canvas and drawing
// on another give the same numbers. The size is in points, not pixels: the default 12 is 16 pixels
// at 96 per inch.
void useArial(TCanvas& canvas, int size = 12)
{
  canvas.Font.Name = "Arial";
  canvas.Font.SetSize(size);
  canvas.Font.Color = clBlack;
  canvas.Font.Charset = DEFAULT_CHARSET;
}

// Keeps the text alone, dropping widths, heights and underlines, so that the result of breakLines
// can be compared with a plain list in one expectation.
std::vector<std::u16string> texts(const std::vector<lumivox::TextLine>& lines)
{
  std::vector<std::u16string> out;
  for (const auto& line : lines)
    out.push_back(line.text);
  return out;
}

} // namespace

TEST(TCanvas, FillRectCoversExactlyItsHalfOpenRectangle)
{
  Image image(100, 80, clWhite);
  TCanvas canvas(image);
  canvas.Brush.Color = clRed;
  canvas.FillRect(Rect(10, 20, 30, 40));
  EXPECT_EQ(inkBounds(image, clWhite), Rect(10, 20, 30, 40));
  EXPECT_EQ(image.at(10, 20), clRed);
  // The last covered pixel is 29,39, one short of the right and bottom given. The two checks after
  // it step one pixel out, first to the right and then down.
  EXPECT_EQ(image.at(29, 39), clRed);
  EXPECT_EQ(image.at(30, 39), clWhite);
  EXPECT_EQ(image.at(29, 40), clWhite);
}

TEST(TCanvas, SystemColoursAreResolvedWhenDrawn)
{
  Image image(10, 10, clWhite);
  TCanvas canvas(image);
  // clBtnFace names a system colour rather than an RGB value. Pixels hold RGB, so the expectation
  // has to pass through ColorToRGB as well.
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(image.at(5, 5), ColorToRGB(clBtnFace));
}

TEST(TCanvas, RectangleBorderHasThePenWidth)
{
  // Where the left edge of the outline lands for a rectangle from x = 20.
  struct Case {
    const char* what;
    int width;
    TPenStyle style;
    int firstPenX;
    int lastPenX;
  };
  // A solid pen straddles the edge: width 3 at x = 20 covers 19 to 21 and width 5 covers 18 to 22.
  // With psInsideFrame the whole width lies inside the rectangle, so width 4 covers 20 to 23.
  const Case cases[] = {
      {"one pixel", 1, psSolid, 20, 20},
      {"three pixels, centred on the edge", 3, psSolid, 19, 21},
      {"five pixels, centred on the edge", 5, psSolid, 18, 22},
      {"zero draws as one", 0, psSolid, 20, 20},
      {"three pixels inside the frame", 3, psInsideFrame, 20, 22},
      {"four pixels inside the frame", 4, psInsideFrame, 20, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(120, 100, clWhite);
    TCanvas canvas(image);
    canvas.Brush.Color = clYellow;
    canvas.Pen.Color = clBlue;
    canvas.Pen.Width = c.width;
    canvas.Pen.Style = c.style;
    canvas.Rectangle(20, 20, 80, 70);
    // Halfway between top 20 and bottom 70, so the row crosses the two upright edges and stays
    // clear of the horizontal ones, even with the widest pen.
    const int y = 45;
    EXPECT_EQ(image.at(c.firstPenX - 1, y), clWhite);
    EXPECT_EQ(image.at(c.firstPenX, y), clBlue);
    EXPECT_EQ(image.at(c.lastPenX, y), clBlue);
    EXPECT_EQ(image.at(c.lastPenX + 1, y), clYellow);
    // The right edge mirrors the left one about the rectangle's edge pixels.
    const int mirror = 20 + 79;
    // The rectangle's edge pixels are columns 20 and 79, so column x maps to 99 - x. For the three
    // pixel pen, 19 to 21 becomes 78 to 80: blue is expected at 78, yellow at 77 and white at 81.
    EXPECT_EQ(image.at(mirror - c.lastPenX, y), clBlue);
    EXPECT_EQ(image.at(mirror - c.lastPenX - 1, y), clYellow);
    EXPECT_EQ(image.at(mirror - c.firstPenX + 1, y), clWhite);
  }
}

TEST(TCanvas, ClearPenAndClearBrushLeaveTheirPartOut)
{
  Image image(60, 60, clWhite);
  TCanvas canvas(image);
  canvas.Brush.Style = bsClear;
  canvas.Pen.Color = clRed;
  canvas.Rectangle(10, 10, 50, 50);
  EXPECT_EQ(image.at(10, 30), clRed);
  EXPECT_EQ(image.at(30, 30), clWhite);

  // Wipes the pixels and leaves the canvas as it was, so brush and pen still have to be switched
  // over for the second half.
  image.fill(clWhite);
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clGreen;
  canvas.Pen.Style = psClear;
  canvas.Rectangle(10, 10, 50, 50);
  EXPECT_EQ(image.at(10, 30), clGreen);
  // With no outline the fill takes over the edge pixels too, up to the last one at 49,49, and the
  // painted area is the full half-open rectangle.
  EXPECT_EQ(image.at(49, 49), clGreen);
  EXPECT_EQ(inkBounds(image, clWhite), Rect(10, 10, 50, 50));
}

TEST(TCanvas, LineToLeavesOutTheEndPointAndMovesThePen)
{
  Image image(50, 20, clWhite);
  TCanvas canvas(image);
  canvas.Pen.Color = clBlack;
  canvas.MoveTo(5, 10);
  canvas.LineTo(25, 10);
  // Columns 5 to 24 of the single row 10 are drawn. The pen still moves on to 25,10, so a
  // following LineTo starts with the pixel left out here and joined lines have no gap.
  EXPECT_EQ(inkBounds(image, clWhite), Rect(5, 10, 25, 11));
  EXPECT_EQ(canvas.PenPos, Point(25, 10));
}

TEST(TCanvas, EllipseStaysInsideItsBoundsAndFillsItsCentre)
{
  Image image(100, 100, clWhite);
  TCanvas canvas(image);
  canvas.Brush.Color = clRed;
  canvas.Pen.Color = clBlack;
  canvas.Ellipse(10, 20, 90, 60);
  TRect ink = inkBounds(image, clWhite);
  // One pixel of slack on each side, because inkBounds also counts an edge pixel that is tinted
  // only faintly.
  EXPECT_GE(ink.Left, 9);
  EXPECT_LE(ink.Right, 91);
  EXPECT_GE(ink.Top, 19);
  EXPECT_LE(ink.Bottom, 61);
  EXPECT_EQ(image.at(50, 40), clRed);
  // Measured from the centre 50,40 with radii 40 and 20, this point gives (38/40)² + (18/20)²,
  // about 1.71, and anything above 1 lies outside.
  EXPECT_EQ(image.at(12, 22), clWhite); // the corner is outside the ellipse
}

TEST(TCanvas, OriginMovesAndClipLimitsDrawing)
{
  Image image(100, 100, clWhite);
  TCanvas canvas(image);
  canvas.setOrigin(Point(20, 30));
  // The clip is given in image pixels and is not moved by the origin, while drawing coordinates
  // are. ClipRect answers in drawing coordinates, so the clip at 20,30 reads back as 0,0,10,10.
  canvas.setClip(Bounds(20, 30, 10, 10));
  canvas.Brush.Color = clBlue;
  canvas.FillRect(Rect(-50, -50, 200, 200));
  EXPECT_EQ(inkBounds(image, clWhite), Bounds(20, 30, 10, 10));
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 10, 10));

  // An empty rectangle is a real clip that shuts out all drawing. It does not mean "no clip";
  // clearClip is the call for that.
  canvas.setClip(TRect{});
  canvas.Brush.Color = clRed;
  canvas.FillRect(Rect(-50, -50, 200, 200));
  EXPECT_EQ(image.at(25, 35), clBlue); // an empty clip lets nothing through
}

TEST(TCanvas, AControlsOwnClipNeverReachesPastWhatPaintingAllowsIt)
{
  Image image(100, 100, clWhite);
  TCanvas canvas(image);
  // The limit is kept apart from the clip, and drawing passes where both allow it. That is why
  // neither a wider clip nor clearClip opens up more than 10 to 39 in both directions.
  canvas.setLimit(Bounds(10, 10, 30, 30));
  canvas.Brush.Color = clBlue;
  // Wider than the limit, then cleared: both stay inside it.
  canvas.setClip(Bounds(0, 0, 100, 100));
  canvas.FillRect(Rect(0, 0, 100, 100));
  canvas.clearClip();
  canvas.FillRect(Rect(0, 0, 100, 100));
  EXPECT_EQ(inkBounds(image, clWhite), Bounds(10, 10, 30, 30));
  // Narrower: narrows it.
  canvas.setClip(Bounds(20, 20, 5, 5));
  EXPECT_EQ(canvas.ClipRect(), Bounds(20, 20, 5, 5));
  // Apart from it: nothing.
  canvas.setClip(Bounds(60, 60, 10, 10));
  canvas.Brush.Color = clRed;
  canvas.FillRect(Rect(0, 0, 100, 100));
  // The clip at 60 to 69 does not meet the limit, so the red fill has nowhere to land and the ink
  // is still the blue square from before.
  EXPECT_EQ(inkBounds(image, clWhite), Bounds(10, 10, 30, 30));
  EXPECT_EQ(image.at(15, 15), clBlue);

  // Takes the last clip away together with the limit: that clip covered 60 to 69, yet the next
  // fill reaches 90,90.
  canvas.clearLimit();
  canvas.FillRect(Rect(0, 0, 100, 100));
  EXPECT_EQ(image.at(90, 90), clRed);
}

TEST(TCanvas, AnUnboundCanvasMeasuresButDrawsNothing)
{
  TCanvas measuring;
  useArial(measuring);
  Image image(200, 40, clWhite);
  TCanvas drawing(image);
  useArial(drawing);
  EXPECT_FALSE(measuring.isBound());
  EXPECT_GT(measuring.TextWidth(AnsiString("Lumivox")), 0);
  // Layout worked out before there is anything to draw on has to agree with what is drawn later,
  // so both canvases must give the same extent for the same font.
  EXPECT_EQ(measuring.TextExtent(AnsiString("Lumivox")), drawing.TextExtent(AnsiString("Lumivox")));
  measuring.FillRect(Rect(0, 0, 10, 10)); // nothing to draw on, nothing happens
}

TEST(TCanvas, ACentredLabelInksInsideItsBox)
{
  Image image(300, 120, clWhite);
  TCanvas canvas(image);
  useArial(canvas, 14);
  canvas.Brush.Style = bsClear;
  const AnsiString caption = "Lumivox";
  TRect box = Rect(50, 10, 250, 110);
  canvas.drawText(caption, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  TSize extent = canvas.TextExtent(caption);
  // Works out by hand where the text cell should sit: half of the spare width and half of the
  // spare height go before it.
  TRect cell = Bounds(box.Left + (box.Width() - extent.cx) / 2,
                      box.Top + (box.Height() - extent.cy) / 2, extent.cx, extent.cy);
  TRect ink = inkBounds(image, clWhite);
  ASSERT_FALSE(ink.IsEmpty());
  // Ink stays in the text's cell, and the cell sits in the middle of the box.
  EXPECT_GE(ink.Left, cell.Left - 1);
  EXPECT_LE(ink.Right, cell.Right + 1);
  EXPECT_GE(ink.Top, cell.Top);
  EXPECT_LE(ink.Bottom, cell.Bottom);
  // The box runs from 50 to 250 and from 10 to 110, so its middle is 150,60. The vertical
  // tolerance is larger because the letters do not fill the cell evenly: this word has nothing
  // below the baseline.
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 150, 3);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 60, extent.cy / 4.0);
  // A lower bound on the width, so that a caption with letters missing could not pass merely by
  // staying inside its cell.
  EXPECT_GT(ink.Width(), extent.cx * 3 / 4);
}

TEST(TCanvas, ASolidBrushFillsTheTextCell)
{
  Image image(200, 50, clWhite);
  TCanvas canvas(image);
  useArial(canvas);
  canvas.Brush.Color = clYellow;
  // The brush is solid by default, so TextOut paints the background of the whole cell. The ink box
  // is then exactly the measured extent, with no allowance for the shape of the glyphs.
  canvas.TextOut(10, 5, AnsiString("Hi there"));
  TSize extent = canvas.TextExtent(AnsiString("Hi there"));
  EXPECT_EQ(inkBounds(image, clWhite), Bounds(10, 5, extent.cx, extent.cy));
}

TEST(TCanvas, DrawTextClipsToItsRectangleUnlessTold)
{
  for (bool noClip : {false, true}) {
    SCOPED_TRACE(noClip ? "DT_NOCLIP" : "clipped");
    Image image(300, 60, clWhite);
    TCanvas canvas(image);
    useArial(canvas, 16);
    canvas.Brush.Style = bsClear;
    // Only 30 pixels wide, far less than this text needs at 16 points, so without clipping some of
    // it must pass x = 40. The two rounds differ in DT_NOCLIP alone.
    TRect box = Rect(10, 10, 40, 50);
    canvas.drawText(AnsiString("Wide enough text"), box,
                    DT_LEFT | DT_SINGLELINE | (noClip ? DT_NOCLIP : 0u));
    TRect ink = inkBounds(image, clWhite);
    if (noClip)
      EXPECT_GT(ink.Right, 40);
    else
      EXPECT_LE(ink.Right, 40);
  }
}

TEST(TCanvas, MeasuringAWrappedCaptionMatchesItsDrawing)
{
  Image image(120, 300, clWhite);
  TCanvas canvas(image);
  useArial(canvas, 12);
  canvas.Brush.Style = bsClear;
  const AnsiString caption = "The quick brown fox jumps over the lazy dog";
  const unsigned format = DT_CENTER | DT_WORDBREAK;

  // Height zero on purpose: DT_CALCRECT uses the width for wrapping and writes the needed bottom
  // back into the rectangle.
  TRect measured = Rect(0, 0, 120, 0);
  int height = canvas.drawText(caption, measured, format | DT_CALCRECT);
  std::vector<lumivox::TextLine> lines = canvas.breakLines(caption, 120, format);
  // Asserted rather than expected, since the sums below would prove little about wrapping if the
  // caption fitted on one or two lines.
  ASSERT_GE(lines.size(), 3u);
  int sum = 0;
  for (const auto& line : lines) {
    EXPECT_LE(line.width, 120);
    sum += line.height;
  }
  EXPECT_EQ(height, sum);
  // The lines fit, so the width stays at the 120 asked for, and only the bottom changes, from 0 to
  // the sum of the line heights.
  EXPECT_EQ(measured, Rect(0, 0, 120, sum));

  TRect box = Rect(0, 0, 120, 300);
  EXPECT_EQ(canvas.drawText(caption, box, format), height);
  TRect ink = inkBounds(image, clWhite);
  EXPECT_GE(ink.Top, 0);
  EXPECT_LE(ink.Bottom, height);
  // Every line the breaker made has ink in its band, and nothing lies below.
  int top = 0;
  for (const auto& line : lines) {
    SCOPED_TRACE(lumivox::toUtf8(line.text));
    EXPECT_FALSE(inkBounds(image, clWhite, Rect(0, top, 120, top + line.height)).IsEmpty());
    top += line.height;
  }
  // The text has to end above 300. Otherwise this band would be empty and inkBounds would look at
  // the whole image and find the text.
  EXPECT_TRUE(inkBounds(image, clWhite, Rect(0, top, 120, 300)).IsEmpty());
}

TEST(TCanvas, WordWrapBreaksAtSpacesAndLetsALongWordRunOver)
{
  TCanvas canvas;
  useArial(canvas);
  // Measured with the font in use instead of a fixed number, so "aaa bbb" fits exactly and one
  // more word cannot. The cases then hold whatever the glyph widths are.
  const int box = canvas.TextWidth(AnsiString("aaa bbb"));
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  // Spaces are dropped where a line wraps, but kept at the start of the text. A word wider than
  // the box is never cut: it gets a line to itself, and the words before and after it go on lines
  // of their own.
  const Case cases[] = {
      {"fits on one line", u"aaa bbb", {u"aaa bbb"}},
      {"third word wraps", u"aaa bbb ccc", {u"aaa bbb", u"ccc"}},
      {"spaces at the wrap are dropped", u"aaa bbb    ccc", {u"aaa bbb", u"ccc"}},
      {"a long word stands alone",
       u"a bbbbbbbbbbbbbbbbbbbb c",
       {u"a", u"bbbbbbbbbbbbbbbbbbbb", u"c"}},
      {"a long first word", u"bbbbbbbbbbbbbbbbbbbb", {u"bbbbbbbbbbbbbbbbbbbb"}},
      {"hard breaks still break", u"aaa\r\nbbb ccc ddd", {u"aaa", u"bbb ccc", u"ddd"}},
      {"leading spaces stay on the first line", u"  aaa", {u"  aaa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(texts(canvas.breakLines(c.text, box, DT_WORDBREAK)), c.lines);
  }
  TRect r = Rect(0, 0, box, 0);
  canvas.drawText(u"a bbbbbbbbbbbbbbbbbbbb c", r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(r.Right, canvas.TextWidth(u"bbbbbbbbbbbbbbbbbbbb")); // widened for the long word
}

TEST(TCanvas, LineBreaksAtCrLfAndCrLfOnce)
{
  TCanvas canvas;
  useArial(canvas);
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  // A break ends a line instead of separating two. So "a\r\n" is one line, a lone "\n" is one
  // empty line, and empty text has no line at all. CR followed by LF is a single break, while LF
  // followed by CR is two, with an empty line between them.
  const Case cases[] = {
      {"CR", u"a\rb", {u"a", u"b"}},
      {"LF", u"a\nb", {u"a", u"b"}},
      {"CR LF counts once", u"a\r\nb", {u"a", u"b"}},
      {"LF CR is two breaks", u"a\n\rb", {u"a", u"", u"b"}},
      {"two CR LF leave an empty line", u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {"a break at the end makes no line", u"a\r\n", {u"a"}},
      {"only a break", u"\n", {u""}},
      {"no text", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Width 1000 and no DT_WORDBREAK, so nothing but the break characters can split the text.
    EXPECT_EQ(texts(canvas.breakLines(c.text, 1000, 0)), c.lines);
  }
  // With DT_SINGLELINE the break characters vanish and nothing takes their place, not even a
  // space: the three pieces run together as "abc".
  EXPECT_EQ(texts(canvas.breakLines(u"a\r\nb\nc", 1000, DT_SINGLELINE)),
            std::vector<std::u16string>{u"abc"});

  // An empty line is as high as one with text, so "a", the empty line and "b" make three times
  // this height.
  const int line = canvas.TextHeight(u"a");
  TRect r = Rect(0, 0, 100, 0);
  EXPECT_EQ(canvas.drawText(u"a\r\n\r\nb", r, DT_CALCRECT), 3 * line);
}

TEST(TCanvas, AmpersandsMarkTheAcceleratorUnlessSwitchedOff)
{
  TCanvas canvas;
  useArial(canvas);
  struct Case {
    const char* what;
    std::u16string text;
    unsigned format;
    std::u16string shown;
    // Positions in the shown text, after the marks are taken out, not in the source. "Sa&ve" gives
    // 2, the v of "Save", and "&&&x" gives 1, since the first two signs have become one.
    std::vector<int> underlined;
  };
  // DT_NOPREFIX leaves the text as it is, signs included. DT_HIDEPREFIX still removes the sign but
  // records no underline.
  const Case cases[] = {
      {"&x underlines x", u"&File", 0, u"File", {0}},
      {"in the middle", u"Sa&ve", 0, u"Save", {2}},
      {"&& is one ampersand", u"Fish && Chips", 0, u"Fish & Chips", {}},
      {"&& then &x", u"&&&x", 0, u"&x", {1}},
      {"a final & is drawn", u"Rock &", 0, u"Rock &", {}},
      {"two accelerators", u"&a&b", 0, u"ab", {0, 1}},
      {"switched off", u"&File && more", DT_NOPREFIX, u"&File && more", {}},
      {"hidden", u"&File", DT_HIDEPREFIX, u"File", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = canvas.breakLines(c.text, 1000, c.format);
    // Stops the case here if there is no line, because the next expectations read lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.shown);
    EXPECT_EQ(lines[0].underlined, c.underlined);
  }
}

TEST(TCanvas, TheAcceleratorUnderlineIsDrawn)
{
  // Draws the same caption under the same conditions, so that two results differ by nothing but
  // the format. DT_HIDEPREFIX shows the same letters as 0 does, and the extra ink must then be the
  // underline.
  auto render = [](const std::u16string& text, unsigned format) {
    Image image(200, 40, clWhite);
    TCanvas canvas(image);
    useArial(canvas, 14);
    canvas.Brush.Style = bsClear;
    TRect r = Rect(0, 0, 200, 40);
    canvas.drawText(text, r, format);
    return image;
  };
  Image marked = render(u"&File", 0);
  Image plain = render(u"&File", DT_HIDEPREFIX);
  EXPECT_GT(inkPixels(marked, clWhite), inkPixels(plain, clWhite));
  EXPECT_GE(inkBounds(marked, clWhite).Bottom, inkBounds(plain, clWhite).Bottom);
}

TEST(TCanvas, EightBitTextIsDecodedByTheFontCharset)
{
  TCanvas canvas;
  useArial(canvas);
  // "æøå" in code page 1252.
  EXPECT_EQ(canvas.decode("\xE6\xF8\xE5"), u"\u00E6\u00F8\u00E5");
  // Measuring 8-bit text has to go through the same decoding, so the bytes and their UTF-16 form
  // come out equally wide.
  EXPECT_EQ(canvas.TextWidth(AnsiString("\xE6\xF8\xE5")), canvas.TextWidth(u"\u00E6\u00F8\u00E5"));
  // "日本" in Shift-JIS.
  canvas.Font.Charset = SHIFTJIS_CHARSET;
  // Two bytes make one character here. The last byte, 7B, is plain ASCII when it stands alone, so
  // decoding byte by byte would give other text. The charset is read from the font at the time of
  // the call, so setting it is enough.
  EXPECT_EQ(canvas.decode("\x93\xFA\x96\x7B"), u"\u65E5\u672C");
  canvas.Font.Charset = GB2312_CHARSET;
  // "中文" in GB2312.
  EXPECT_EQ(canvas.decode("\xD6\xD0\xCE\xC4"), u"\u4E2D\u6587");
}

TEST(TCanvas, JapaneseTextDrawsRealGlyphs)
{
  const std::u16string japanese = u"\u65E5\u672C\u8A9E\u306E\u3072\u3089\u304C\u306A";
  const std::u16string noGlyph = u"\U0010FFFD"; // no font has it: drawn as a box
  auto render = [](const std::u16string& text) {
    Image image(300, 60, clWhite);
    TCanvas canvas(image);
    useArial(canvas, 16);
    canvas.Font.Charset = SHIFTJIS_CHARSET;
    canvas.Brush.Style = bsClear;
    canvas.TextOut(5, 5, text);
    return image;
  };
  TCanvas canvas;
  useArial(canvas, 16);
  canvas.Font.Charset = SHIFTJIS_CHARSET;
  EXPECT_EQ(canvas.unknownGlyphs(japanese), 0);
  EXPECT_GT(canvas.unknownGlyphs(noGlyph), 0); // the check itself can fail

  Image drawn = render(japanese);
  EXPECT_GT(inkPixels(drawn, clWhite), 200);
  Image box = render(noGlyph);
  // Compares the first character alone with the box, one glyph against one glyph. Ink by itself
  // proves nothing, since a row of boxes would have plenty of it.
  TRect one = inkBounds(render(japanese.substr(0, 1)), clWhite);
  EXPECT_NE(one, inkBounds(box, clWhite));

  // The same text through the 8-bit path: "日本" in Shift-JIS.
  EXPECT_EQ(canvas.unknownGlyphs(canvas.decode("\x93\xFA\x96\x7B")), 0);
}

TEST(Image, SavesAndLoadsAsPng)
{
  lumivox::test::TempDir dir;
  Image image(30, 20, clWhite);
  TCanvas canvas(image);
  canvas.Brush.Color = clRed;
  canvas.FillRect(Rect(5, 5, 10, 10));
  const std::string path = (dir / "shot.png").string();
  // The canvas is still bound while the picture is saved, so drawing must have reached the image's
  // pixels without the canvas being closed first.
  image.savePng(path);
  Image loaded = Image::loadPng(path);
  ASSERT_EQ(loaded.width(), 30);
  ASSERT_EQ(loaded.height(), 20);
  EXPECT_EQ(loaded.at(7, 7), clRed);
  EXPECT_EQ(loaded.at(0, 0), clWhite);
}

TEST(Image, ReportsFilesItCannotReadOrWrite)
{
  lumivox::test::TempDir dir;
  dir.write("not.png", "plain text");
  // A file with the wrong content and a file that is absent raise the same exception, so a caller
  // needs one handler for both. Saving into a folder that does not exist raises it too: savePng
  // does not create folders.
  EXPECT_THROW(Image::loadPng((dir / "not.png").string()), EInOutError);
  EXPECT_THROW(Image::loadPng((dir / "missing.png").string()), EInOutError);
  EXPECT_THROW(Image(4, 4).savePng((dir / "no" / "such" / "folder.png").string()), EInOutError);
  // Column 4 is the first one past a width of 4. Reading there answers clNone instead of touching
  // memory outside the picture.
  EXPECT_EQ(Image(4, 4).at(4, 0), clNone);
}

TEST(TBitmap, ItsCanvasFollowsANewSize)
{
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  // Taken while the bitmap is still empty. The pointer must stay good through SetSize and draw on
  // the new pixels, so code may hold on to it.
  TCanvas* canvas = bitmap.Canvas();
  bitmap.SetSize(40, 30);
  canvas->Brush.Color = clBlue;
  canvas->FillRect(Rect(0, 0, 40, 30));
  EXPECT_EQ(bitmap.image().at(39, 29), clBlue);
  EXPECT_EQ(bitmap.Canvas(), canvas);

  Image target(100, 100, clWhite);
  TCanvas onto(target);
  // Twice the size of the 40 by 30 bitmap, so its last pixel ends up at 79,59 and 80,60 stays
  // white.
  onto.StretchDraw(Rect(0, 0, 80, 60), bitmap);
  EXPECT_EQ(target.at(79, 59), clBlue);
  EXPECT_EQ(target.at(80, 60), clWhite);
  // Only 10 by 10 pixels of the bitmap fit at this corner; the rest falls outside the target.
  onto.Draw(90, 90, bitmap);
  EXPECT_EQ(target.at(95, 95), clBlue);
}

TEST(PdfDocument, CountsEveryPageBegun)
{
  lumivox::PdfDocument pdf(595, 842);
  {
    // The page is 595 by 842 points of 1/72 inch. At 300 dots per inch that is 595 × 300 / 72 =
    // 2479.2 by 3508.3, cut to whole dots. The inner block ends the canvas before the document is
    // finished.
    TCanvas canvas(pdf, 300);
    EXPECT_EQ(canvas.targetSize(), (TSize{2479, 3508}));
    useArial(canvas);
    canvas.TextOut(100, 100, AnsiString("Page one"));
    // Called on the document while the canvas stays bound, and the canvas carries on with the new
    // page. The first page needs no call, so two calls make three pages.
    pdf.newPage();
    pdf.newPage(); // an empty page is a page too
    canvas.TextOut(100, 100, AnsiString("Page three"));
  }
  EXPECT_EQ(pdf.pageCount(), 3);
  const std::string& bytes = pdf.finish();
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
}

TEST(TCanvas, AShapeAfterTextDrawsNoLineFromWhereTheTextEnded)
{
  Image image(200, 200, clWhite);
  TCanvas canvas(image);
  useArial(canvas);
  canvas.Brush.Style = bsClear;
  canvas.TextOut(10, 10, AnsiString("Text"));
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clRed;
  canvas.Ellipse(120, 120, 190, 190);
  canvas.RoundRect(120, 20, 190, 60, 10, 10);
  // This empty square lies between the end of the text at the top left and the ellipse that starts
  // at 120,120. A stray line joining the two would have to cross it.
  EXPECT_TRUE(inkBounds(image, clWhite, Rect(60, 60, 120, 120)).IsEmpty());
}

TEST(TCanvas, DrawTextPlacesTheBlockByItsAlignment)
{
  enum class Where { topLeft, middle, bottomRight };
  struct Case {
    const char* what;
    unsigned format;
    Where where;
  };
  const Case cases[] = {
      {"left top", DT_LEFT | DT_TOP, Where::topLeft},
      {"centre middle", DT_CENTER | DT_VCENTER, Where::middle},
      {"right bottom", DT_RIGHT | DT_BOTTOM, Where::bottomRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(300, 200, clWhite);
    TCanvas canvas(image);
    useArial(canvas, 14);
    canvas.Brush.Style = bsClear;
    TRect box = Rect(0, 0, 300, 200);
    // The text has two lines and DT_SINGLELINE is not given, yet DT_VCENTER and DT_BOTTOM still
    // place the block as a whole. The result is the height of both lines, so a quarter of it is
    // half a line.
    const int height = canvas.drawText(u"Two\r\nlines", box, c.format);
    const int wide = canvas.TextWidth(u"lines");
    TRect ink = inkBounds(image, clWhite);
    switch (c.where) {
    case Where::topLeft:
      EXPECT_LE(ink.Left, 3);
      EXPECT_LE(ink.Top, height / 4);
      break;
    case Where::middle:
      EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 100, height / 4.0);
      // "lines" is the wider of the two words, so it decides where the leftmost ink is: half its
      // width to the left of the middle at 150.
      EXPECT_NEAR(ink.Left, 150 - wide / 2.0, wide / 4.0);
      break;
    case Where::bottomRight:
      EXPECT_GE(ink.Right, 300 - 3);
      EXPECT_GE(ink.Bottom, 200 - height / 4);
      break;
    }
  }
}

TEST(TCanvas, Frame3DDrawsItsEdgesAndShrinksTheRectangle)
{
  Image image(40, 40, clWhite);
  TCanvas canvas(image);
  TRect r = Rect(5, 5, 35, 35);
  // Draws two rings one inside the other and moves r in by 2 on each side. Columns 5 and 6 are
  // highlight, 33 and 34 shadow, and the inside is not filled, so column 7 keeps its white.
  Frame3D(&canvas, r, clBtnHighlight, clBtnShadow, 2);
  EXPECT_EQ(r, Rect(7, 7, 33, 33));
  EXPECT_EQ(image.at(5, 20), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(image.at(6, 20), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(image.at(7, 20), clWhite);
  EXPECT_EQ(image.at(34, 20), ColorToRGB(clBtnShadow));
  EXPECT_EQ(image.at(20, 33), ColorToRGB(clBtnShadow));
  EXPECT_EQ(image.at(20, 32), clWhite);
}

TEST(TCanvas, APolygonIsFilledInsideItsOutline)
{
  Image image(60, 60, clWhite);
  TCanvas canvas(image);
  canvas.Brush.Color = clGreen;
  canvas.Pen.Color = clBlack;
  // The outline closes by itself, without the first point being repeated. The slanted side runs
  // where x + y = 60, so 20,20 is inside and 45,45 is outside, while 30,10 lies on the top edge.
  canvas.Polygon({Point(10, 10), Point(50, 10), Point(10, 50)});
  EXPECT_EQ(image.at(20, 20), clGreen);
  EXPECT_EQ(image.at(45, 45), clWhite);
  EXPECT_EQ(image.at(30, 10), clBlack);
}

TEST(TCanvas, WindowsFontNamesResolveToTheirStandIns)
{
  struct Case {
    const char* windows;
    const char* installed;
  };
  // Names are matched without regard to case, as the two spellings of Arial show. One canvas
  // serves for the whole table, so a changed Font.Name must take effect at the next question.
  const Case cases[] = {
      {"Arial", "Liberation Sans"},       {"arial", "Liberation Sans"},
      {"MS Sans Serif", "DejaVu Sans"},   {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"}, {"MS Gothic", "Noto Sans CJK JP"},
  };
  TCanvas canvas;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    canvas.Font.Name = c.windows;
    EXPECT_EQ(canvas.fontFamily(), c.installed);
  }
}

TEST(TCanvas, FontSizesArePointsAt96PixelsPerInch)
{
  TCanvas canvas;
  canvas.Font.Name = "Arial";
  // Arial's line is 1.15 of its size: 12 points are 16 pixels, a line 18 or 19.
  canvas.Font.SetSize(12);
  EXPECT_GE(canvas.TextHeight(AnsiString("Ag")), 18);
  EXPECT_LE(canvas.TextHeight(AnsiString("Ag")), 19);
  // 24 points are 32 pixels, and 1.15 times that is 36.8. The range allows for rounding.
  canvas.Font.SetSize(24);
  EXPECT_GE(canvas.TextHeight(AnsiString("Ag")), 36);
  EXPECT_LE(canvas.TextHeight(AnsiString("Ag")), 38);
}

TEST(TCanvas, AShapeWithoutPenFillsItsWholeBoundsCrisply)
{
  Image image(60, 60, clWhite);
  TCanvas canvas(image);
  canvas.Pen.Style = psClear;
  canvas.Brush.Color = clRed;
  canvas.RoundRect(10, 10, 50, 50, 10, 10);
  // Straight edges land on whole pixels: no blended column at the sides.
  EXPECT_EQ(image.at(10, 30), clRed);
  EXPECT_EQ(image.at(49, 30), clRed);
  EXPECT_EQ(image.at(9, 30), clWhite);
  EXPECT_EQ(image.at(50, 30), clWhite);
}
