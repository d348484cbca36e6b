// Drawing on the real window (SDL's software surface; SDL's dummy driver
// where no display is set): a full repaint at two screen sizes, a whole press
// on the message loop from the button's press to the last frame of its
// result, and a letter typed into an editor holding 0 or 8,000 characters.
// Goals: a full repaint under 4 ms, a press under 8 ms at 1920 x 1080, and a
// letter at 8,000 characters within 1.5 x one in an empty editor.
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "platform/backend/SdlBackend.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Form.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The gaze screen's shape: a main form covering the screen with an editor in
// the first cell and eleven big buttons, on the real backend.
class Screenful {
public:
  Screenful(int width, int height)
  {
    if (!lumivox::backend::displayAvailable())
      setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_backend = lumivox::backend::makeSdl();
    m_app = std::make_unique<TApplication>(m_clock, *m_backend);
    m_app->CreateForm(m_form);
    m_form->SetBorderStyle(bsNone);
    m_form->SetBounds(0, 0, width, height);
    m_form->Loaded();
    const int w = width / 4;
    const int h = height / 3;
    editor = new TKqEdit(m_form);
    editor->SetParent(m_form);
    editor->SetBounds(0, 0, w * 2, h);
    editor->changeFont([](TFont& F) { F.SetSize(20); });
    for (int k = 2; k < 12; ++k) {
      auto* b = new TUCLabelComponent(m_form);
      b->SetParent(m_form);
      b->SetBounds(w * (k % 4), h * (k / 4), w, h);
      b->SetCaption(lumivox::fromUtf8("word " + std::to_string(k)));
      b->SetFontSize(36);
      buttons.push_back(b);
    }
    m_form->Show();
    settle();
  }

  // Rounds until one finds nothing to do: the last frame is out.
  void settle()
  {
    while (m_app->runRound() || m_form->needsPaint()) {
    }
  }

  TForm& form() { return *m_form; }
  lumivox::backend::SdlBackend& backend() { return *m_backend; }
  int paints() const { return m_app->compositor().paints(*m_form); }

  TKqEdit* editor = nullptr;
  std::vector<TUCLabelComponent*> buttons;

private:
  lumivox::SteadyClock m_clock;
  std::unique_ptr<lumivox::backend::SdlBackend> m_backend;
  std::unique_ptr<TApplication> m_app;
  TForm* m_form = nullptr;
};

void BM_FullRepaint(benchmark::State& state)
{
  Screenful s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int round = 0;
  const int paintsBefore = s.paints();
  for (auto _ : state) {
    // Every button's face changes and the whole form is painted anew.
    const TColor c = ++round % 2 ? clWhite : clBtnFace;
    for (TUCLabelComponent* b : s.buttons)
      b->SetColor(c);
    s.form().Invalidate();
    s.settle();
  }
  state.counters["frames_per_repaint"] =
      double(s.paints() - paintsBefore) / std::max<double>(1, double(state.iterations()));
}
BENCHMARK(BM_FullRepaint)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A press the way the user's pointer makes it, through SDL's queue; its
// result is what a letter does: new words on every button, each shown again.
void BM_PressToLastFrame(benchmark::State& state)
{
  Screenful s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TUCLabelComponent* pressed = s.buttons.back();
  int presses = 0;
  pressed->OnClick = [&](TObject*) {
    ++presses;
    s.editor->SetSelText("a");
    for (TUCLabelComponent* b : s.buttons) {
      b->NewSetVisible(false);
      b->SetCaption(lumivox::fromUtf8("word " + std::to_string(presses)));
      b->NewSetVisible(true);
    }
  };
  const TPoint at = pressed->ClientToScreen(Point(pressed->Width() / 2, pressed->Height() / 2));
  // The real pointer rests on the button too: the loop looks at where it is,
  // and the display's own enter and motion events are in before the presses.
  s.backend().warpPointer(at.X, at.Y);
  SDL_Delay(100);
  s.settle();
  int frames = 0;
  for (auto _ : state) {
    const int paintsBefore = s.paints();
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.x = at.X;
        e.motion.y = at.Y;
      } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = at.X;
        e.button.y = at.Y;
      }
      SDL_PushEvent(&e);
    }
    s.settle();
    frames += s.paints() - paintsBefore;
  }
  if (presses < static_cast<int>(state.iterations()) / 2)
    state.SkipWithError("the press did not reach the button");
  state.counters["frames_per_press"] = double(frames) / std::max<double>(1, presses);
}
BENCHMARK(BM_PressToLastFrame)
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// A letter typed into the editor and shown, with the editor already holding
// state.range(0) characters of running text.
void BM_LetterWithTextInEditor(benchmark::State& state)
{
  Screenful s(1920, 1080);
  std::string text;
  const std::string sentence = "We are having fish for dinner tonight, and my sister is coming. ";
  while (text.size() < static_cast<std::size_t>(state.range(0)))
    text += sentence;
  text.resize(static_cast<std::size_t>(state.range(0)));
  s.editor->SetText(text.c_str());
  s.editor->SetSelStart(static_cast<int>(text.size()));
  s.settle();
  int typed = 0;
  for (auto _ : state) {
    if (++typed % 64 == 0) {
      state.PauseTiming();
      s.editor->SetText(text.c_str());
      s.editor->SetSelStart(static_cast<int>(text.size()));
      s.settle();
      state.ResumeTiming();
    }
    s.editor->SetSelText(AnsiString(1, sentence[typed % sentence.size()]));
    s.settle();
  }
}
BENCHMARK(BM_LetterWithTextInEditor)->Arg(0)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
