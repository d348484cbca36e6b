// Loading, saving and looking up a language folder of 300,000 words. The
// baseline reads the same two files into memory and does nothing else, so
// the ratio shows what parsing, keys and sorting cost on top of the disk.
#include "language/KqLanguage.h"

#include "platform/os/Files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Times TKqLanguage on a dictionary folder that folder() generates at its first call and then
// shares with the whole process. wordOf turns numbers into words, folder() writes them to two
// files, and loadInto points a language object at that folder and fills it. The saving, lookup,
// matching and parsing runs load before their timed loop, so the load stays out of their figures.
constexpr int kWords = 300000;

// Writes i in base 29, lowest digit first, one letter a digit: 0 gives "a", 29 gives "ab" and 30
// gives "bb". Different numbers give different words, and those below kWords need at most four
// letters, as 29^4 is 707,281.
std::string wordOf(int i)
{
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz\xE6\xF8\xE5";
  std::string w;
  for (int n = i;; n /= 29) {
    w += letters[n % 29];
    if (n < 29)
      break;
  }
  return w;
}

// One folder per process: a factory dictionary of kWords words and a user
// dictionary of a tenth of that.
const fs::path& folder()
{
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("lumivox-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    // In word order, as the program writes its files.
    std::vector<std::string> words;
    for (int i = 0; i < kWords; ++i)
      words.push_back(wordOf(i));
    std::sort(words.begin(), words.end());
    std::string factory, user;
    for (int i = 0; i < kWords; ++i) {
      factory += words[i] + " " + std::to_string(i + 10) + "\r\n";
      // For i = 20 this writes words[20] with a "u" before it and the number 1000003. The shared
      // first letter keeps the user's words in sorted order too.
      if (i % 10 == 0) // a user who taught the program 30,000 words
        user += "u" + words[i] + " " + std::to_string(1000001 + i / 10) + "\r\n";
    }
    lumivox::writeFileAtomic(d / "data2.kq", factory + "#");
    lumivox::writeFileAtomic(d / "data6.kq", user + "#");
    // atexit takes a plain function, so the lambda cannot capture d and builds the path again. It
    // cannot use dir either: it is registered while dir is still being made, so dir is destroyed
    // before it runs.
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() / ("lumivox-bench-" + std::to_string(::getpid())));
    });
    return d;
  }();
  return dir;
}

void loadInto(TKqLanguage& lang, Tkeygenerators k)
{
  lang.Path = lang.UserPath = folder().string();
  // BM_LoadFolder fills the same object again and again, so the old words go first.
  lang.clear();
  lang.setkeygenerator(k);
  lang.Load();
}

void BM_ReadFilesBaseline(benchmark::State& state)
{
  std::string a, b;
  for (auto _ : state) {
    lumivox::readFile(folder() / "data2.kq", a);
    lumivox::readFile(folder() / "data6.kq", b);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_ReadFilesBaseline)->Unit(benchmark::kMillisecond);

void BM_LoadFolder(benchmark::State& state)
{
  TKqLanguage lang(nullptr);
  const auto k = static_cast<Tkeygenerators>(state.range(0));
  for (auto _ : state)
    loadInto(lang, k);
  state.counters["words"] =
      static_cast<double>(lang.factorydict.words().size() + lang.userdict.words().size());
}
BENCHMARK(BM_LoadFolder)->Arg(mgNEUTRAL)->Arg(mgT9)->Unit(benchmark::kMillisecond);

void BM_SaveUserDictionary(benchmark::State& state)
{
  TKqLanguage lang(nullptr);
  loadInto(lang, mgNEUTRAL);
  for (auto _ : state)
    lang.Save();
}
BENCHMARK(BM_SaveUserDictionary)->Unit(benchmark::kMillisecond);

void BM_Findwordnoadd(benchmark::State& state)
{
  TKqLanguage lang(nullptr);
  loadInto(lang, mgNEUTRAL);
  // The fixed seed gives the same probes in each run.
  std::mt19937 random(7);
  std::vector<std::string> probes;
  for (int i = 0; i < 1024; ++i)
    probes.push_back(i % 2 ? wordOf(static_cast<int>(random() % kWords)) : "zz" + wordOf(i));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(lang.findwordnoadd(probes[i++ & 1023]));
}
BENCHMARK(BM_Findwordnoadd);

void BM_GetpartialmatchingbykeyT9(benchmark::State& state)
{
  TKqLanguage lang(nullptr);
  loadInto(lang, mgT9);
  const char* patterns[] = {"a", "fa", "kup", "hej", "\xE5"};
  std::size_t i = 0;
  std::vector<AnsiString> result;
  for (auto _ : state) {
    result.clear();
    benchmark::DoNotOptimize(lang.getpartialmatchingbykey(patterns[i++ % 5], result, 100));
  }
}
BENCHMARK(BM_GetpartialmatchingbykeyT9);

void BM_ParseBackWholeText(benchmark::State& state)
{
  TKqLanguage lang(nullptr);
  loadInto(lang, mgNEUTRAL);
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += wordOf(i * 97) + (i % 10 == 9 ? ". " : ", ");
  for (auto _ : state) {
    // Position and index start afresh in each pass, since parse_back moves them towards the start
    // of the text until it returns false.
    unsigned pos = static_cast<unsigned>(text.size()), idx = 0;
    AnsiString token;
    int tokens = 0;
    while (lang.parse_back(text, pos, idx, token))
      ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
}
BENCHMARK(BM_ParseBackWholeText)->Unit(benchmark::kMicrosecond);

} // namespace
