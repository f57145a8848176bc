// The three programs' mains and constants by name (their entries are in
// the program list).
#pragma once

#include "programs/program_entry.h"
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
