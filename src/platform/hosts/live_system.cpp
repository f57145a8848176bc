/*
 * Takes the command tail from argv once, and ends the program by silencing the music and throwing
 * ProgramExit with status 0.
 */
#include "platform/hosts/live_system.h"

#include "platform/errors.h"
#include "platform/text.h"

namespace spin {

LiveSystem::LiveSystem(int argc, const char* const* argv, ToneSink& music)
    : tail_(commandTailOf(argc, argv)), music_(music) {}

void LiveSystem::endProgram() {
  music_.silence();
  throw ProgramExit{0};
}

}  // namespace spin
