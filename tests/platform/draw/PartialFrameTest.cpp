/*
 * Checks that frames sent as damage add up, pixel for pixel, to what a full render shows. The
 * fixture shows a main form with a dialog over it; each test changes a control or form, lets
 * runRound send the new picture, then compares screen.shown with a fresh renderScreen of the same
 * area. KeptWindow copies only the damaged rectangles, so damage reported too small leaves stale
 * pixels behind and the comparison fails. Within a test every step starts from the pixels the
 * previous one left.
 */
#include "KeptWindow.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Render.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using lumivox::Image;
using lumivox::test::KeptWindow;
using lumivox::test::Swatch;

namespace {

// The first pixel where two pictures differ, for the failure message.
std::string firstDifference(const Image& a, const Image& b)
{
  // Compared first because the loops below read both pictures within a's bounds.
  if (a.width() != b.width() || a.height() != b.height())
    return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.argb(x, y) != b.argb(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y);
  // Empty means equal, so comparing with "" makes a failure print the place.
  return {};
}

// A main form with a framed dialog over it, as a gaze dialog stands over the
// grid while its dwell bar runs.
class DialogOverForm : public ::testing::Test {
protected:
  DialogOverForm() : app(clock, screen)
  {
    app.CreateForm(main);
    main->SetBorderStyle(bsNone);
    main->SetBounds(0, 0, 640, 480);
    main->SetColor(clWhite);
    main->Loaded();
    hostSwatch = new Swatch(main);
    hostSwatch->SetParent(main);
    hostSwatch->SetBounds(20, 20, 60, 60);
    hostSwatch->SetColor(clRed);
    main->Show();
    app.runRound();

    // Owned by app, as the controls below are owned by the dialog; the fixture's pointers only
    // refer to them.
    dialog = new TForm(&app);
    dialog->SetBounds(150, 120, 300, 200);
    dialog->SetCaption("Dwell");
    dialog->Loaded();
    bar = new Swatch(dialog);
    bar->SetParent(dialog);
    // No width yet: the cases that grow the bar start from nothing.
    bar->SetBounds(10, 10, 0, 20);
    bar->SetColor(clBlue);
    label = new TLabel(dialog);
    label->SetParent(dialog);
    label->SetBounds(10, 50, 200, 20);
    label->SetCaption("Yes");
    button = new TButton(dialog);
    button->SetParent(dialog);
    button->SetBounds(10, 90, 80, 30);
    button->SetCaption("No");
    other = new TButton(dialog);
    other->SetParent(dialog);
    other->SetBounds(100, 90, 80, 30);
    other->SetCaption("Back");
    dialog->Show();
    app.runRound();
  }

  // What a full repaint of every form shows in the window.
  Image fullRepaint() const { return lumivox::renderScreen(screen.area); }

  // The clock and screen stand before app, whose constructor receives them: members are built in
  // this order and destroyed in reverse.
  lumivox::ManualClock clock;
  KeptWindow screen;
  TApplication app;
  TForm* main = nullptr;
  Swatch* hostSwatch = nullptr;
  TForm* dialog = nullptr;
  Swatch* bar = nullptr;
  TLabel* label = nullptr;
  TButton* button = nullptr;
  TButton* other = nullptr;
};

} // namespace

TEST_F(DialogOverForm, EveryKindOfChangeShowsWhatAFullRepaintShows)
{
  // Without this check, a fault in the fixture's own frames would be blamed on the first case.
  ASSERT_EQ(firstDifference(screen.shown, fullRepaint()), "");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool withinDialog; // only the dialog's pixels may change
  };
  // The order counts, since no case is undone. The bar's width goes 0, 9, 18, then 27 and 36 near
  // the end, and the label must be hidden before showing it is a change.
  const Case cases[] = {
      {"the bar grows", [&] { bar->SetWidth(bar->Width() + 9); }, true},
      {"the bar grows again", [&] { bar->SetWidth(bar->Width() + 9); }, true},
      {"a caption set", [&] { label->SetCaption("Yes, please"); }, true},
      {"a colour set", [&] { bar->SetColor(clGreen); }, true},
      {"the dialog's colour set", [&] { dialog->SetColor(clYellow); }, true},
      {"the dialog's caption set", [&] { dialog->SetCaption("Dwell on it"); }, true},
      {"a control hidden", [&] { label->SetVisible(false); }, true},
      {"a control shown", [&] { label->SetVisible(true); }, true},
      {"the focus moved", [&] { other->SetFocus(); }, true},
      {"the focus moved back", [&] { button->SetFocus(); }, true},
      {"a control freed",
       [&] {
         // The focus went back to button in the case before, so this is not the focused control.
         delete other;
         other = nullptr;
       },
       true},
      {"a change on the host under the dialog", [&] { hostSwatch->SetColor(clBlack); }, false},
      {"the host changed where the dialog covers it",
       [&] { hostSwatch->SetBounds(140, 110, 200, 100); }, false},
      {"the dialog moved", [&] { dialog->SetBounds(200, 150, 300, 200); }, false},
      {"the dialog resized", [&] { dialog->SetBounds(200, 150, 320, 220); }, false},
      {"the host activated", [&] { main->Show(); }, false},
      {"the dialog activated", [&] { dialog->Show(); }, false},
      {"the bar grows after all that", [&] { bar->SetWidth(bar->Width() + 9); }, true},
      {"the dialog closed", [&] { dialog->Close(); }, false},
      {"the host changed after", [&] { hostSwatch->SetColor(clLime); }, false},
      {"the dialog shown again", [&] { dialog->Show(); }, false},
      {"the bar grows once more", [&] { bar->SetWidth(bar->Width() + 9); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    app.runRound();
    EXPECT_EQ(firstDifference(screen.shown, fullRepaint()), "");
    if (c.withinDialog) {
      // A whole picture replaces every pixel and would make the comparison above pass however
      // wrong the damage was.
      EXPECT_FALSE(screen.lastWhole);
      // Damage counts from the window's corner and BoundsRect from the screen's, so the area's
      // origin is taken off first.
      const TRect inWindow = OffsetRect(dialog->BoundsRect(), -screen.area.Left, -screen.area.Top);
      // The intersection equals r only when r lies entirely inside the dialog.
      for (const TRect& r : screen.lastDamage)
        EXPECT_EQ(IntersectRect(r, inWindow), r);
    }
  }
}

TEST_F(DialogOverForm, ASecondDialogOverTheFirstStaysOnTopOfItsRepaints)
{
  TForm* second = new TForm(&app);
  // Covers 300..500 by 200..350, overlapping the first dialog (150..450 by 120..320) at 300..450
  // by 200..320.
  second->SetBounds(300, 200, 200, 150);
  second->SetCaption("Sure?");
  second->SetColor(clAqua);
  second->Loaded();
  second->Show();
  app.runRound();
  ASSERT_EQ(firstDifference(screen.shown, fullRepaint()), "");
  // The first dialog repaints under the second one: the second stays whole.
  bar->SetWidth(250);
  bar->SetColor(clFuchsia);
  app.runRound();
  EXPECT_EQ(firstDifference(screen.shown, fullRepaint()), "");
  dialog->SetCaption("Still there");
  app.runRound();
  EXPECT_EQ(firstDifference(screen.shown, fullRepaint()), "");
  // Closing uncovers the first dialog in the overlap and the main form elsewhere; both must come
  // back.
  second->Close();
  app.runRound();
  EXPECT_EQ(firstDifference(screen.shown, fullRepaint()), "");
}

TEST_F(DialogOverForm, ADialogReachingOffTheHostShowsOnTheWholeScreen)
{
  // Right edge 500 + 250 = 750 against the host's 640, bottom 400 + 150 = 550 against 480.
  dialog->SetBounds(500, 400, 250, 150); // past the host's right and bottom
  app.runRound();
  // With the area starting at 0,0, form bounds can index the window's pixels directly below.
  ASSERT_EQ(screen.area, Bounds(0, 0, 800, 600));
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    bar->SetWidth(bar->Width() + 30);
    app.runRound();
    EXPECT_FALSE(screen.lastWhole);
    // The whole screen is composed on a dark ground, not the desktop's
    // colour: compare only the forms' places.
    const Image full = fullRepaint();
    const TRect places[] = {main->BoundsRect(), dialog->BoundsRect()};
    for (const TRect& p : places)
      for (int y = p.Top; y < p.Bottom; ++y)
        for (int x = p.Left; x < p.Right; ++x)
          if (screen.shown.argb(x, y) != full.argb(x, y)) {
            ADD_FAILURE() << "differs at " << x << "," << y;
            // One differing pixel is enough; going on could report thousands.
            return;
          }
  }
}
