#include <cstdio>

#include "platform/errors.h"
#include "platform/hosts/headless/headless_host.h"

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
  host.finish(status);
  return status;
}

}  // namespace spin
