/*
 * Silences the music first, because the throw of ProgramExit leaves the function at once.
 */
#include "platform/program_system.h"

#include "platform/errors.h"

namespace spin {

void ProgramSystem::endProgram() {
  music_.silence();
  throw ProgramExit{0};
}

}  // namespace spin
