// The executable of one program; SPIN_PROGRAM names which.
#include "hosts/host.h"
#include "programs/programs.h"

int main(int argc, char** argv) {
  return spin::runProgram(&spin::SPIN_PROGRAM, argc, argv);
}
