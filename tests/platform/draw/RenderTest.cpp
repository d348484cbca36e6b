/*
 * Renders small forms without a display and compares single pixels of the image with the colours
 * expected there. Most tests build a Screen, which joins a headless backend and a manual clock to
 * an application with one white borderless form, put controls on it with place() and then render.
 * Swatch is the probe: its fill tells how far a control reaches and its black corner pixel where
 * it begins. A render shows the state at the time of the call, so a change is followed by a new
 * one. The last test composes a whole desk with two forms instead.
 */
#include "platform/vcl/Render.h"

#include "Desk.h"
#include "TempDir.h"
#include "platform/backend/Backend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Fills itself with its colour and marks its own top-left pixel black; with
// Overdraw it paints far beyond its bounds, to show the clip.
class Swatch : public TGraphicControl {
public:
  explicit Swatch(TComponent* AOwner) : TGraphicControl(AOwner) {}
  bool Overdraw = false;
  bool Throw = false;
  // Counted before the throw, so a failed paint counts too; zero means that Paint was not called
  // at all.
  int paints = 0;

protected:
  void Paint(TCanvas& Canvas) override
  {
    ++paints;
    // Thrown before anything is drawn, so a broken swatch leaves no pixel of its own.
    if (Throw)
      throw std::runtime_error("broken paint");
    Canvas.Brush.Color = Color();
    // In the control's own coordinates: the overdrawn rectangle passes every edge of the 200 x 150
    // form, so a missing clip would colour the whole picture.
    TRect all = Overdraw ? Rect(-500, -500, 1000, 1000) : Rect(0, 0, Width(), Height());
    Canvas.FillRect(all);
    // Has to follow the fill, which would cover it.
    Canvas.SetPixel(0, 0, clBlack);
  }
};

// A windowed control with a frame, so that its client area is inset.
class Framed : public TWinControl {
public:
  explicit Framed(TComponent* AOwner) : TWinControl(AOwner) {}

protected:
  // Four widths rather than a rectangle: a child at (10, 10) lands 15 pixels in from this
  // control's corner.
  TRect clientInsets() const override { return TRect{5, 5, 5, 5}; }
};

// Members are built in the order declared and destroyed in reverse: the application is made from
// the clock and the backend, so both must stand before it and outlive it.
struct Screen {
  lumivox::ManualClock clock;
  std::unique_ptr<lumivox::backend::Backend> backend = lumivox::backend::makeHeadless(800, 600);
  TApplication app{clock, *backend};
  TForm* form = nullptr;

  Screen()
  {
    app.CreateForm(form);
    // Without a border the client area is the whole form, so the picture is exactly 200 x 150 and
    // form coordinates are picture coordinates.
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 150);
    form->SetColor(clWhite);
  }

  template <class T> T* place(TWinControl* parent, int x, int y, int w, int h, TColor color)
  {
    // The form is the owner even when the control sits in a panel; the parent alone decides where
    // x and y count from.
    auto* control = new T(form);
    control->SetParent(parent);
    control->SetBounds(x, y, w, h);
    control->SetColor(color);
    return control;
  }
};

} // namespace

TEST(Render, AFormPaintsItsColourAndItsControlsAtTheirPlaces)
{
  Screen s;
  s.place<Swatch>(s.form, 10, 20, 30, 40, clRed);
  lumivox::Image image = lumivox::renderForm(*s.form);
  ASSERT_EQ(image.width(), 200);
  ASSERT_EQ(image.height(), 150);
  EXPECT_EQ(image.at(10, 20), clBlack); // the swatch's own (0, 0)
  EXPECT_EQ(image.at(11, 21), clRed);
  // Right and bottom edges are exclusive: 10 + 30 = 40 and 20 + 40 = 60, so (39, 59) is the
  // swatch's last pixel and the next two checks lie one past it.
  EXPECT_EQ(image.at(39, 59), clRed);
  EXPECT_EQ(image.at(40, 59), clWhite);
  EXPECT_EQ(image.at(39, 60), clWhite);
  EXPECT_EQ(image.at(150, 100), clWhite);
}

TEST(Render, TheLaterChildLiesAboveUntilTheOtherIsBroughtToFront)
{
  Screen s;
  auto* below = s.place<Swatch>(s.form, 10, 10, 50, 50, clRed);
  // The two share the pixels from (30, 30) to (59, 59), so (45, 45) belongs to whichever lies
  // above.
  s.place<Swatch>(s.form, 30, 30, 50, 50, clBlue);
  EXPECT_EQ(lumivox::renderForm(*s.form).at(45, 45), clBlue);
  below->BringToFront();
  EXPECT_EQ(lumivox::renderForm(*s.form).at(45, 45), clRed);
  below->SendToBack();
  EXPECT_EQ(lumivox::renderForm(*s.form).at(45, 45), clBlue);
}

TEST(Render, WindowedControlsLieAboveGraphicOnes)
{
  Screen s;
  // Placed first, so by order alone the blue swatch would cover it at (45, 45).
  s.place<TWinControl>(s.form, 10, 10, 50, 50, clGreen);
  s.place<Swatch>(s.form, 30, 30, 50, 50, clBlue);
  EXPECT_EQ(lumivox::renderForm(*s.form).at(45, 45), clGreen);
}

TEST(Render, AControlCannotPaintOutsideItsBoundsOrItsParent)
{
  Screen s;
  auto* panel = s.place<Framed>(s.form, 20, 20, 100, 80, clYellow);
  auto* spill = s.place<Swatch>(panel, 10, 10, 20, 20, clRed);
  spill->Overdraw = true;
  lumivox::Image image = lumivox::renderForm(*s.form);
  // The child sits in the panel's client area, which starts 5 pixels in.
  EXPECT_EQ(image.at(20 + 5 + 10, 20 + 5 + 10), clBlack);
  // The last pixel of the child, 25 + 10 + 20 - 1 = 54; one further the panel's yellow must show
  // although the swatch painted on.
  EXPECT_EQ(image.at(20 + 5 + 29, 20 + 5 + 29), clRed);
  EXPECT_EQ(image.at(20 + 5 + 30, 20 + 5 + 30), clYellow);
  EXPECT_EQ(image.at(19, 19), clWhite);

  spill->SetBounds(-10, -10, 200, 200); // larger than the panel's client area
  image = lumivox::renderForm(*s.form);
  // The swatch now begins at 25 - 10 = 15 on the form, so its black corner is clipped away and the
  // client area's first pixel is red.
  EXPECT_EQ(image.at(25, 25), clRed);
  EXPECT_EQ(image.at(22, 22), clYellow); // the panel's frame stays the panel's
  // The swatch's bounds would reach 215, but the panel ends at 20 + 100 = 120.
  EXPECT_EQ(image.at(125, 50), clWhite);
}

TEST(Render, HiddenControlsAndTheirChildrenAreNotPainted)
{
  Screen s;
  auto* panel = s.place<TWinControl>(s.form, 0, 0, 100, 100, clYellow);
  auto* inside = s.place<Swatch>(panel, 10, 10, 20, 20, clRed);
  panel->Hide();
  lumivox::Image image = lumivox::renderForm(*s.form);
  EXPECT_EQ(image.at(15, 15), clWhite);
  // The hidden panel keeps the child's Paint from being called, although the child itself is still
  // visible.
  EXPECT_EQ(inside->paints, 0);
  panel->Show();
  inside->Hide();
  image = lumivox::renderForm(*s.form);
  EXPECT_EQ(image.at(15, 15), clYellow);
}

TEST(Render, APaintThatThrowsIsShownAndTheOthersStillPaint)
{
  Screen s;
  WideString shown;
  // The presenter stands in for the message box: it keeps the text and answers at once. It holds
  // `shown` by reference, so the previous one must be back before this test returns.
  auto previous =
      lumivox::setMessageBoxPresenter([&](const WideString& text, const WideString&, int) {
        shown = text;
        return IDOK;
      });
  auto* broken = s.place<Swatch>(s.form, 0, 0, 20, 20, clRed);
  broken->Throw = true;
  s.place<Swatch>(s.form, 50, 50, 20, 20, clBlue);
  lumivox::Image image = lumivox::renderForm(*s.form);
  lumivox::setMessageBoxPresenter(previous);
  EXPECT_NE(shown.find(u"broken paint"), WideString::npos);
  EXPECT_EQ(image.at(55, 55), clBlue);
}

TEST(Render, WhatSaysItCoversItsBoundsPaintsEveryPixelOfThem)
{
  // The form leaves unerased what such a control covers: a control that
  // claims it wrongly shows the old picture (here magenta) through.
  const TColor stale = static_cast<TColor>(0xFF00FF);
  struct Case {
    const char* what;
    // Builds the control on a fresh Screen; covers is the answer expected from its coversBounds().
    std::function<TControl*(Screen&)> make;
    bool covers;
  };
  const Case cases[] = {
      {"a rectangle with a one-pixel outline",
       [](Screen& s) { return s.place<TShape>(s.form, 20, 20, 60, 40, clRed); }, true},
      {"a rectangle with a thick outline",
       [](Screen& s) {
         auto* shape = s.place<TShape>(s.form, 20, 20, 60, 40, clRed);
         shape->changePen([](TPen& P) { P.Width = 3; });
         return shape;
       },
       false},
      {"a rectangle without outline",
       [](Screen& s) {
         auto* shape = s.place<TShape>(s.form, 20, 20, 60, 40, clRed);
         shape->changePen([](TPen& P) { P.Style = psClear; });
         return shape;
       },
       false},
      {"a rectangle without brush",
       [](Screen& s) {
         auto* shape = s.place<TShape>(s.form, 20, 20, 60, 40, clRed);
         // Without a brush the inside stays unfilled, so the form has to paint what shows through.
         shape->changeBrush([](TBrush& B) { B.Style = bsClear; });
         return shape;
       },
       false},
      {"a circle",
       [](Screen& s) {
         auto* shape = s.place<TShape>(s.form, 20, 20, 60, 40, clRed);
         shape->SetShape(stCircle);
         return shape;
       },
       false},
      {"a panel", [](Screen& s) { return s.place<TPanel>(s.form, 20, 20, 60, 40, clBtnFace); },
       true},
      {"an edit", [](Screen& s) { return s.place<TEdit>(s.form, 20, 20, 60, 40, clWindow); }, true},
      {"a button", [](Screen& s) { return s.place<TButton>(s.form, 20, 20, 60, 40, clBtnFace); },
       true},
      {"a transparent panel",
       [](Screen& s) {
         auto* panel = s.place<TPanel>(s.form, 20, 20, 60, 40, clBtnFace);
         panel->Transparent = true;
         return panel;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case, so that no control of an earlier case covers a gap.
    Screen s;
    TControl* control = c.make(s);
    EXPECT_EQ(control->coversBounds(), c.covers);
    lumivox::Image image(s.form->ClientWidth(), s.form->ClientHeight(), stale);
    // Draws into the magenta image instead of a new one, so a pixel that neither the form nor the
    // control paints stays magenta.
    lumivox::renderFormInto(*s.form, image);
    // Counts over the whole form. When coversBounds() is false the form must have erased beneath
    // the control, so zero is right for both answers.
    int staleLeft = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        staleLeft += image.at(x, y) == stale;
    EXPECT_EQ(staleLeft, 0);
  }
}

TEST(Render, AFormGoesToAPngOfItsClientSize)
{
  Screen s;
  // With a border the client area need not be 200 x 150, so the expected size is asked of the
  // form.
  s.form->SetBorderStyle(bsSingle);
  s.place<Swatch>(s.form, 0, 0, 10, 10, clRed);
  lumivox::test::TempDir dir;
  const std::string path = (dir / "form.png").string();
  lumivox::renderToPng(*s.form, path);
  lumivox::Image loaded = lumivox::Image::loadPng(path);
  EXPECT_EQ(loaded.width(), s.form->ClientWidth());
  EXPECT_EQ(loaded.height(), s.form->ClientHeight());
  EXPECT_EQ(loaded.at(5, 5), clRed);
}

TEST(Render, AFormScalesIntoAPage)
{
  Screen s;
  s.place<Swatch>(s.form, 100, 0, 100, 150, clBlue); // the right half
  lumivox::Image page(400, 300, clWhite);
  TCanvas canvas(page);
  // The form is doubled: its column 100 falls on page column 200, so (300, 150) shows form point
  // (150, 75), inside the swatch, and (100, 150) shows (50, 75), left of it.
  lumivox::renderInto(*s.form, canvas, Rect(0, 0, 400, 300));
  EXPECT_EQ(page.at(100, 150), clWhite);
  EXPECT_EQ(page.at(300, 150), clBlue);
}

TEST(Render, TheDeskShowsEveryFormOnTheScreenAtItsPlace)
{
  lumivox::test::Desk desk(400, 300);
  desk.form().SetColor(clWhite);
  auto* swatch = desk.place<Swatch>(20, 20, 50, 50);
  swatch->SetColor(clRed);

  auto* dialog = new TForm(&desk.app());
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBounds(100, 100, 200, 150);
  dialog->SetColor(clBlue);
  dialog->SetCaption("Question");
  dialog->Loaded();
  dialog->Show();
  desk.round();

  lumivox::Image screen = desk.render();
  ASSERT_EQ(screen.width(), 400);
  ASSERT_EQ(screen.height(), 300);
  EXPECT_EQ(screen.at(45, 45), clRed);
  EXPECT_EQ(screen.at(90, 90), clWhite);
  // In screen coordinates and taken while the dialog is shown; the frame and caption put it
  // further in than (100, 100).
  const TPoint client = dialog->ClientOrigin();
  EXPECT_EQ(screen.at(client.X + 5, client.Y + 5), clBlue);
  // System colours are names for a colour, while the picture holds the colour itself, so they are
  // resolved before comparing.
  EXPECT_EQ(screen.at(100, 100), ColorToRGB(clWindowFrame));              // the frame's corner
  EXPECT_EQ(screen.at(client.X + 150, 104), ColorToRGB(clActiveCaption)); // the caption bar

  dialog->Hide();
  // Hiding needs no further round: the next render shows the form beneath.
  EXPECT_EQ(desk.render().at(client.X + 5, client.Y + 5), clWhite);
}
