#include "hosts/host/host.h"

#include <cstdio>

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
  return host.finish(status);
}

}  // namespace spin
