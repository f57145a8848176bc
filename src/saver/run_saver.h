// The top-level order of a run, shared by the three programs.
#pragma once

#include "saver/feature.h"
#include "saver/program_traits.h"
#include "services/platform.h"

namespace spin {

void runSaver(Platform& platform, const ProgramTraits& traits, Feature& feature);

// A program's entry: its traits and a fresh feature of the given kind.
template <class ProgramFeature>
void runSaverWith(Platform& platform, const ProgramTraits& traits) {
  ProgramFeature feature;
  runSaver(platform, traits, feature);
}

}  // namespace spin
