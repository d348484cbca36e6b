#pragma once
#include <functional>
#include <string_view>

// Errors of the language engine that must not stop the program: a damaged or
// missing model file, a caller asking about a position the text lacks. The
// engine carries on with what it could read; this is where it says so.
namespace lumivox {

// Writes one line to the standard error stream, or to the sink when one is
// installed (the main window may route it to its own log, a test records it).
void logLanguageError(std::string_view text);

using LanguageLogSink = std::function<void(std::string_view)>;
// Installs a sink and returns the one it replaces; an empty sink restores
// the standard error stream.
LanguageLogSink setLanguageLogSink(LanguageLogSink sink);

} // namespace lumivox
