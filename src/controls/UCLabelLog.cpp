#include "controls/UCLabelLog.h"

#include "platform/os/LogFile.h"

namespace {

lumivox::LogFile& traceFile()
{
  // Flushed per line: the trace is read after a crash, when it matters most.
  static lumivox::LogFile file("log.txt", lumivox::LogFile::Start::Empty);
  return file;
}

} // namespace

void UCLabelLog(const AnsiString& Text)
{
  traceFile().line(Text);
}

namespace lumivox {

void restartUCLabelLog()
{
  traceFile().close();
}

} // namespace lumivox
