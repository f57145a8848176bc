// The top-level order of a run, shared by the three programs.
#pragma once

#include "frame/program_traits.h"
#include "platform/platform.h"
#include "rings/frame_variant.h"

namespace spin {

void runSaver(Platform& platform, const ProgramTraits& traits, FrameVariant& variant);

}  // namespace spin
