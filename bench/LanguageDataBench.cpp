// Word and letter prediction on the language folders the build makes
// (<build>/data/english and <build>/data/danish), typing a short text of our
// own a character at a time: the time of one prediction, and as counters the
// keystroke savings for 1, 4 and 8 suggestions and the letter hits. The
// figures on text held out of the model come from langbench (tools/).
#include "platform/os/Files.h"
#include "tools/langbench/PredictionQuality.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

struct Language {
  const char* folder;
  std::vector<AnsiString> text;
};

const Language kEnglish{"english",
                        {"Could you bring me a glass of water and my reading glasses, please?",
                         "I would like to go for a walk in the park before it gets dark.",
                         "Tell the doctor that the new tablets make me feel tired all day.",
                         "We are having fish for dinner tonight, and my sister is coming too."}};
const Language kDanish{"danish",
                       {"Vil du give mig et glas vand og mine l\xE6sebriller?",
                        "Jeg vil gerne g\xE5 en tur i parken, f\xF8r det bliver m\xF8rkt.",
                        "Sig til l\xE6gen, at de nye piller g\xF8r mig tr\xE6t hele dagen.",
                        "Vi skal have fisk til aftensmad, og min s\xF8ster kommer ogs\xE5."}};

std::filesystem::path folderOf(const Language& l)
{
  // bench/ lies beside data/ in the build folder.
  return lumivox::programDir().parent_path() / "data" / l.folder;
}

void BM_TypingWithSuggestions(benchmark::State& state, const Language* language)
{
  const std::filesystem::path folder = folderOf(*language);
  if (!std::filesystem::exists(folder / "dict.factory")) {
    state.SkipWithError("no language folder: build the default target first");
    return;
  }
  lumivox::PredictionQuality quality(folder);
  std::vector<lumivox::SavingsResult> r;
  for (auto _ : state)
    r = quality.savings(language->text, {1, 4, 8}, false);
  state.counters["predictions"] = static_cast<double>(r[0].predictions);
  state.counters["us_per_prediction"] = r[0].microsecondsPerPrediction();
  state.counters["savings_1"] = r[0].rate();
  state.counters["savings_4"] = r[1].rate();
  state.counters["savings_8"] = r[2].rate();
}

void BM_TypingWithLetters(benchmark::State& state, const Language* language)
{
  const std::filesystem::path folder = folderOf(*language);
  if (!std::filesystem::exists(folder / "dict.factory")) {
    state.SkipWithError("no language folder: build the default target first");
    return;
  }
  lumivox::PredictionQuality quality(folder);
  lumivox::LetterResult r;
  for (auto _ : state)
    r = quality.letters(language->text);
  state.counters["letters"] = static_cast<double>(r.letters);
  state.counters["hit_1"] = r.hitAt1();
  state.counters["hit_6"] = r.hitAt6();
}

BENCHMARK_CAPTURE(BM_TypingWithSuggestions, english, &kEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingWithSuggestions, danish, &kDanish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingWithLetters, english, &kEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingWithLetters, danish, &kDanish)->Unit(benchmark::kMillisecond);

} // namespace
