// The suggestion update of the main window per press, on the English folder
// the build makes (<build>/data/english): a letter goes into the editor and
// the whole update runs (automatic shift, four suggestion lists with the
// words never offered and the dictionary's, the three maps, the letters).
// Against it, the engine's own work for the same text and caret: four word
// predictions and one letter prediction. p50 and p99 in µs over every press;
// the update should stay under 2 ms at p99.
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/MessageForm.h"
#include "controls/YNform.h"
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/vcl/Application.h"
#include "qw5/QwUnit.h"
#include "qw5/textentry/TextEntryValues.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sentences a user writes, typed a letter at a time.
const char* const Text = "Could you bring me a glass of water and my reading glasses, please? "
                         "I would like to go for a walk in the park before it gets dark. "
                         "Tell the doctor that the new tablets make me feel tired all day. "
                         "We are having fish for dinner tonight, and my sister is coming too. ";

fs::path builtEnglish()
{
  // bench/ lies beside data/ in the build folder.
  return lumivox::programDir().parent_path() / "data" / "english";
}

// The main window on a headless screen, in folders of its own: the settings,
// a one-state layout and a copy of the English folder.
class Window {
public:
  Window()
      : m_dir(fs::temp_directory_path() /
              ("lumivox-suggestions-bench-" + std::to_string(getpid()))),
        m_screen(800, 600)
  {
    fs::create_directories(m_dir / "prog");
    fs::create_directories(m_dir / "work");
    fs::create_directories(m_dir / "rt");
    fs::permissions(m_dir / "rt", fs::perms::owner_all);
    fs::copy(builtEnglish(), m_dir / "work" / "english", fs::copy_options::recursive);
    lumivox::writeFileAtomic(m_dir / "prog" / "Qw5.ini",
                             "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n");
    for (const char* Name : {"LUMIVOX_PROGRAM_DIR", "XDG_RUNTIME_DIR"})
      if (const char* Value = std::getenv(Name))
        m_savedEnv.emplace_back(Name, Value);
      else
        m_savedEnv.emplace_back(Name, std::nullopt);
    setenv("LUMIVOX_PROGRAM_DIR", (m_dir / "prog").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_dir / "rt").c_str(), 1);
    m_cwd = fs::current_path();
    fs::current_path(m_dir / "work");

    Tprogram Layout;
    Layout.Language = English;
    Layout.States[0][1].Buttontype = bMLW;
    Layout.Layouts[0] = wsEDITOR;
    Layout.SaveProgram(u"bench.qwl");

    m_app = std::make_unique<TApplication>(m_clock, m_screen);
    m_app->CreateForm(MainForm);
    m_app->CreateForm(YNform);
    m_app->CreateForm(MessageForm);
    MainForm->LoadLayout("bench.qwl");
    MainForm->ChangeState(0, -1);
  }
  ~Window()
  {
    m_app.reset();
    MainForm = nullptr;
    YNform = nullptr;
    MessageForm = nullptr;
    std::error_code Ec;
    fs::current_path(m_cwd, Ec);
    fs::remove_all(m_dir, Ec);
    // The next repetition finds the build's folders again, not this deleted one.
    for (const auto& [Name, Value] : m_savedEnv)
      if (Value)
        setenv(Name.c_str(), Value->c_str(), 1);
      else
        unsetenv(Name.c_str());
  }

  TMainForm& form() const { return *MainForm; }

private:
  fs::path m_dir;
  fs::path m_cwd;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnv;
  lumivox::ManualClock m_clock;
  lumivox::backend::HeadlessBackend m_screen;
  std::unique_ptr<TApplication> m_app;
};

struct Timings {
  std::vector<double> us;
  double at(double q)
  {
    std::sort(us.begin(), us.end());
    return us.empty() ? 0 : us[std::min(us.size() - 1, static_cast<std::size_t>(us.size() * q))];
  }
};

// One iteration is one press: the next letter of the text, then the timed
// work. The text is typed again from an empty editor when it runs out.
template <class Work> Timings pressing(benchmark::State& state, TMainForm& F, Work&& work)
{
  Timings t;
  t.us.reserve(static_cast<std::size_t>(state.max_iterations));
  const AnsiString All = Text;
  std::size_t Next = 0;
  F.Editor->SetText("");
  for (auto _ : state) {
    if (Next == All.size()) {
      F.Editor->SetText("");
      Next = 0;
    }
    F.Editor->SetSelStart(static_cast<int>(F.Editor->GetText().size()));
    F.Editor->AddChar(static_cast<unsigned char>(All[Next++]));
    const auto Start = std::chrono::steady_clock::now();
    work();
    t.us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start)
            .count());
  }
  return t;
}

void BM_UpdatePredictionsPerPress(benchmark::State& state)
{
  if (!fs::exists(builtEnglish() / "dict.factory")) {
    state.SkipWithError("no language folder: build the default target first");
    return;
  }
  Window W;
  TMainForm& F = W.form();
  F.SuggestionsOnWordButton->SetValue(8);

  // The baseline: what the engine alone does for the same press.
  Timings Engine;
  {
    const AnsiString All = Text;
    F.Editor->SetText("");
    for (std::size_t n = 0; n < All.size() * 4; ++n) {
      if (n % All.size() == 0)
        F.Editor->SetText("");
      F.Editor->SetSelStart(static_cast<int>(F.Editor->GetText().size()));
      F.Editor->AddChar(static_cast<unsigned char>(All[n % All.size()]));
      const AnsiString T = F.Editor->GetText();
      const auto Caret = static_cast<unsigned>(F.Editor->SelStart());
      const auto Start = std::chrono::steady_clock::now();
      for (int List = 0; List < 4; ++List) {
        std::vector<AnsiString> Words;
        F.WordPred->Predict(T, Caret, Words, 100, 0);
        benchmark::DoNotOptimize(Words.data());
      }
      AnsiString Letters;
      F.CharPred->Predict(T, Caret, Letters);
      benchmark::DoNotOptimize(Letters.data());
      Engine.us.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start)
              .count());
    }
  }

  Timings Update = pressing(state, F, [&F] {
    MainForm->TextEntry.TextChanged = true;
    F.UpdatePredictions();
    benchmark::DoNotOptimize(MainForm->TextEntry.MLWSuggestions.size());
  });
  const double p50 = Update.at(0.50), p99 = Update.at(0.99);
  state.counters["p50_us"] = p50;
  state.counters["p99_us"] = p99;
  state.counters["max_us"] = Update.at(1.0);
  state.counters["p99_under_2ms"] = p99 < 2000 ? 1 : 0;
  state.counters["x_engine_p50"] = p50 / std::max(Engine.at(0.50), 1e-3);
  state.counters["engine_p50_us"] = Engine.at(0.50);
}
BENCHMARK(BM_UpdatePredictionsPerPress)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
