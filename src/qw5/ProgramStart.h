#pragma once
#include "platform/os/NamedMutex.h"
#include "qw5/EyeTrackerLink.h"

#include <memory>

class TApplication;

namespace lumivox::qw5 {

// What a started program holds for its whole run; released when the run is
// over, after the forms are gone.
struct RunningProgram {
  NamedMutex mainLock; // "LUMIVOX_MAIN"
  std::unique_ptr<EyeTrackerLink> tracker;
};

// The start of the gaze program on an application that is not running yet:
// refuses (a message box captioned "Problem" that goes by itself after some
// seconds, no form created, no file touched) while the configuration program
// or another start of this program runs; otherwise opens the unit's files, titles the application,
// creates the forms in their order and runs the main window's start-up. True when the program
// started and the caller is to run the message loop.
bool startProgram(TApplication& App, RunningProgram& Running);

} // namespace lumivox::qw5
