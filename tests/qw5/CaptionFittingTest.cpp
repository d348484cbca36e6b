/*
 * Checks the arithmetic and the measuring behind fitting a caption into a label. truncatedProduct
 * is tested on plain numbers, TextFits on boxes derived from measured text, and FitFontSize on
 * labels placed on a test desk. The FitFontSize cases use CaptionFits as the yardstick: the size
 * found must fit and the next one must not. A second group pins the results at the ends of the
 * search and for captions without visible text.
 */
#include "qw5/CaptionFitting.h"

#include "Desk.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

using lumivox::test::Desk;

// The stored 0.3 is slightly under three tenths, so 100 times it is 29.99... and truncates to 29.
// An ordinary double multiplication would round that product to 30 first, and the cast would then
// give 30.
TEST(truncatedProduct, TruncatesTheExactProductOfTheStoredDouble)
{
  struct Case {
    int value;
    double factor;
    int expected;
  } cases[] = {
      {100, 0.3, 29}, // 0.3 is stored a little below three tenths
      {10, 1.2, 11},  // and 1.2 a little below six fifths
      {200, 0.3, 59}, {25, 1.2, 29}, {5, 1.2, 5},     {-100, 0.3, -29}, // toward zero
      {33, 0.3, 9},   {7, 0.5, 3},   {800, 0.5, 400},                   // halves are exact
      {0, 0.3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " x " + std::to_string(c.factor));
    EXPECT_EQ(lumivox::truncatedProduct(c.value, c.factor), c.expected);
  }
}

TEST(TextFits, AskThatTheLinesFitTheHeightAndNoWordOrUnwrappedLineIsWider)
{
  TCanvas canvas;
  canvas.Font.Name = "Arial";
  canvas.Font.SetSize(12);
  // Boxes are built from measured sizes, so the cases hold whichever font stands in for Arial.
  const int word = canvas.TextWidth(WideString(u"Word"));
  const int line = canvas.TextHeight(WideString(u"Word"));
  // A width of word + 2 holds one "Word" but not two, so "Word Word" needs two lines when wrapped
  // and is too wide when not.
  struct Case {
    const char* what;
    WideString text;
    bool wrap;
    int height;
    int width;
    bool fits;
  } cases[] = {
      {"a word in a roomy box", u"Word", true, 3 * line, 3 * word, true},
      {"a word wider than the box, wrapped", u"Word", true, 3 * line, word - 2, false},
      {"a word wider than the box, unwrapped", u"Word", false, 3 * line, word - 2, false},
      {"two words wrapped onto two lines", u"Word Word", true, 2 * line, word + 2, true},
      {"two lines in a box of one", u"Word Word", true, line, word + 2, false},
      {"an unwrapped line wider than the box", u"Word Word", false, 3 * line, word + 2, false},
      {"broken lines, each narrow enough", u"Word\r\nWord", false, 2 * line, word + 2, true},
      {"broken lines in a box of one", u"Word\nWord", false, line, word + 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextFits(canvas, c.text, c.wrap, c.height, c.width), c.fits);
  }
}

TEST(FitFontSize, GivesTheLargestSizeAtWhichTheCaptionFitsAsItIsDrawn)
{
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(0, 0, 150, 60);
  button->SetWordWrap(true);
  TFont font = button->Font();
  font.Name = "Arial";
  font.SetSize(10);
  button->SetFont(font);

  struct Case {
    const char* what;
    WideString caption;
  } cases[] = {
      {"a long Latin caption", u"Notification of a change of address"},
      {"a Japanese caption", u"日本語の文字を入力します"},
      {"a Chinese caption", u"请输入您的名字和地址"},
      {"a Danish caption", u"Blåbærgrød på én gang"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->SetCaption(c.caption);
    const int size = FitFontSize(*button);
    // At 5 or 31 the search may have stopped at its limit, and then the check below that one size
    // more no longer fits would prove nothing.
    ASSERT_GT(size, 5);
    ASSERT_LT(size, 31);
    // The size fits the text as the canvas draws it, and one more does not.
    TCanvas canvas;
    canvas.Font = button->Font();
    canvas.Font.SetSize(size);
    EXPECT_TRUE(CaptionFits(canvas, *button));
    TRect r(0, 0, button->Width(), button->Height());
    // With DT_CALCRECT the text is only measured; the result is its height, held against the
    // button's 60 pixels.
    EXPECT_LE(canvas.drawText(c.caption, r, DT_CALCRECT | DT_CENTER | DT_WORDBREAK), 60);
    canvas.Font.SetSize(size + 1);
    EXPECT_FALSE(CaptionFits(canvas, *button));
    EXPECT_EQ(button->Font().Size(), 10) << "the label's own font is left alone";
  }
}

TEST(FitFontSize, GrowsToThirtyOneShrinksToFiveAndGivesSeventyTwoForABlankCaption)
{
  Desk desk;
  auto* button = desk.place<TUCLabelComponent>(0, 0, 400, 300);
  button->SetWordWrap(true);
  // The limit of 31 ends the growing but does not cap the start size: from 10 the short caption
  // reaches 31, while a start at 40 that fits stays 40.
  struct Case {
    const char* what;
    WideString caption;
    int width;
    int startSize;
    int expected;
  } cases[] = {
      {"blank", u" \r\n ", 400, 10, 72},
      {"empty", u"", 10, 10, 72},
      {"a short caption grows to 31", u"A", 400, 10, 31},
      {"a size above 30 that fits stays", u"A", 400, 40, 40},
      {"a word that fits no size stops at 5", u"Unbreakableword", 10, 12, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->SetBounds(0, 0, c.width, 300);
    button->SetFontSize(c.startSize);
    button->SetCaption(c.caption);
    EXPECT_EQ(FitFontSize(*button), c.expected);
  }
}
