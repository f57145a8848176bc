// Command line and program end.
#pragma once

#include <string>

namespace spin {

class System {
 public:
  virtual ~System() = default;
  // The text after the program name, leading blanks removed, a to z as
  // capitals.
  virtual std::string commandTail() = 0;
  // Stops the music, returns the display to its start-up mode, ends the
  // program with status 0 (throws ProgramExit).
  [[noreturn]] virtual void endProgram() = 0;
};

}  // namespace spin
