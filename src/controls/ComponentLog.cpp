#include "controls/ComponentLog.h"

#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/LogFile.h"
#include "platform/vcl/SysUtils.h"

#include <cstdint>
#include <optional>

namespace {

struct ComponentLogState {
  bool timing = true;
  std::optional<std::int64_t> start;     // counter value of the first line
  std::optional<std::int64_t> frequency; // ticks per second, once asked
  bool opened = false;
  std::optional<lumivox::LogFile> all; // "c:\kqlog.txt"
  std::optional<lumivox::LogFile> run; // "c:\kqcomplog.txt"
};

ComponentLogState& logState()
{
  static ComponentLogState state;
  return state;
}

AnsiString timePrefix(ComponentLogState& S)
{
  if (!S.timing)
    return "";
  std::int64_t Now = 0;
  if (!QueryPerformanceCounter(&Now)) {
    S.timing = false;
    return "";
  }
  if (!S.start)
    S.start = Now;
  if (!S.frequency) {
    std::int64_t Frequency = 0;
    if (!QueryPerformanceFrequency(&Frequency) || Frequency <= 0) {
      S.timing = false;
      return "";
    }
    S.frequency = Frequency;
  }
  return Format("%8.6f", static_cast<double>(Now - *S.start) / static_cast<double>(*S.frequency));
}

} // namespace

void ComponentLog(const AnsiString& Text)
{
  try {
    ComponentLogState& S = logState();
    const AnsiString Line = timePrefix(S) + ": " + Text;
    if (!S.opened) {
      S.opened = true;
      // The log of all runs starts again past its limit, the last one kept.
      lumivox::rotateIfLarger(lumivox::mapPath("c:\\kqlog.txt"), 8u << 20);
      S.all.emplace(lumivox::mapPath("c:\\kqlog.txt"), lumivox::LogFile::Start::Append);
      S.run.emplace(lumivox::mapPath("c:\\kqcomplog.txt"), lumivox::LogFile::Start::Empty);
    }
    S.all->line(Line);
    S.run->line(Line);
  } catch (...) {
    // The log is for diagnosis only; its caller goes on whatever happens here.
  }
}

namespace lumivox {

void restartComponentLog()
{
  logState() = ComponentLogState{};
}

} // namespace lumivox
