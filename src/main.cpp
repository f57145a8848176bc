// The executable of one program; SPIN_PROGRAM names which, SPIN_VERSION its
// version.
#include "hosts/host.h"
#include "programs/programs.h"

#define SPIN_JOIN(a, b) a##b
#define SPIN_USAGE_OF(program) SPIN_JOIN(program, Usage)

int main(int argc, char** argv) {
  const spin::ProgramUsage& usage = spin::SPIN_USAGE_OF(SPIN_PROGRAM)();
  const spin::ProgramAbout about{SPIN_VERSION, usage.summary, usage.options, usage.keys};
  return spin::runProgram(&spin::SPIN_PROGRAM, about, argc, argv);
}
