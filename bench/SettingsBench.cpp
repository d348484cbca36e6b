// Reading the settings at a start: every item asks the one settings file for
// its key. A file with a huge line (damage, or a very long value) once made
// each of those reads parse the whole file again.
#include "platform/os/Files.h"
#include "platform/vcl/IniFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void ReadEveryItemOnce(benchmark::State& State)
{
  char Pattern[] = "/tmp/lumivox-bench-XXXXXX";
  const std::filesystem::path Dir = ::mkdtemp(Pattern);
  std::string Text = "[General]\r\n";
  for (int I = 0; I < 200; ++I)
    Text += "Key" + std::to_string(I) + "=" + std::to_string(I) + "\r\n";
  Text += "Long=" + std::string(static_cast<std::size_t>(State.range(0)), 'x') + "\r\n";
  const auto Path = Dir / "Qw5.ini";
  lumivox::writeFileAtomic(Path, Text);
  for (auto _ : State) {
    TIniFile Ini(Path.string());
    int Sum = 0;
    for (int I = 0; I < 200; ++I)
      Sum += Ini.ReadInteger("General", "Key" + std::to_string(I), 0);
    benchmark::DoNotOptimize(Sum);
  }
  std::filesystem::remove_all(Dir);
}
BENCHMARK(ReadEveryItemOnce)->Arg(0)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

} // namespace
