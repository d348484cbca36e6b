#pragma once
#include <optional>
#include <string>

namespace lumivox {

// What a program of ours says about itself on the command line.
struct ProgramUsage {
  std::string name;        // "Qw5"
  std::string description; // one line: what the program is
  std::string more;        // what --help adds after the options (may be empty)
};

// The version of the programs, as the build names it.
const char* programVersion();

// Reads the command line before any window opens: --help and --version are
// answered on standard output, an unknown option or argument is an error on
// standard error with the usage line. Returns the exit code when the program
// is to end now, nothing when it is to start.
std::optional<int> answerCommandLine(int argc, const char* const* argv, const ProgramUsage& usage);

} // namespace lumivox
