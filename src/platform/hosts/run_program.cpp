#include <cstdio>

#include "platform/host.h"

namespace spin {

int runProgram(ProgramMain, int, char**) {
  std::fputs("no host yet\n", stderr);
  return 1;
}

}  // namespace spin
