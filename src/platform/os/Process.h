#pragma once
#include <optional>
#include <string>
#include <vector>

namespace lumivox {

// Ends a program this process started, by its process id: asked to stop
// first, killed when it has not gone within GraceMs, and reaped when it is
// our child. An id of 0 or less names no program and is left alone (to the
// system it would mean a whole process group). False when no such process
// was there to end.
bool terminateProcess(int Pid, int GraceMs = 500);

// Starts a program from its argument vector, never through a shell: Argv[0]
// is the program (looked up on PATH when it holds no "/"), the rest its
// arguments as they stand. The child runs in Folder (the current folder when
// empty) with this process's environment. Returns its process id, or 0 with
// the reason in Error when it could not be started (no such program, not
// executable, no such folder).
int startProcess(const std::vector<std::string>& Argv, const std::string& Folder,
                 std::string& Error);

// The exit status of a child this process started once it has ended (it is
// reaped then); nothing while it runs. An exit code, or 128 + the signal
// that ended it. A process that is not our child counts as running.
std::optional<int> processExitStatus(int Pid);

// True once no process of that id is there any more: a child of ours that
// has ended (reaped here), or one reaped already.
bool processGone(int Pid);

} // namespace lumivox
