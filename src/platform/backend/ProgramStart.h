#pragma once
#include <functional>

class TApplication;

namespace lumivox::backend {

// Starts a program in a real window: refuses with a message on standard
// error when there is no graphical display, or when SDL could only open a
// video driver that shows nothing (the display named does not answer) and
// neither a screenshot run nor SDL_VIDEODRIVER asked for it; else runs the
// application on the SDL window and the steady clock. SIGTERM, SIGINT and
// SIGHUP end the run in order (TApplication::setTerminationHook). createForms
// makes the forms (the first is the main form); then the loop runs until the
// application ends. With
// LUMIVOX_SCREENSHOT=<path> set, the main form's first picture is written to
// that PNG and the program ends. Returns the process's exit code.
int runInWindow(const char* programName, const std::function<void(TApplication&)>& createForms);

} // namespace lumivox::backend
