#include "platform/backend/HeadlessBackend.h"

#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using lumivox::Image;
using lumivox::backend::WindowPicture;

namespace {

// A screen with a window that keeps what it was sent the way a real one
// does: a whole picture replaces its pixels, damage updates only those.
class ShownFrames : public lumivox::backend::HeadlessBackend {
public:
  ShownFrames() : HeadlessBackend(800, 600) {}

  bool showsWindow() const override { return true; }
  void showWindow(const WindowPicture& picture) override
  {
    ++frames;
    lastWhole = picture.whole;
    lastDamage = picture.damage;
    const Image& image = *picture.image;
    if (picture.whole) {
      ++uploads;
      shown = image;
      return;
    }
    if (!picture.damage.empty())
      ++uploads;
    for (const TRect& r : picture.damage)
      for (int y = r.Top; y < r.Bottom; ++y)
        std::copy_n(image.data() + std::size_t(y) * image.width() + r.Left, r.Width(),
                    shown.data() + std::size_t(y) * shown.width() + r.Left);
  }

  int frames = 0;
  int uploads = 0; // frames that sent any pixels
  bool lastWhole = false;
  std::vector<TRect> lastDamage;
  Image shown;
};

class Swatch : public TGraphicControl {
public:
  explicit Swatch(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  void Paint(TCanvas& Canvas) override
  {
    Canvas.Brush.Color = Color();
    Canvas.FillRect(ClientRect());
  }
};

bool samePixels(const Image& a, const Image& b)
{
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data());
}

class Frames : public ::testing::Test {
protected:
  Frames() : app(clock, screen)
  {
    app.CreateForm(main);
    main->SetBorderStyle(bsNone);
    main->SetBounds(50, 60, 300, 200);
    main->SetColor(clWhite);
    main->Loaded();
    for (int k = 0; k < 3; ++k) {
      swatches[k] = new Swatch(main);
      swatches[k]->SetParent(main);
      swatches[k]->SetBounds(10 + 60 * k, 10 + 50 * k, 20, 20);
      swatches[k]->SetColor(clRed);
    }
    main->Show();
    app.runRound();
  }

  lumivox::ManualClock clock;
  ShownFrames screen;
  TApplication app;
  TForm* main = nullptr;
  Swatch* swatches[3] = {};
};

} // namespace

TEST_F(Frames, OnlyThePixelsThatChangedGoToTheWindowAndItShowsTheWholeForm)
{
  ASSERT_EQ(screen.frames, 1);
  EXPECT_TRUE(screen.lastWhole);

  swatches[1]->SetColor(clBlue);
  app.runRound();
  EXPECT_EQ(screen.frames, 2);
  EXPECT_FALSE(screen.lastWhole);
  ASSERT_EQ(screen.lastDamage.size(), 1u);
  EXPECT_EQ(screen.lastDamage[0], Bounds(70, 60, 20, 20));
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));

  // Repainted with nothing changed: a frame, but no pixels sent.
  main->Invalidate();
  app.runRound();
  EXPECT_EQ(screen.frames, 3);
  EXPECT_EQ(screen.uploads, 2);
  EXPECT_TRUE(screen.lastDamage.empty());

  // Two changes far apart go as two rectangles, not the band between them.
  swatches[0]->SetColor(clGreen);
  swatches[2]->SetColor(clGreen);
  app.runRound();
  EXPECT_EQ(screen.lastDamage.size(), 2u);
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));
}

TEST_F(Frames, ChangesWithinOneRoundMakeOneFrame)
{
  const int Before = app.compositor().paints(*main);
  for (Swatch* S : swatches) {
    S->SetVisible(false);
    S->SetVisible(true);
    S->SetColor(clYellow);
  }
  app.runRound();
  EXPECT_EQ(app.compositor().paints(*main), Before + 1);
  EXPECT_EQ(screen.frames, 2);
}

TEST_F(Frames, ADialogOverTheFormAndItsLeavingShowCorrectly)
{
  TForm* dialog = new TForm(&app);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(150, 110, 50, 40);
  dialog->SetColor(clBlue);
  dialog->Loaded();
  dialog->Show();
  app.runRound();
  EXPECT_EQ(screen.shown.at(110, 60), clBlue);
  dialog->Hide();
  EXPECT_TRUE(screen.lastWhole); // what lay under it comes back whole
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));
  swatches[0]->SetColor(clBlue);
  app.runRound();
  EXPECT_FALSE(screen.lastWhole);
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));
}

TEST(ChangedRects, FindTheBandsOfChangedPixels)
{
  struct Case {
    const char* what;
    std::vector<TRect> changes; // filled in the second picture
    std::vector<TRect> expected;
  };
  const Case cases[] = {
      {"nothing changed", {}, {}},
      {"one pixel", {Bounds(5, 7, 1, 1)}, {Bounds(5, 7, 1, 1)}},
      {"the corners",
       {Bounds(0, 0, 1, 1), Bounds(39, 29, 1, 1)},
       {Bounds(0, 0, 1, 1), Bounds(39, 29, 1, 1)}},
      {"side by side on the same rows",
       {Bounds(2, 3, 4, 4), Bounds(30, 5, 4, 4)},
       {Rect(2, 3, 34, 9)}},
      {"whole rows", {Bounds(0, 10, 40, 2)}, {Bounds(0, 10, 40, 2)}},
  };
  const Image before(40, 30, clWhite);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image after = before;
    TCanvas canvas(after);
    canvas.Brush.Color = clBlack;
    for (const TRect& r : c.changes)
      canvas.FillRect(r);
    EXPECT_EQ(lumivox::changedRects(before, after), c.expected);
  }
  SCOPED_TRACE("another size");
  EXPECT_EQ(lumivox::changedRects(before, Image(10, 10)), std::vector<TRect>{Bounds(0, 0, 10, 10)});
}
