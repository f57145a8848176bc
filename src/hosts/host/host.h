// A host is the driver behind the services: it builds them, brings the
// screen, keys and sound to the user, and cleans up when the program ends.
#pragma once

#include <string_view>

#include "services/platform.h"

namespace spin {

class Host {
 public:
  virtual ~Host() = default;
  virtual Platform& platform() = 0;
  // Called once when the program has ended, normally or not, with its exit
  // status: restores the user's screen, leaves the text screen behind when
  // the program ended in the text mode and writes what was captured.
  // Returns the status to exit with: 1 instead of 0 when an output failed.
  virtual int finish(int status) = 0;
  // Keys to press once the show has started, as if typed (--keys): for
  // programs whose keys cannot reach them, as under the saver daemon.
  // False when this host takes its keys otherwise.
  virtual bool pressKeysAtStart(std::string_view /*keys*/) { return false; }
};

// Runs a program on a host, catching its ends, and finishes the host:
// returns the exit status (0 on end-program, 1 with "Illegal function call"
// on standard error, or what finish makes of them).
int runOnHost(Host& host, ProgramMain program);

}  // namespace spin
