// Ending a console run on Ctrl+C or Ctrl+Break as the Linux hosts end on
// SIGINT: the handler only notes it; the host's message pump ends the
// program there with status 130, so the captures are still written.
#pragma once

namespace spin {

// From then on Ctrl+C and Ctrl+Break are noted instead of ending the
// process at once.
void installConsoleInterrupt();
// 130 once one was noted, else 0.
int consoleInterruptStatus();

}  // namespace spin
