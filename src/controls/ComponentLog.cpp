#include "controls/ComponentLog.h"

#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"

#include <cstdint>
#include <fstream>
#include <optional>

namespace {

struct ComponentLogState {
  bool timing = true;
  std::optional<std::int64_t> start;     // counter value of the first line
  std::optional<std::int64_t> frequency; // ticks per second, once asked
  bool opened = false;
  std::optional<std::ofstream> all; // "c:\kqlog.txt"
  std::optional<std::ofstream> run; // "c:\kqcomplog.txt"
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

void openStream(std::optional<std::ofstream>& Stream, const char* WindowsPath,
                std::ios::openmode Mode)
{
  Stream.emplace(lumivox::mapPath(WindowsPath), std::ios::binary | std::ios::out | Mode);
  if (!*Stream)
    Stream.reset();
}

void writeLine(std::optional<std::ofstream>& Stream, const AnsiString& Line)
{
  if (!Stream)
    return;
  *Stream << Line;
  Stream->flush();
}

} // namespace

void ComponentLog(const AnsiString& Text)
{
  try {
    ComponentLogState& S = logState();
    const AnsiString Line = timePrefix(S) + ": " + Text + "\r\n";
    if (!S.opened) {
      S.opened = true;
      openStream(S.all, "c:\\kqlog.txt", std::ios::app);
      openStream(S.run, "c:\\kqcomplog.txt", std::ios::trunc);
    }
    writeLine(S.all, Line);
    writeLine(S.run, Line);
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
