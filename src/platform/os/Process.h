#pragma once

namespace lumivox {

// Ends a program this process started, by its process id: asked to stop
// first, killed when it has not gone within GraceMs, and reaped when it is
// our child. An id of 0 or less names no program and is left alone (to the
// system it would mean a whole process group). False when no such process
// was there to end.
bool terminateProcess(int Pid, int GraceMs = 500);

} // namespace lumivox
