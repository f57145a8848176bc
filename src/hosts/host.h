// The hosts a program can run on, in one table, and the choice among them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "machine/run_on_host.h"

namespace spin {

struct HostKind {
  std::string_view name;  // as SPIN_HOST names it
  std::string_view summary;
  // The host, or nullptr with a one-line reason in error. A reason that
  // begins with a setting's name (SPIN_...) is given even when another
  // host could be tried: that setting is wrong for every host.
  std::unique_ptr<Host> (*make)(int argc, char** argv, std::string& error);
  // Tried, in table order, when SPIN_HOST is not set; canRunHere may be
  // nullptr (always worth a try).
  bool chosenByDefault;
  bool (*canRunHere)();
};

std::span<const HostKind> hostTable();

// Runs a program on the host chosen by SPIN_HOST (or the first default host
// that opens); returns the exit status. Errors of the hosts go to standard
// error, each line beginning with the program's name.
int runProgram(ProgramMain program, int argc, char** argv);

}  // namespace spin
