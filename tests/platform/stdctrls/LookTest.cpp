/*
 * Renders a desk to an image and judges controls by their pixels: where a label's text lands,
 * which part of a check box changes, and which background each control shows. Each test places its
 * controls, calls round() and then render(), and turns control positions into image positions with
 * ClientOrigin().
 */
#include "Desk.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Counts a pixel as ink when its three channels sum to less than 384, an average below 128. Black
// sums to 0 and white to 765, so the paler edge pixels of a glyph are left out.
bool isInk(TColor C)
{
  return ((C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF)) < 3 * 128;
}

TEST(TTntLabel, CentredWrappedCaptionInksOnlyInsideItsBoxAroundTheMiddle)
{
  lumivox::test::Desk desk(400, 300);
  desk.form().SetColor(clWhite);
  auto* label = desk.place<TTntLabel>(50, 40, 128, 128);
  // With auto-sizing on, the label could shrink to its text, and the 128 pixel box checked below
  // would no longer hold.
  label->SetAutoSize(false);
  label->SetBounds(50, 40, 128, 128);
  label->SetColor(clWhite);
  label->SetAlignment(taCenter);
  label->SetLayout(tlCenter);
  label->SetWordWrap(true);
  label->changeFont([](TFont& F) {
    F.Color = clBlack;
    F.SetSize(12);
  });
  label->SetCaption(u"Open\nPerforms an event");
  desk.round();
  const lumivox::Image Screen = desk.render();
  const TPoint O = label->ClientOrigin();
  // The limits start reversed so that the first ink pixel sets all four. MaxX stays -1 when there
  // is none, which the assertion after the loop catches.
  int MinX = 1 << 30, MaxX = -1, MinY = 1 << 30, MaxY = -1;
  for (int y = 0; y < Screen.height(); ++y)
    for (int x = 0; x < Screen.width(); ++x)
      if (isInk(Screen.at(x, y))) {
        MinX = std::min(MinX, x);
        MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y);
        MaxY = std::max(MaxY, y);
      }
  ASSERT_GE(MaxX, 0) << "no text drawn";
  EXPECT_GE(MinX, O.X);
  EXPECT_LT(MaxX, O.X + 128);
  EXPECT_GE(MinY, O.Y);
  EXPECT_LT(MaxY, O.Y + 128);
  // Centred both ways, within a few pixels of the glyphs' own margins.
  EXPECT_NEAR((MinX + MaxX) / 2, O.X + 64, 4);
  EXPECT_NEAR((MinY + MaxY) / 2, O.Y + 64, 6);
}

TEST(TCheckBox, ACheckedBoxLooksDifferentFromAnUncheckedOne)
{
  lumivox::test::Desk desk(200, 100);
  auto* box = desk.place<TCheckBox>(10, 10, 120, 20);
  box->SetCaption("Experiment mode");
  desk.round();
  const lumivox::Image Before = desk.render();
  box->SetChecked(true);
  desk.round();
  const lumivox::Image After = desk.render();
  int Changed = 0;
  int Outside = 0;
  for (int y = 0; y < Before.height(); ++y)
    for (int x = 0; x < Before.width(); ++x)
      if (Before.at(x, y) != After.at(x, y)) {
        ++Changed;
        const TPoint O = box->ClientOrigin();
        // The mark box is taken as the leftmost 16 pixels over the full height of 20, so a change
        // in the caption counts as outside.
        if (x < O.X || x >= O.X + 16 || y < O.Y || y >= O.Y + 20)
          ++Outside; // only the mark box may change
      }
  EXPECT_GT(Changed, 5);
  EXPECT_EQ(Outside, 0);
}

TEST(TEdit, FieldsKeepTheirWindowFaceOnAGreyForm)
{
  lumivox::test::Desk desk(300, 200);
  desk.form().SetColor(clBtnFace);
  auto* edit = desk.place<TEdit>(10, 10, 100, 22);
  auto* list = desk.place<TListBox>(10, 40, 100, 60);
  auto* label = desk.place<TLabel>(150, 10, 60, 20);
  label->SetAutoSize(false);
  label->SetBounds(150, 10, 60, 20);
  desk.round();
  const lumivox::Image Screen = desk.render();
  const TPoint E = edit->ClientOrigin();
  const TPoint L = list->ClientOrigin();
  const TPoint B = label->ClientOrigin();
  // The probe is near the middle of the 100 by 22 field, away from its border.
  EXPECT_EQ(Screen.at(E.X + 50, E.Y + 11), ColorToRGB(clWindow));
  EXPECT_EQ(Screen.at(L.X + 50, L.Y + 50), ColorToRGB(clWindow));
  EXPECT_EQ(Screen.at(B.X + 55, B.Y + 2), ColorToRGB(clBtnFace)); // a label shows its parent's face
}

} // namespace
