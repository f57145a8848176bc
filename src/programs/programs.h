// The entry of each program: runs it on the given services.
#pragma once

#include "frame/program_traits.h"
#include "platform/platform.h"

namespace spin {

void spinsong(Platform& platform);
void spinpace(Platform& platform);
void spinkeys(Platform& platform);

const ProgramTraits& spinsongTraits();
const ProgramTraits& spinpaceTraits();
const ProgramTraits& spinkeysTraits();

}  // namespace spin
