/*
 * Checks that repainting a part of a form leaves the window showing what a whole repaint would,
 * and that no more is sent than the change calls for. An application runs on a manual clock and a
 * KeptWindow, which records the number of frames, the rectangles last sent and the picture now
 * shown. Changes to controls are gathered until runRound, which paints and sends one frame. The
 * tests then compare the kept picture with a fresh renderForm of the same form, and add up the
 * area that was sent.
 */
#include "KeptWindow.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Render.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using lumivox::Image;
using lumivox::test::KeptWindow;
using lumivox::test::Swatch;

namespace {

// The sizes are compared first because std::equal reads as many pixels from b as a has, and would
// run past the end of a smaller b.
bool samePixels(const Image& a, const Image& b)
{
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data());
}

class Frames : public ::testing::Test {
protected:
  // Puts three swatches on a diagonal, at 10,10, 70,60 and 130,110, so that none touches another
  // and their damage can be told apart. The round at the end paints the first frame, so a test
  // starts with one frame already counted.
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

  // Clock and screen come before the application because it is built from them. Members are made
  // in this order and destroyed in reverse, so both outlive it.
  lumivox::ManualClock clock;
  KeptWindow screen;
  TApplication app;
  TForm* main = nullptr;
  Swatch* swatches[3] = {};
};

} // namespace

TEST_F(Frames, OnlyWhatWasRepaintedGoesToTheWindowAndItShowsTheWholeForm)
{
  ASSERT_EQ(screen.frames, 1);
  EXPECT_TRUE(screen.lastWhole);

  swatches[1]->SetColor(clBlue);
  app.runRound();
  EXPECT_EQ(screen.frames, 2);
  EXPECT_FALSE(screen.lastWhole);
  ASSERT_EQ(screen.lastDamage.size(), 1u);
  // In the form's own coordinates: 10 + 60 and 10 + 50 for the second swatch, without the form's
  // position on the screen.
  EXPECT_EQ(screen.lastDamage[0], Bounds(70, 60, 20, 20));
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));

  // The form itself asked: all of it is painted and sent.
  main->Invalidate();
  app.runRound();
  EXPECT_EQ(screen.frames, 3);
  ASSERT_EQ(screen.lastDamage.size(), 1u);
  EXPECT_EQ(screen.lastDamage[0], Bounds(0, 0, main->ClientWidth(), main->ClientHeight()));
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));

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
  // Hiding and showing again within a round, and nine calls in all, still come to one paint of the
  // form, because nothing is painted until runRound.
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
  // The dialog stands at 150,110 on the screen and the form at 50,60, so it covers the form from
  // 100,50 on. This pixel is ten in from its corner both ways.
  EXPECT_EQ(screen.shown.at(110, 60), clBlue);
  // No round is run before the next checks: hiding the dialog sends the form again by itself.
  dialog->Hide();
  EXPECT_TRUE(screen.lastWhole); // what lay under it comes back whole
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));
  swatches[0]->SetColor(clBlue);
  app.runRound();
  EXPECT_FALSE(screen.lastWhole);
  EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*main)));
}

// A form with what the gaze screen is made of: swatches, a transparent label
// over one, an edit (whose own painting narrows its clip) with a swatch over
// its corner, a panel with a child, a swatch reaching past the form's edge.
struct Scene {
  Scene() : app(clock, screen)
  {
    app.CreateForm(form);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 400, 300);
    form->SetColor(clWhite);
    form->Loaded();
    for (int k = 0; k < 3; ++k) {
      swatches[k] = new Swatch(form);
      swatches[k]->SetParent(form);
      swatches[k]->SetBounds(10 + 40 * k, 10 + 20 * k, 30, 30);
      swatches[k]->SetColor(clRed);
    }
    label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(5, 15, 120, 20);
    label->SetCaption("Hi there");
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 120, 200, 30);
    edit->SetText("We are having fish");
    corner = new Swatch(form);
    corner->SetParent(form);
    corner->SetBounds(60, 110, 20, 20);
    corner->SetColor(clGreen);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(250, 150, 100, 80);
    // Owned by the panel as well as placed on it, so deleting the panel deletes this swatch too.
    // One of the cases relies on that.
    inPanel = new Swatch(panel);
    inPanel->SetParent(panel);
    inPanel->SetBounds(10, 10, 30, 30);
    inPanel->SetColor(clBlue);
    edge = new Swatch(form);
    edge->SetParent(form);
    // Reaches 420,320 on a form of 400 by 300, so a quarter of it is visible and its damage has to
    // be cut at the edge.
    edge->SetBounds(380, 280, 40, 40);
    edge->SetColor(clNavy);
    form->Show();
    edit->SetFocus();
    // Gets the first whole frame out of the way, focus included, so that what a test changes
    // afterwards can be repainted in part.
    app.runRound();
  }

  lumivox::ManualClock clock;
  KeptWindow screen;
  TApplication app;
  TForm* form = nullptr;
  Swatch* swatches[3] = {};
  TLabel* label = nullptr;
  TEdit* edit = nullptr;
  Swatch* corner = nullptr;
  TPanel* panel = nullptr;
  Swatch* inPanel = nullptr;
  Swatch* edge = nullptr;
};

TEST(PartialRepaints, EachChangeRepaintsOnlyItsPartAndTheWindowShowsWhatAWholeRepaintWould)
{
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool partial;                           // painted in part, not whole
    std::function<void(Scene&)> first = {}; // shown before the change
  };
  const Case cases[] = {
      {"a swatch changes colour", [](Scene& s) { s.swatches[1]->SetColor(clBlue); }, true},
      {"a swatch moves far", [](Scene& s) { s.swatches[0]->SetBounds(300, 20, 30, 30); }, true},
      {"a swatch grows under the label", [](Scene& s) { s.swatches[0]->SetBounds(10, 10, 60, 40); },
       true},
      {"a swatch is hidden", [](Scene& s) { s.swatches[2]->SetVisible(false); }, true},
      {"a hidden swatch is shown", [](Scene& s) { s.swatches[2]->SetVisible(true); }, true,
       [](Scene& s) { s.swatches[2]->SetVisible(false); }},
      {"overlapping swatches change places", [](Scene& s) { s.swatches[1]->SendToBack(); }, true,
       [](Scene& s) { s.swatches[1]->SetBounds(20, 20, 30, 30); }},
      {"a swatch comes to the front", [](Scene& s) { s.swatches[0]->BringToFront(); }, true},
      {"a swatch moves into the panel", [](Scene& s) { s.swatches[1]->SetParent(s.panel); }, true},
      {"the panel moves with its child", [](Scene& s) { s.panel->SetBounds(200, 40, 100, 80); },
       true},
      {"a swatch is freed", [](Scene& s) { delete s.swatches[1]; }, true},
      {"the panel is freed with its child", [](Scene& s) { delete s.panel; }, true},
      {"the label over a swatch gets another caption",
       [](Scene& s) { s.label->SetCaption("Hello"); }, true},
      {"the edit's text changes", [](Scene& s) { s.edit->SetSelText(" tonight"); }, true},
      {"the swatch over the edit's corner changes colour",
       [](Scene& s) { s.corner->SetColor(clYellow); }, true},
      {"the swatch over the edit's corner goes", [](Scene& s) { s.corner->SetVisible(false); },
       true},
      {"a swatch past the form's edge moves in",
       [](Scene& s) { s.edge->SetBounds(340, 250, 40, 40); }, true},
      {"the form's colour changes", [](Scene& s) { s.form->SetColor(clSilver); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, since some changes delete controls and leave pointers in the
    // scene that must not be used again.
    Scene s;
    if (c.first) {
      c.first(s);
      // The preparation gets a round of its own. Otherwise its damage would be sent together with
      // the change and be counted as part of it.
      s.app.runRound();
    }
    const int framesBefore = s.screen.frames;
    c.change(s);
    s.app.runRound();
    ASSERT_EQ(s.screen.frames, framesBefore + 1);
    EXPECT_TRUE(samePixels(s.screen.shown, lumivox::renderForm(*s.form)));
    long sent = 0;
    for (const TRect& r : s.screen.lastDamage)
      sent += long(r.Width()) * r.Height();
    // 400 by 300 is 120000 pixels, so a partial repaint must stay below 60000. Moving the panel,
    // the largest of these, uncovers and covers 8000 each. The form's own colour touches
    // everything, and there the sum must match exactly.
    const long all = long(s.form->ClientWidth()) * s.form->ClientHeight();
    if (c.partial)
      EXPECT_LT(sent, all / 2);
    else
      EXPECT_EQ(sent, all);
  }
}

TEST(PartialRepaints, AnEditRepaintsOnlyTheRowsThatShowSomethingElse)
{
  // A wrapping memo with a scroll bar, three rows of text and room for five.
  struct Case {
    const char* what;
    std::function<void(TMemo&)> change;
    int rows; // rows repainted; -1: the whole memo
  };
  // A moved caret costs the row it leaves and the row it enters. The caret starts at the end of
  // the text, so an edit in another row counts two, and typing at the end counts one.
  const Case cases[] = {
      {"a letter typed at the end", [](TMemo& m) { m.SetSelText("s"); }, 1},
      {"a word typed in the first row pushes the text onto a fourth row",
       [](TMemo& m) {
         m.SetSelStart(2);
         m.SetSelText("xxxxxx");
       },
       -1},
      {"a letter removed from the middle row",
       [](TMemo& m) {
         m.SetSelStart(30);
         m.SetSelLength(1);
         m.ClearSelection();
       },
       2},
      {"the caret moves to another row", [](TMemo& m) { m.SetSelStart(3); }, 2},
      {"the caret moves within its row",
       [](TMemo& m) { m.SetSelStart(static_cast<int>(m.GetText().size()) - 3); }, 1},
      {"a word is selected",
       [](TMemo& m) {
         m.SetSelStart(5);
         m.SetSelLength(4);
       },
       2},
      {"typing adds rows until it scrolls",
       [](TMemo& m) { m.SetSelText(" and then some more words for the next rows to hold"); }, -1},
      {"the focus leaves",
       [](TMemo& m) {
         auto* other = new TEdit(m.Owner());
         other->SetParent(m.Parent());
         other->SetBounds(10, 150, 100, 24);
         other->SetFocus();
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::ManualClock clock;
    KeptWindow screen;
    TApplication app(clock, screen);
    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 300, 200);
    form->Loaded();
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 150, 60);
    memo->ScrollBars = ssVertical;
    memo->SetText("We are having fish for dinner tonight and my sister is coming");
    form->Show();
    memo->SetFocus();
    // Puts the caret in the last row before the first frame, which the row counts in the table
    // depend on.
    memo->SetSelStart(static_cast<int>(memo->GetText().size()));
    app.runRound();
    const TRect before = memo->BoundsRect();
    c.change(*memo);
    app.runRound();
    EXPECT_TRUE(samePixels(screen.shown, lumivox::renderForm(*form)));
    long sent = 0;
    for (const TRect& r : screen.lastDamage)
      sent += long(r.Width()) * r.Height();
    const long whole = long(before.Width()) * before.Height();
    // At least the whole memo, not exactly: when the focus leaves, the new edit is painted in the
    // same frame and adds its own area.
    if (c.rows < 0) {
      EXPECT_GE(sent, whole);
    } else {
      EXPECT_GT(sent, 0);
      // The memo is 150 by 60, 9000 pixels, so one row may cost 2250 and two 4500. With room for
      // five rows a quarter is a little more than a row, which leaves some slack.
      EXPECT_LE(sent, whole * c.rows / 4);
    }
  }
}

// Paints a shade that code may change without saying so.
class Unannounced : public TGraphicControl {
public:
  explicit Unannounced(TComponent* AOwner) : TGraphicControl(AOwner) {}
  // A plain field: assigning to it calls no Invalidate, so the compositor cannot know that the
  // picture is out of date.
  TColor shade = clRed;

protected:
  void Paint(TCanvas& Canvas) override
  {
    Canvas.Brush.Color = shade;
    Canvas.FillRect(ClientRect());
  }
};

// The tests run with LUMIVOX_CHECK_PAINT set: a partial picture that missed
// a change ends the program with where it is rather than leave it shown.
TEST(PartialRepaintsDeathTest, APartialPictureThatMissedAChangeEndsTheProgramWithWhereItIs)
{
  // The block runs in a child process, so its end does not stop the other tests, and its error
  // output is matched against the pattern. The recoloured swatch at 10,10 causes a partial repaint
  // that does not reach the quiet control. The check against a whole picture then meets the first
  // difference at that control's corner, 300,20.
  EXPECT_DEATH(
      {
        Scene s;
        auto* quiet = new Unannounced(s.form);
        quiet->SetParent(s.form);
        quiet->SetBounds(300, 20, 30, 30);
        s.app.runRound();
        quiet->shade = clBlue; // nothing invalidated
        s.swatches[0]->SetColor(clBlue);
        s.app.runRound();
      },
      "partial picture of form .* differs from a whole one at 300,20");
}

TEST(ChangedRects, FindTheBandsOfChangedPixels)
{
  struct Case {
    const char* what;
    std::vector<TRect> changes; // filled in the second picture
    std::vector<TRect> expected;
  };
  // Changes that share rows become one rectangle as wide as both. Rows 3 to 6 and 5 to 8 overlap,
  // so the two squares give 2,3,34,9 with the gap between them included. Rows 0 and 29 have
  // unchanged rows between them and stay two rectangles, each as narrow as its own pixels.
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
    // A copy with pixels of its own, so drawing on it leaves the first picture as it was for the
    // next case.
    Image after = before;
    TCanvas canvas(after);
    canvas.Brush.Color = clBlack;
    for (const TRect& r : c.changes)
      canvas.FillRect(r);
    EXPECT_EQ(lumivox::changedRects(before, after), c.expected);
  }
  SCOPED_TRACE("another size");
  // Pictures of different sizes are not compared pixel by pixel: the whole of the second one
  // counts as changed.
  EXPECT_EQ(lumivox::changedRects(before, Image(10, 10)), std::vector<TRect>{Bounds(0, 0, 10, 10)});
}
