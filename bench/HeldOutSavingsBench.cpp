// Keystroke savings on text the models never saw, for every shipped
// language: the folders the build makes with text held out
// (<build>/langeval/<language>, every 20th English, German and Italian and
// every 5th Danish unit left out; Swedish and Norwegian, made from their word
// lists alone, type sentences of our own) type their held-out text with 1, 4
// and 8 suggestions, without and with learning, by the rule langcompare uses (a chosen suggestion
// enters the blank after it). The savings are counters; the time is that of one pass.
#include "platform/os/Files.h"
#include "tools/langbench/PredictionQuality.h"
#include "tools/langbuild/CorpusText.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path evalDir()
{
  // bench/ lies beside langeval/ in the build folder.
  return lumivox::programDir().parent_path() / "langeval";
}

void BM_HeldOutSavings(benchmark::State& state, const char* language, bool learn)
{
  const std::filesystem::path folder = evalDir() / language;
  std::string bytes;
  if (!std::filesystem::exists(folder / "dict.factory") ||
      !lumivox::readFile(evalDir() / (std::string(language) + ".heldout.txt"), bytes)) {
    state.SkipWithError("no held-out folder: build the langeval_<language> targets first");
    return;
  }
  const std::vector<AnsiString> units = lumivox::textUnits(bytes, 0);
  lumivox::PredictionQuality quality(folder);
  std::vector<lumivox::SavingsResult> r;
  for (auto _ : state)
    r = quality.savings(units, {1, 4, 8}, learn);
  state.counters["characters"] = static_cast<double>(r[0].characters);
  state.counters["us_per_keystroke"] = r[0].microsecondsPerPrediction();
  state.counters["savings_1"] = r[0].rate();
  state.counters["savings_4"] = r[1].rate();
  state.counters["savings_8"] = r[2].rate();
}

BENCHMARK_CAPTURE(BM_HeldOutSavings, english, "english", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, english_learning, "english", true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, danish, "danish", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, danish_learning, "danish", true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, german, "german", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, german_learning, "german", true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, italian, "italian", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, italian_learning, "italian", true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, swedish, "swedish", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, swedish_learning, "swedish", true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, norwegian, "norwegian", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HeldOutSavings, norwegian_learning, "norwegian", true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
