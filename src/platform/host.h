// A host is the driver behind the services: it builds them, brings the
// screen, keys and sound to the user, and cleans up when the program ends.
#pragma once

#include "platform/platform.h"

namespace spin {

class Host {
 public:
  virtual ~Host() = default;
  virtual Platform& platform() = 0;
  // Called once when the program has ended, normally or not, with its exit
  // status: restores the user's screen and leaves the text screen behind
  // when the program ended in the text mode.
  virtual void finish(int status) = 0;
};

using ProgramMain = void (*)(Platform&);

// Runs a program on the host chosen by SPIN_HOST; returns the exit status.
// "Illegal function call" goes to standard error with status 1.
int runProgram(ProgramMain program, int argc, char** argv);

}  // namespace spin
