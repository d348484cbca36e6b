#pragma once
#include "language/ModelWriter.h"
#include "language/PredictionLog.h"
#include "language/Transducer.h"
#include "language/mdict.h"
#include "platform/os/Files.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumivox::test {

// Records the language engine's error log for one test.
class LogRecorder {
public:
  LogRecorder()
  {
    m_previous = setLanguageLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogRecorder() { setLanguageLogSink(std::move(m_previous)); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  bool contains(std::string_view part) const
  {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<std::string> lines;

private:
  LanguageLogSink m_previous;
};

// A language folder of tiny model files, written with the model writers.
// Words are named; their ids are their places in the word list.
class ModelFolder {
public:
  ModelFolder(const std::filesystem::path& folder, std::vector<AnsiString> words)
      : path(folder), words(std::move(words))
  {
    std::filesystem::create_directories(path);
  }

  std::uint32_t id(const AnsiString& word) const
  {
    auto i = std::find(words.begin(), words.end(), word);
    if (i == words.end())
      throw std::invalid_argument("no word " + word);
    return static_cast<std::uint32_t>(i - words.begin());
  }

  using Counts = std::vector<std::pair<AnsiString, std::uint32_t>>;

  std::vector<ModelCount> counts(const Counts& c) const
  {
    std::vector<ModelCount> out;
    for (const auto& [w, n] : c)
      out.push_back({id(w), n});
    return out;
  }

  void write(const std::string& name, const std::string& bytes) const
  {
    writeFileAtomic(path / name, bytes);
  }
  void writeDict() const { write("dict.factory", dictFactoryText(words)); }
  void writeUnigrams(const Counts& c) const
  {
    write("1gram.factory.compressed", unigramFactoryText(counts(c)));
  }
  void writeBigrams(const std::vector<std::pair<AnsiString, Counts>>& contexts) const
  {
    std::vector<BigramContext> out;
    for (const auto& [w, next] : contexts)
      out.push_back({id(w), counts(next)});
    write("2gram.factory.compressed2", bigramFactoryBytes(words, out));
  }
  struct Pair {
    AnsiString w1, w2;
    Counts next;
  };
  void writeTrigrams(const std::vector<Pair>& contexts) const
  {
    std::vector<TrigramContext> out;
    for (const auto& p : contexts)
      out.push_back({id(p.w1), id(p.w2), counts(p.next)});
    write("3gram.factory.compressed2", trigramFactoryBytes(words, out));
  }

  std::filesystem::path path;
  std::vector<AnsiString> words;
};

using Words = std::vector<AnsiString>;

// mdict is process-wide: a test that uses the tables without a word
// predictor starts it empty, with the neutral key broker, and leaves it empty.
class FreshDictionary {
public:
  explicit FreshDictionary(const std::string& dictText = "")
  {
    mdict.clear();
    mdict.settransducerbroker(&m_broker);
    mdict.Input(dictText);
  }
  ~FreshDictionary() { mdict.clear(); }
  FreshDictionary(const FreshDictionary&) = delete;
  FreshDictionary& operator=(const FreshDictionary&) = delete;

private:
  TTransducerBroker m_broker{mgNEUTRAL};
};

// The words of a leaf list with their counts, in list order.
template <class Leaves>
std::vector<std::pair<AnsiString, unsigned>> wordsAndCounts(const Leaves& leaves)
{
  std::vector<std::pair<AnsiString, unsigned>> out;
  for (const auto& l : leaves)
    out.emplace_back(mdict.getword(l.id), l.freq);
  return out;
}
using WordCounts = std::vector<std::pair<AnsiString, unsigned>>;

} // namespace lumivox::test
