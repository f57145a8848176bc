/*
 * Silences the music before throwing, because nothing after the throw runs.
 */
#include "machine/program_system.h"

#include "services/errors.h"

namespace spin {

void ProgramSystem::endProgram() {
  music_.silence();
  throw ProgramExit{0};
}

}  // namespace spin
