/*
 * Passes error lines to an installed sink, or to standard error when there is none.
 */
#include "language/PredictionLog.h"

#include <cstdio>
#include <utility>

namespace lumivox {

namespace {
LanguageLogSink& sink()
{
  // Created on first use, so logging also works during static initialization elsewhere.
  static LanguageLogSink s;
  return s;
}
} // namespace

void logLanguageError(std::string_view text)
{
  if (sink()) {
    sink()(text);
    return;
  }
  // The precision bounds the output, since a string_view need not end in a zero byte.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

LanguageLogSink setLanguageLogSink(LanguageLogSink s)
{
  return std::exchange(sink(), std::move(s));
}

} // namespace lumivox
