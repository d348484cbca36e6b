#include "controls/UCLabelComponent.h"

#include "GazeFolder.h"
#include "support/Desk.h"

#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

#include <array>

using lumivox::test::Desk;
using lumivox::test::GazeFolder;

// The main window's grid as the user sees it: twelve buttons of 256 x 256 on
// a 1024 x 768 screen, the pointer halfway through a dwell on the middle one
// of the second row.
TEST(TUCLabelComponent, TheGridShowsTheHighlightAndTheHalfRunBarOnScreen)
{
  GazeFolder folder;
  Desk desk(1024, 768);
  std::array<TUCLabelComponent*, 12> grid{};
  for (int k = 0; k < 12; ++k) {
    auto* button = desk.place<TUCLabelComponent>(256 * (k % 4), 256 * (k / 4), 256, 256);
    button->Tag = k;
    button->SetCaption(WideString(1, static_cast<char16_t>(u'A' + k)));
    button->SetWordWrap(true);
    button->changeFont([](TFont& F) {
      F.Name = "Arial";
      F.SetSize(20);
      F.Color = clYellow;
    });
    button->SetColor(clNavy);
    button->Highlight = true;
    button->HighlightColor = clPurple;
    button->BarColor = clWhite;
    button->BorderColor = clBlack;
    button->BorderWidth = 10;
    button->EyePauseToClick = 1500;
    button->EyeStepsOnBar = 10;
    button->seteyedwell(true);
    grid[static_cast<std::size_t>(k)] = button;
  }
  TUCLabelComponent* dwelt = grid[5]; // B2, at 256, 256
  desk.moveTo(dwelt);
  desk.advance(750); // 5 of 10 steps: a bar of 128 x 128 in the middle
  ASSERT_EQ(dwelt->stepCount(), 5);

  const auto png = folder.dir() / "grid.png";
  desk.render().savePng(png.string());
  const lumivox::Image shot = lumivox::Image::loadPng(png.string());
  ASSERT_EQ(shot.width(), 1024);
  ASSERT_EQ(shot.height(), 768);

  // The bar: white from x 320 to 447 on a row clear of the caption, purple
  // (the highlight) on either side, and the same across its height.
  const int row = 330;
  for (int x = 320; x < 448; ++x)
    ASSERT_EQ(shot.at(x, row), clWhite) << "x " << x;
  EXPECT_EQ(shot.at(319, row), clPurple);
  EXPECT_EQ(shot.at(448, row), clPurple);
  EXPECT_EQ(shot.at(330, 319), clPurple);
  EXPECT_EQ(shot.at(330, 320), clWhite);
  EXPECT_EQ(shot.at(330, 447), clWhite);
  EXPECT_EQ(shot.at(330, 448), clPurple);

  // The highlighted button's border, and the plain buttons around it.
  EXPECT_EQ(shot.at(258, 300), clBlack);
  EXPECT_EQ(shot.at(280, 300), clPurple);
  for (int k : {0, 3, 4, 6, 11}) {
    SCOPED_TRACE(k);
    const int left = 256 * (k % 4);
    const int top = 256 * (k / 4);
    EXPECT_EQ(shot.at(left + 40, top + 40), clNavy);
    EXPECT_EQ(shot.at(left + 2, top + 128), clBlack) << "the border";
    EXPECT_EQ(shot.at(left + 64, top + 74), clNavy) << "no bar";
  }

  // The caption is drawn over the bar, in its own colour.
  int captionPixels = 0;
  for (int y = 352; y < 416; ++y)
    for (int x = 352; x < 416; ++x)
      captionPixels += shot.at(x, y) == clYellow;
  EXPECT_GT(captionPixels, 20);
}
