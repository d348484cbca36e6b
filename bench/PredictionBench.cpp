// Word and letter prediction on a full-size generated language folder: the
// load of a folder, and the work of one keystroke as the main window does it
// (four word predictions of 100 candidates and one letter prediction).
#include "language/BigCharPred.h"
#include "language/BigWordPred.h"
#include "language/ModelFile.h"
#include "language/ModelWriter.h"
#include "platform/os/Files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <unistd.h>

namespace {

// Builds a synthetic language model on disk once, then times the real predictors on it. folder()
// draws words, n-gram counts and a letter model from one seeded generator and writes them with the
// model writers. Loaded reads them back into a word predictor and a letter predictor that points
// to it. A word's id is its index in Folder::words, so the tables and the dictionary file must
// come from the same unchanged list.
constexpr int kWords = 60000; // ids of the 3-gram table are 16 bits
constexpr int kBigramContexts = 20000;
constexpr int kTrigramContexts = 60000;

// A Zipf-like draw: small ids (frequent words) far more often.
std::uint32_t zipf(std::mt19937& rng, int n)
{
  // n to the power u is spread evenly over orders of magnitude. With n = 60000 and u = 0.5 it is
  // about 244.9, which gives id 243, so about half of the draws fall on the first 244 ids. The min
  // keeps the result below n even if the power rounds up to n.
  std::uniform_real_distribution<double> u(0.0, 1.0);
  return static_cast<std::uint32_t>(std::min<double>(n - 1, std::floor(std::pow(n, u(rng)) - 1)));
}

std::vector<lumivox::ModelCount> followers(std::mt19937& rng, int count)
{
  // Draws until count different ids are found, so count must stay well below kWords; the largest
  // asked for here is 2000. The set also hands the ids on in ascending order.
  std::set<std::uint32_t> ids;
  while (static_cast<int>(ids.size()) < count)
    ids.insert(zipf(rng, kWords));
  std::vector<lumivox::ModelCount> out;
  for (std::uint32_t id : ids)
    out.push_back({id, static_cast<std::uint32_t>(1 + 60000 / (1 + id % 5000))});
  // Counts fall as the id rises and start again at each 5000: id 0 gets 60001, id 4999 gets 13 and
  // id 5000 gets 60001 again.
  return out;
}

// Owns the directory at path and deletes it when destroyed. A copy would delete the same directory
// at its own end, so pass it by reference, as folder() does.
struct Folder {
  ~Folder()
  {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
  std::vector<AnsiString> words;
  AnsiString text; // what the user types
};

const Folder& folder()
{
  static const Folder f = [] {
    Folder g;
    g.path = std::filesystem::temp_directory_path() /
             ("lumivox-prediction-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(g.path);
    std::mt19937 rng(5);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz\xE6\xF8\xE5";
    std::set<AnsiString> seen;
    while (static_cast<int>(g.words.size()) < kWords) {
      std::uniform_int_distribution<int> len(2, 10),
          letter(0, static_cast<int>(letters.size()) - 1);
      AnsiString w;
      for (int i = len(rng); i > 0; --i)
        w += letters[letter(rng)];
      // Only a word not seen before gets an id, so no two ids share a spelling.
      if (seen.insert(w).second)
        g.words.push_back(w);
    }
    // Gives the full stop id 1, and so a count of 5,000,000 below. It cannot clash with another
    // word, as the drawn ones have at least two letters and no punctuation.
    g.words[1] = ".";
    std::vector<lumivox::ModelCount> unigrams;
    for (int id = 0; id < kWords; ++id)
      unigrams.push_back(
          {static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(10000000 / (id + 1))});
    std::vector<lumivox::BigramContext> bigrams;
    // The first 200 contexts get 2000 followers each, the others 20 to 79; id 200 gets 40. That
    // makes 400,000 + 980,100 = 1,380,100 bigrams in all.
    for (int id = 0; id < kBigramContexts; ++id)
      bigrams.push_back(
          {static_cast<std::uint32_t>(id), followers(rng, id < 200 ? 2000 : 20 + id % 60)});
    std::vector<lumivox::TrigramContext> trigrams;
    std::set<std::pair<std::uint32_t, std::uint32_t>> pairs;
    // The set drops repeated pairs, so each context is written once, ordered by its first id and
    // then its second.
    while (static_cast<int>(pairs.size()) < kTrigramContexts)
      pairs.insert({zipf(rng, 5000), zipf(rng, 5000)});
    for (auto [a, b] : pairs)
      trigrams.push_back({a, b, followers(rng, 4 + static_cast<int>(a % 16))});
    Tcmarkov letterModel;
    std::uniform_int_distribution<std::uint32_t> count(0, 1000);
    // Two separate draws: the first fills about three cells in ten, the second gives the value,
    // which can be anything from 0 to 1000.
    for (auto* table : {&letterModel.unigrams, &letterModel.bigrams, &letterModel.trigrams})
      for (auto& v : *table)
        v = count(rng) < 300 ? count(rng) : 0;
    for (int i = 0; i < 30000; ++i) {
      std::uniform_int_distribution<int> letter(0, static_cast<int>(letters.size()) - 1);
      letterModel.quadgrams.push_back({letters[letter(rng)], letters[letter(rng)],
                                       letters[letter(rng)], letters[letter(rng)], count(rng)});
    }
    lumivox::writeFileAtomic(g.path / "dict.factory", lumivox::dictFactoryText(g.words));
    lumivox::writeFileAtomic(g.path / "1gram.factory.compressed",
                             lumivox::unigramFactoryText(unigrams));
    lumivox::writeFileAtomic(g.path / "2gram.factory.compressed2",
                             lumivox::bigramFactoryBytes(g.words, bigrams));
    lumivox::writeFileAtomic(g.path / "3gram.factory.compressed2",
                             lumivox::trigramFactoryBytes(g.words, trigrams));
    lumivox::writeFileAtomic(g.path / "charpred.compressed",
                             lumivox::letterModelBytes(letterModel));
    // Sentences of frequent words, as a user writes them.
    for (int s = 0; s < 40; ++s) {
      for (int w = 0; w < 8; ++w) {
        // Skipping ids 0 and 1 keeps the full stop out of the words; it comes only at a sentence's
        // end.
        AnsiString word = g.words[2 + zipf(rng, 3000)];
        // Only a to z are made capitals, by taking 32 from the code; a word that starts with one
        // of the three letters above 127 stays as it is.
        if (w == 0)
          word[0] = static_cast<char>(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 32 : word[0]);
        g.text += word + (w == 7 ? ". " : " ");
      }
    }
    return g;
  }();
  return f;
}

struct Loaded {
  TBigWordPred words;
  TBigCharPred letters;
  void load()
  {
    // BM_LoadLanguageFolder loads the same object several times, so it is emptied first. The words
    // are loaded before the letter predictor is given a pointer to them and loads its own file.
    words.clear();
    words.Path = folder().path.string();
    words.UserPath = folder().path.string();
    words.Load();
    letters.Path = folder().path.string();
    letters.WordPred = &words;
    letters.Load();
  }
};

// Reading the bytes of every model file: the baseline the load is put against.
double readingMs()
{
  // One pass over the five files that folder() writes; the names here must match those.
  const auto start = std::chrono::steady_clock::now();
  std::string bytes;
  for (const char* name : {"dict.factory", "1gram.factory.compressed", "2gram.factory.compressed2",
                           "3gram.factory.compressed2", "charpred.compressed"}) {
    lumivox::readModelFile((folder().path / name).string(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_LoadLanguageFolder(benchmark::State& state)
{
  folder(); // generated once, outside the timing
  Loaded model;
  double baseline = readingMs(), loading = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    model.load();
    loading +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // Mean load time over the baseline: 500 ms in 5 loads is 100 ms each, which against a baseline
  // of 20 ms gives 5.
  state.counters["x_reading"] = loading / static_cast<double>(state.iterations()) / baseline;
  state.counters["words"] = static_cast<double>(mdict.count);
  state.counters["bigram_leaves"] = model.words.factorybigrams().numleaves;
  state.counters["trigram_leaves"] = model.words.factorytrigrams().numleaves;
  model.words.clear();
}
BENCHMARK(BM_LoadLanguageFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// One iteration is one keystroke of the text; the text is typed again from
// its start when it runs out. p50 and p99 are over all keystrokes in µs.
void BM_Keystroke(benchmark::State& state)
{
  Loaded model;
  model.load();
  const AnsiString& text = folder().text;
  // The user's own tables hold what was written before.
  for (unsigned pos = 1; pos <= text.size(); ++pos)
    if (text[pos - 1] == ' ')
      model.words.Train(text, pos);
  std::vector<double> us;
  // Room for all samples is taken up front, so the vector does not grow during the run.
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  unsigned pos = 0;
  for (auto _ : state) {
    // Runs from 1 to the text's length and back to 1, never 0: with 10 characters, 9 leads to 10
    // and 10 to 1.
    pos = pos % static_cast<unsigned>(text.size()) + 1;
    const auto start = std::chrono::steady_clock::now();
    for (int list = 0; list < 4; ++list) {
      // A new vector for each list, so the cost of filling an empty one is part of the keystroke.
      std::vector<AnsiString> result;
      model.words.Predict(text, pos, result, 100, 0);
      benchmark::DoNotOptimize(result.data());
    }
    AnsiString letters;
    model.letters.Predict(text, pos, letters);
    benchmark::DoNotOptimize(letters.data());
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["p50_us"] = us[us.size() / 2];
    // With 3000 samples this is index 2970 of the sorted times, which leaves 29 samples above it.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
  }
  model.words.clear();
}
// The fixed count keeps the percentiles on the same number of samples in each run.
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
