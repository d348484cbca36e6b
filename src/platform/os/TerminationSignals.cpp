#include "platform/os/TerminationSignals.h"

#include <csignal>
#include <unistd.h>

namespace lumivox {
namespace {

volatile std::sig_atomic_t g_requests = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[3];
int g_installed = 0;

extern "C" void onTerminationSignal(int Signal)
{
  if (g_requests > 0) {
    // Asked twice: the orderly end did not come, so the default action does.
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    sigaction(Signal, &Default, nullptr);
    raise(Signal);
    return;
  }
  g_requests = 1;
}

} // namespace

TerminationSignals::TerminationSignals()
{
  if (g_installed++ > 0)
    return;
  struct sigaction Action {};
  Action.sa_handler = onTerminationSignal;
  sigemptyset(&Action.sa_mask);
  // A wait the signal interrupts is taken up again; the loop sees the flag
  // at its next round, which comes within its longest wait.
  Action.sa_flags = SA_RESTART;
  for (int I = 0; I < 3; ++I)
    sigaction(kSignals[I], &Action, &g_previous[I]);
}

TerminationSignals::~TerminationSignals()
{
  if (--g_installed > 0)
    return;
  for (int I = 0; I < 3; ++I)
    sigaction(kSignals[I], &g_previous[I], nullptr);
}

bool terminationRequested()
{
  return g_requests != 0;
}

void requestTermination()
{
  g_requests = 1;
}

void clearTerminationRequest()
{
  g_requests = 0;
}

} // namespace lumivox
