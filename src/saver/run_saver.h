// The top-level order of a run, shared by the three programs.
#pragma once

#include "saver/feature.h"
#include "saver/program_traits.h"
#include "services/platform.h"

namespace spin {

void runSaver(Platform& platform, const ProgramTraits& traits, FrameVariant& variant);

}  // namespace spin
