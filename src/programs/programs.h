// The entry of each program: runs it on the given services.
#pragma once

#include "saver/program_traits.h"
#include "services/platform.h"

namespace spin {

void spinsong(Platform& platform);
void spinpace(Platform& platform);
void spinkeys(Platform& platform);

const ProgramTraits& spinsongTraits();
const ProgramTraits& spinpaceTraits();
const ProgramTraits& spinkeysTraits();

}  // namespace spin
