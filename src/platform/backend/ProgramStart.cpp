#include "platform/backend/ProgramStart.h"

#include "platform/backend/SdlBackend.h"
#include "platform/os/Clock.h"
#include "platform/os/TerminationSignals.h"
#include "platform/vcl/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <string>
#include <string_view>

namespace lumivox::backend {
namespace {

// SDL's video drivers that draw into memory only: a window there is seen by
// no one, so a gaze user would wait before a screen that never comes.
bool showsNothing(std::string_view driver)
{
  return driver == "dummy" || driver == "offscreen" || driver == "evdev";
}

// Whether SDL_VIDEODRIVER names the driver (it may hold a list).
bool askedFor(std::string_view driver)
{
  const char* value = std::getenv("SDL_VIDEODRIVER");
  if (!value)
    return false;
  std::string_view rest = value;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    if (name.size() == driver.size() &&
        std::equal(name.begin(), name.end(), driver.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
      return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

} // namespace

int runInWindow(const char* programName, const std::function<void(TApplication&)>& createForms)
{
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "%s needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n",
                 programName);
    return 1;
  }
  try {
    SteadyClock clock;
    TerminationSignals signals;
    std::unique_ptr<SdlBackend> backend = makeSdl();
    const char* screenshot = std::getenv("LUMIVOX_SCREENSHOT");
    const bool screenshotRun = screenshot && *screenshot;
    const std::string driver = backend->videoDriver();
    if (showsNothing(driver) && !screenshotRun && !askedFor(driver)) {
      const char* display = std::getenv("DISPLAY");
      if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
      std::fprintf(stderr,
                   "%s cannot show its window: the display \"%s\" does not answer, and SDL's "
                   "\"%s\" video driver shows nothing.\n",
                   programName, display ? display : "", driver.c_str());
      return 1;
    }
    if (screenshotRun)
      backend->screenshotAfterFirstPaint(screenshot, [] {
        if (Application)
          Application->Terminate();
      });
    {
      TApplication application(clock, *backend);
      createForms(application);
      // Making the forms loads the language tables through large passing
      // buffers; what they held goes back to the system instead of staying
      // with the process for its whole run.
      malloc_trim(0);
      application.Run();
    }
    return backend->screenshotFailed() ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programName, e.what());
    return 1;
  }
}

} // namespace lumivox::backend
