/*
 * Takes a form of six coloured swatches through a chain of changes and compares what the backend
 * shows with a picture of the form rendered from nothing. The steps share one form and one window
 * and build on each other, so a region that was not refreshed in one step can still be caught in a
 * later one. While a dialog covers part of the form, a single pixel of the dialog is checked
 * instead.
 */
#include "platform/backend/SdlBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using lumivox::backend::SdlBackend;

class Swatch : public TGraphicControl {
public:
  explicit Swatch(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  void Paint(TCanvas& Canvas) override
  {
    // The fill comes first and the brush is then cleared, so the caption is drawn over the colour
    // without a background box of its own.
    Canvas.Brush.Color = Color();
    Canvas.FillRect(ClientRect());
    Canvas.Brush.Style = bsClear;
    Canvas.TextOut(2, 2, Caption());
  }
};

// The pixels the window shows that differ from the form's picture made anew.
int wrongPixels(const SdlBackend& Backend, TForm& Form)
{
  const lumivox::Image Fresh = lumivox::renderForm(Form);
  int Wrong = 0;
  for (int y = 0; y < Fresh.height(); ++y)
    for (int x = 0; x < Fresh.width(); ++x)
      if (Backend.shownAt(x, y) != Fresh.at(x, y))
        ++Wrong;
  return Wrong;
}

TEST(Window, FrameAfterFrameTheWindowShowsWhatAWholeRepaintWouldShow)
{
  // Only what was repainted is painted into the kept picture, and of that
  // only what differs from what the window shows is sent; whatever the order
  // of changes, the window must hold the form's whole picture after each
  // round.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // The driver is chosen before this because SDL reads the variable when its video part starts.
  // The 0 passed to setenv keeps a driver that the environment already names.
  SdlBackend Backend;
  lumivox::ManualClock Clock;
  TApplication App(Clock, Backend);
  TForm* Main = nullptr;
  App.CreateForm(Main);
  Main->SetBorderStyle(bsNone);
  Main->SetBounds(0, 0, 320, 240);
  Main->SetColor(clWhite);
  Main->Loaded();
  std::vector<Swatch*> Swatches;
  for (int i = 0; i < 6; ++i) {
    auto* S = new Swatch(Main);
    S->SetParent(Main);
    // Three columns and two rows: i = 4 gives column 1 and row 1, so left is 110 and top is 120.
    S->SetBounds(10 + (i % 3) * 100, 10 + (i / 3) * 110, 90, 100);
    S->SetColor(clSilver);
    S->SetCaption(AnsiString("key ") + std::to_string(i));
    Swatches.push_back(S);
  }
  Main->Show();
  App.runRound();
  ASSERT_EQ(wrongPixels(Backend, *Main), 0);

  // Stays null until the step that makes the dialog, and stays set after the dialog is hidden, so
  // the loop has to test both the pointer and Visible.
  TForm* Dialog = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The order matters, as later steps undo or cover earlier ones. Moving swatch 3 to x = 40 makes
  // it end at 130, beyond the left edge of swatch 4 at 110, so from then on the two overlap.
  const Step steps[] = {
      {"one key changes colour", [&] { Swatches[1]->SetColor(clYellow); }},
      {"another one changes", [&] { Swatches[4]->SetColor(clRed); }},
      {"the first one changes back", [&] { Swatches[1]->SetColor(clSilver); }},
      {"every key gets new words",
       [&] {
         for (Swatch* S : Swatches)
           S->SetCaption(S->Caption() + "!");
       }},
      {"a key goes", [&] { Swatches[2]->Hide(); }},
      {"a key moves", [&] { Swatches[3]->SetBounds(40, 130, 90, 100); }},
      {"a dialog comes over the form",
       [&] {
         Dialog = new TForm(&App);
         Dialog->SetBorderStyle(bsNone);
         Dialog->SetBounds(100, 80, 80, 60);
         Dialog->SetColor(clBlue);
         Dialog->Loaded();
         Dialog->Show();
       }},
      {"a key changes under the dialog", [&] { Swatches[0]->SetColor(clLime); }},
      {"the dialog goes", [&] { Dialog->Hide(); }},
      {"the key comes back", [&] { Swatches[2]->Show(); }},
      {"nothing changes", [] {}},
      {"a key is painted again as it was", [&] { Swatches[5]->Invalidate(); }},
      {"the whole form is painted again as it was", [&] { Main->Invalidate(); }},
      {"the form changes colour", [&] { Main->SetColor(clAqua); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    App.runRound();
    App.runRound();
    // The dialog spans x 100 to 179 and y 80 to 139, so (120, 100) lies on it. The form's own
    // picture would not match the window here; the full comparison resumes once the dialog is
    // hidden.
    if (Dialog && Dialog->Visible()) {
      EXPECT_EQ(Backend.shownAt(120, 100), clBlue);
      continue;
    }
    EXPECT_EQ(wrongPixels(Backend, *Main), 0);
  }
}

} // namespace
