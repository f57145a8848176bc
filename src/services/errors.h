// How a program run ends early: both are thrown through the program and
// caught by the host runner (no exit() calls, so tests can run many
// programs in one process).
#pragma once

#include <stdexcept>

namespace spin {

// A service was handed a value out of its range.
class IllegalFunctionCall : public std::runtime_error {
 public:
  IllegalFunctionCall() : std::runtime_error("Illegal function call") {}
};

// end-program, or the host asking the program to stop (window closed,
// signal, end of a scripted run). Carries the exit status.
struct ProgramExit {
  int status = 0;
};

}  // namespace spin
