#include "controls/UCLabelLog.h"

#include <fstream>
#include <optional>

namespace {

struct TraceFile {
  bool opened = false; // the first trace of the run tried to create it
  std::optional<std::ofstream> stream;
};

TraceFile& traceFile()
{
  static TraceFile file;
  return file;
}

} // namespace

void UCLabelLog(const AnsiString& Text)
{
  try {
    TraceFile& File = traceFile();
    if (!File.opened) {
      File.opened = true;
      File.stream.emplace("log.txt", std::ios::binary | std::ios::trunc);
      if (!*File.stream)
        File.stream.reset();
    }
    if (!File.stream)
      return;
    *File.stream << Text << "\r\n";
    // Flushed per line: the trace is read after a crash, when it matters most.
    File.stream->flush();
  } catch (...) {
    // Tracing never disturbs the button that traces.
  }
}

namespace lumivox {

void restartUCLabelLog()
{
  traceFile() = TraceFile{};
}

} // namespace lumivox
