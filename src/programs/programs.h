// The entry of each program: runs it on the given services.
#pragma once

#include <string_view>

#include "saver/program_traits.h"
#include "services/platform.h"

namespace spin {

void spinsong(Platform& platform);
void spinpace(Platform& platform);
void spinkeys(Platform& platform);

const ProgramTraits& spinsongTraits();
const ProgramTraits& spinpaceTraits();
const ProgramTraits& spinkeysTraits();

// What the program's usage text (--help) says of it, each line ending in a
// line break.
struct ProgramUsage {
  std::string_view summary;
  std::string_view options;
  std::string_view keys;
};
const ProgramUsage& spinsongUsage();
const ProgramUsage& spinpaceUsage();
const ProgramUsage& spinkeysUsage();

}  // namespace spin
