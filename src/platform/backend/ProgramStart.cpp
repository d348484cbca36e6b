#include "platform/backend/ProgramStart.h"

#include "platform/backend/SdlBackend.h"
#include "platform/os/Clock.h"
#include "platform/vcl/Application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace lumivox::backend {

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
    std::unique_ptr<SdlBackend> backend = makeSdl();
    if (const char* path = std::getenv("LUMIVOX_SCREENSHOT"); path && *path)
      backend->screenshotAfterFirstPaint(path);
    {
      TApplication application(clock, *backend);
      createForms(application);
      application.Run();
    }
    return backend->screenshotFailed() ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programName, e.what());
    return 1;
  }
}

}  // namespace lumivox::backend
