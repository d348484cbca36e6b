#pragma once
#include "language/PredictionLog.h"
#include "language/Transducer.h"
#include "language/mdict.h"

#include <string>

// The word list the fuzzed model files refer to: ids 0..299, some words
// sharing prefixes so that pattern look-ups find runs of leaves. Errors the
// readers log are dropped: the fuzzer checks memory, not messages.
inline void setUpFuzzDictionary(bool withRank)
{
  static TTransducerBroker broker(mgNEUTRAL);
  lumivox::setLanguageLogSink([](std::string_view) {});
  mdict.clear();
  mdict.settransducerbroker(&broker);
  std::string text = "300";
  const char* stems[] = {"a", "ab", "hus", "Hus", "the", "th", ".", "\xE6g", "k\xF8r", "z"};
  for (int i = 0; i < 300; ++i)
    text += " " + std::string(stems[i % 10]) + std::to_string(i / 10);
  mdict.Input(text);
  if (withRank)
    mdict.makerank();
}
