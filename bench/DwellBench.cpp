// A dwell on the real message loop and window (SDL's software surface; SDL's
// dummy driver where no display is set), on the real clock: a gaze dialog's
// answer (750 ms, 100 steps; on the main form, and on a dialog over it as the
// gaze dialogs stand) and a grid button (1500 ms, 10 steps) from the
// pointer's arrival to the press, and a second of the idle loop with the
// eye-tracker link listening. Counters: how late the press came after the
// dwell time (goal 0 ms, never early), the frames painted, and the share of
// a core used (goals: under 10 % while the bar runs, about 0 idle).
#include "controls/UCLabelComponent.h"
#include "platform/backend/SdlBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Compositor.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Mouse.h"
#include "qw5/EyeTrackerLink.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// CPU time of the process so far, in seconds.
double cpuSeconds()
{
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
         static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds()
{
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class RealLoop {
public:
  RealLoop()
  {
    if (!lumivox::backend::displayAvailable())
      setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_backend = lumivox::backend::makeSdl();
    m_app = std::make_unique<TApplication>(m_clock, *m_backend);
    m_app->CreateForm(m_form);
    m_form->SetBorderStyle(bsNone);
    m_form->SetBounds(0, 0, 1280, 1024);
    m_form->Loaded();
    m_form->Show();
    while (m_app->runRound()) {
    }
  }
  TApplication& app() { return *m_app; }
  TForm& form() { return *m_form; }

private:
  lumivox::SteadyClock m_clock;
  std::unique_ptr<lumivox::backend::SdlBackend> m_backend;
  std::unique_ptr<TApplication> m_app;
  TForm* m_form = nullptr;
};

void BM_DwellToPress(benchmark::State& state)
{
  const int PauseMs = static_cast<int>(state.range(0));
  const int Steps = static_cast<int>(state.range(1));
  const bool InDialog = state.range(2) != 0;
  RealLoop Loop;
  TForm* Holder = &Loop.form();
  if (InDialog) {
    Holder = new TForm(&Loop.app());
    Holder->SetBounds(290, 262, 700, 500);
    Holder->SetCaption("Answer");
    Holder->Loaded();
    Holder->Show();
  }
  auto* Button = new TUCLabelComponent(Holder);
  Button->SetParent(Holder);
  if (InDialog)
    Button->SetBounds(10, 76, 680, 340);
  else
    Button->SetBounds(0, 340, 680, 340);
  Button->SetCaption(u"Yes");
  Button->EyePauseToClick = PauseMs;
  Button->EyeStepsOnBar = Steps;
  Button->seteyedwell(true);
  const TPoint Origin = Button->ClientOrigin();
  const TPoint Middle = Point(Origin.X + 340, Origin.Y + 170);
  bool Pressed = false;
  Button->OnClick = [&Pressed](TObject*) { Pressed = true; };
  double LateMs = 0;
  double Cpu = 0;
  double Wall = 0;
  int Frames = 0;
  for (auto _ : state) {
    Pressed = false;
    Mouse->SetCursorPos(Point(1200, 1000)); // off the button: the next visit is new
    while (Loop.app().runRound()) {
    }
    const int PaintsBefore = Loop.app().compositor().paints(*Holder);
    const double Cpu0 = cpuSeconds();
    const double Wall0 = wallSeconds();
    Mouse->SetCursorPos(Middle);
    while (!Pressed)
      Loop.app().HandleMessage();
    const double Took = wallSeconds() - Wall0;
    Cpu += cpuSeconds() - Cpu0;
    Wall += Took;
    LateMs += Took * 1000 - PauseMs;
    Frames += Loop.app().compositor().paints(*Holder) - PaintsBefore;
  }
  const double N = static_cast<double>(state.iterations());
  state.counters["late_ms"] = LateMs / N;
  state.counters["frames"] = Frames / N;
  state.counters["cpu_%"] = 100 * Cpu / Wall;
}
BENCHMARK(BM_DwellToPress)
    ->ArgNames({"pause_ms", "steps", "in_dialog"})
    ->Args({750, 100, 0})
    ->Args({750, 100, 1})
    ->Args({1500, 10, 0})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_IdleWithTheTrackerLink(benchmark::State& state)
{
  RealLoop Loop;
  std::string Folder = (std::filesystem::temp_directory_path() / "lumivox-bench-XXXXXX").string();
  if (!mkdtemp(Folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  lumivox::EyeTrackerLink Link(
      Folder, [](HWND, UINT, WPARAM, LPARAM) {},
      [Inbox = Loop.app().inbox()](std::function<void()> Work) { Inbox->post(std::move(Work)); });
  double Cpu = 0;
  double Wall = 0;
  for (auto _ : state) {
    const double Cpu0 = cpuSeconds();
    const double Wall0 = wallSeconds();
    while (wallSeconds() - Wall0 < 1.0)
      Loop.app().HandleMessage();
    Cpu += cpuSeconds() - Cpu0;
    Wall += wallSeconds() - Wall0;
  }
  state.counters["cpu_%"] = 100 * Cpu / Wall;
  Link.stopWatching();
  std::error_code Ec;
  std::filesystem::remove_all(Folder, Ec);
}
BENCHMARK(BM_IdleWithTheTrackerLink)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
