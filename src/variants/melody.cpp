/*
 * Both overrides return at once, leaving the run and Melody's fields unchanged.
 */
#include "variants/melody.h"

namespace spin {

void Melody::startMelody(SaverRun&) {}
void Melody::melodyStep(SaverRun&) {}

}  // namespace spin
