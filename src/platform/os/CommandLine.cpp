/*
 * Decides from the first argument alone whether the program starts: each path through the loop
 * body returns, so with --help --version only the help appears. Exit code 0 means answered, 2
 * means refused.
 */
#include "platform/os/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace lumivox {

const char* programVersion()
{
  return LUMIVOX_VERSION;
}

std::optional<int> answerCommandLine(int argc, const char* const* argv, const ProgramUsage& usage)
{
  const std::string Usage = "Usage: " + usage.name + " [--help] [--version]";
  for (int I = 1; I < argc; ++I) {
    // A null entry is read as empty text, which is refused as an unexpected argument.
    const std::string_view Arg = argv[I] ? argv[I] : "";
    if (Arg == "--help" || Arg == "-h") {
      std::printf("%s\n%s\n\n  --help     show this text and end\n  --version  show the "
                  "version and end\n",
                  Usage.c_str(), usage.description.c_str());
      if (!usage.more.empty())
        std::printf("\n%s\n", usage.more.c_str());
      return 0;
    }
    if (Arg == "--version") {
      std::printf("%s (Lumivox) %s\n", usage.name.c_str(), programVersion());
      return 0;
    }
    std::fprintf(stderr, "%s: %s '%s'\n%s\n", usage.name.c_str(),
                 Arg.starts_with("-") ? "unknown option" : "unexpected argument",
                 std::string(Arg).c_str(), Usage.c_str());
    return 2;
  }
  // Reached only when nothing follows the program name.
  return std::nullopt;
}

} // namespace lumivox
