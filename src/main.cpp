// The executable of one program; SPIN_PROGRAM names which.
#include "hosts/host.h"
#include "programs/program_entry.h"

#define SPIN_JOIN(a, b) a##b
#define SPIN_ENTRY_OF(program) SPIN_JOIN(program, Entry)

namespace spin {
// Defined in the program's own file.
extern const ProgramEntry SPIN_ENTRY_OF(SPIN_PROGRAM);
}  // namespace spin

int main(int argc, char** argv) {
  const spin::ProgramEntry& entry = spin::SPIN_ENTRY_OF(SPIN_PROGRAM);
  return spin::runProgram(entry.main, entry.about, argc, argv);
}
