#pragma once

namespace lumivox {

// SIGTERM, SIGINT and SIGHUP turned into a request the message loop sees:
// the handler only raises a flag (all a signal handler may safely do), and
// the loop looks at it each round, so the program ends in order from
// wherever it is, a nested modal loop too. Constructing one installs the
// handlers; destroying it puts the previous ones back. A second signal while
// the first is still being handled ends the process at once, so a program
// stuck in a handler can still be stopped.
class TerminationSignals {
public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;
};

// Whether a termination was asked for (by a signal, or from code).
bool terminationRequested();
// Asks for the termination as the signals do.
void requestTermination();
// Forgets the request (a test that raised one).
void clearTerminationRequest();

} // namespace lumivox
