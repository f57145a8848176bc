#include <cstdio>

#include "hosts/host/host.h"
#include "hosts/host/signal_exit.h"
#include "services/errors.h"

namespace spin {

int runOnHost(Host& host, ProgramMain program) {
  int status = 0;
  try {
    program(host.platform());
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const IllegalFunctionCall& error) {
    // A failed run must not end with the status of a normal one.
    std::fprintf(stderr, "%s\n", error.what());
    status = 1;
  }
  status = host.finish(status);
  // An exit signal that came while the outputs were finished still says
  // how the run ended.
  if (const int signalled = exitSignalStatus(); signalled != 0) status = signalled;
  return status;
}

}  // namespace spin
