// Qw5's resident memory once its start has settled: the real program on an
// X server of its own (1280x1024x24), in a fresh data folder made from the
// shipped data and the language folders the build makes, started as it is
// for use (its own runtime folder, the dummy sound driver). Arguments: the
// seconds it is left to settle, and whether the language folders are there.
// Counters in MB: resident in all (the goal is under 90 with the default
// layout and the language data) and by kind: the malloc heap, other
// anonymous memory (large blocks, thread arenas and stacks), the program's
// own file, shared libraries, other files (fonts, caches) and shared memory
// (the X server's picture of the window).
#include "LoggedChild.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits up to Limit for the child to end; true when it did (and is reaped).
bool reaped(pid_t Pid, std::chrono::milliseconds Limit)
{
  const auto End = std::chrono::steady_clock::now() + Limit;
  while (std::chrono::steady_clock::now() < End) {
    if (::waitpid(Pid, nullptr, WNOHANG) == Pid)
      return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// Ends one child of ours by its id: asked first, then made to.
void endChild(pid_t Pid)
{
  if (Pid <= 0)
    return;
  ::kill(Pid, SIGTERM);
  if (!reaped(Pid, 5s)) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
  }
}

// Starts Argv (found on the PATH) in Cwd with our environment plus Set;
// output goes to Log. -1 when it cannot start.
pid_t spawnChild(const std::vector<std::string>& Argv,
                 const std::map<std::string, std::string>& Set, const fs::path& Cwd,
                 const fs::path& Log, int CloseFd = -1)
{
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    const std::string Entry = *E;
    const std::string Name = Entry.substr(0, Entry.find('='));
    if (!Set.count(Name) && Name != "SDL_VIDEODRIVER" && Name != "WAYLAND_DISPLAY" &&
        Name != "XAUTHORITY")
      Env.push_back(Entry);
  }
  for (const auto& [Name, Value] : Set)
    Env.push_back(Name + "=" + Value);
  return lumivox::test::spawnLogged(Argv, Env, Cwd, Log, CloseFd);
}

// An X server of our own; it picks a free display and tells us its number.
class OwnDisplay {
public:
  explicit OwnDisplay(const fs::path& Log)
  {
    int Pipe[2];
    if (::pipe(Pipe) != 0)
      return;
    m_pid = spawnChild({"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0",
                        "1280x1024x24", "-nolisten", "tcp"},
                       {}, {}, Log, Pipe[0]);
    ::close(Pipe[1]);
    if (const std::optional<std::string> Number = lumivox::test::displayNumberFrom(Pipe[0]))
      m_name = ":" + *Number;
  }
  ~OwnDisplay() { endChild(m_pid); }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  // Empty when the server did not start.
  const std::string& name() const { return m_name; }

private:
  pid_t m_pid = -1;
  std::string m_name;
};

// A scratch folder removed with the object.
class Scratch {
public:
  Scratch()
  {
    std::string Templ = (fs::temp_directory_path() / "lumivox-qw5-memory-XXXXXX").string();
    if (::mkdtemp(Templ.data()))
      m_path = Templ;
  }
  ~Scratch()
  {
    std::error_code Ignored;
    if (!m_path.empty())
      fs::remove_all(m_path, Ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return m_path; }

private:
  fs::path m_path;
};

bool isLanguageFolder(const fs::path& P)
{
  return fs::is_directory(P) && (fs::exists(P / "dict.factory") || fs::exists(P / "data2.kq"));
}

// The shipped data, and what the build makes: the language folders only when asked.
void prepareData(const fs::path& Data, bool WithLanguages)
{
  const auto Options = fs::copy_options::recursive | fs::copy_options::skip_existing;
  fs::create_directories(Data);
  fs::copy(fs::path(LUMIVOX_SOURCE_DIR) / "data", Data, Options);
  const fs::path Built = fs::path(LUMIVOX_BINARY_DIR) / "data";
  if (!fs::exists(Built))
    return;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Built)) {
    if (!WithLanguages && isLanguageFolder(Entry.path()))
      continue;
    const fs::path To = Data / Entry.path().filename();
    if (Entry.is_directory())
      fs::create_directories(To);
    fs::copy(Entry.path(), To, Options);
  }
}

// Resident kilobytes by kind of mapping, from /proc/PID/smaps.
struct Resident {
  long Total = 0, Heap = 0, Anonymous = 0, Program = 0, Libraries = 0, OtherFiles = 0, Shared = 0;
};

std::optional<Resident> residentOf(pid_t Pid, const fs::path& Program)
{
  std::ifstream In("/proc/" + std::to_string(Pid) + "/smaps");
  if (!In)
    return std::nullopt;
  Resident R;
  long* Kind = nullptr;
  std::string Line;
  while (std::getline(In, Line)) {
    std::istringstream Fields(Line);
    std::string First;
    Fields >> First;
    if (First.find('-') != std::string::npos && First.back() != ':') {
      // A mapping's head: range, permissions, offset, device, inode, name.
      std::string Perms, Offset, Device, Inode, Name;
      Fields >> Perms >> Offset >> Device >> Inode;
      std::getline(Fields, Name);
      Name.erase(0, Name.find_first_not_of(' '));
      if (Name == "[heap]")
        Kind = &R.Heap;
      else if (Perms.size() > 3 && Perms[3] == 's')
        Kind = &R.Shared;
      else if (Name.empty() || Name[0] == '[')
        Kind = &R.Anonymous;
      else if (Name == Program.string())
        Kind = &R.Program;
      else if (Name.find(".so") != std::string::npos)
        Kind = &R.Libraries;
      else
        Kind = &R.OtherFiles;
    } else if (First == "Rss:" && Kind) {
      long Kb = 0;
      Fields >> Kb;
      *Kind += Kb;
      R.Total += Kb;
    }
  }
  return R;
}

void BM_Qw5ResidentAfterStart(benchmark::State& state)
{
  const auto Settle = std::chrono::seconds(state.range(0));
  const bool WithLanguages = state.range(1) != 0;
  const fs::path Program = fs::path(LUMIVOX_BINARY_DIR) / "src" / "qw5" / "Qw5";
  if (!fs::exists(Program)) {
    state.SkipWithError("no Qw5: build the default target first");
    return;
  }
  Resident R;
  for (auto _ : state) {
    Scratch Dir;
    const fs::path Data = Dir.path() / "data";
    const fs::path Runtime = Dir.path() / "runtime";
    prepareData(Data, WithLanguages);
    fs::create_directories(Runtime);
    fs::permissions(Runtime, fs::perms::owner_all);
    OwnDisplay Screen(Dir.path() / "xvfb.log");
    if (Screen.name().empty()) {
      state.SkipWithError("no X server (Xvfb) could be started");
      return;
    }
    const pid_t Pid = spawnChild({Program.string()},
                                 {{"DISPLAY", Screen.name()},
                                  {"XDG_RUNTIME_DIR", Runtime.string()},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"LUMIVOX_PROGRAM_DIR", Data.string()}},
                                 Data, Dir.path() / "qw5.log");
    if (Pid <= 0) {
      state.SkipWithError("Qw5 did not start");
      return;
    }
    std::this_thread::sleep_for(Settle);
    const std::optional<Resident> Read = residentOf(Pid, fs::canonical(Program));
    endChild(Pid);
    if (!Read) {
      state.SkipWithError("Qw5 ended before it was measured");
      return;
    }
    R = *Read;
  }
  auto mb = [](long Kb) { return static_cast<double>(Kb) / 1024.0; };
  state.counters["rss_MB"] = mb(R.Total);
  state.counters["heap_MB"] = mb(R.Heap);
  state.counters["anon_MB"] = mb(R.Anonymous);
  state.counters["program_MB"] = mb(R.Program);
  state.counters["libs_MB"] = mb(R.Libraries);
  state.counters["files_MB"] = mb(R.OtherFiles);
  state.counters["shm_MB"] = mb(R.Shared);
}

} // namespace

BENCHMARK(BM_Qw5ResidentAfterStart)
    ->ArgNames({"settle_s", "languages"})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
