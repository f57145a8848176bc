// The program-wide records of one run, passed by reference.
#pragma once

#include <string>

#include "saver/options.h"
#include "saver/program_traits.h"
#include "saver/slide_table.h"
#include "saver/trail.h"
#include "services/platform.h"

namespace spin {

class Feature;

struct SaverRun {
  SaverRun(Platform& onPlatform, const ProgramTraits& programTraits, Feature& programFeature)
      : platform(onPlatform), traits(programTraits), feature(programFeature) {}

  Platform& platform;
  const ProgramTraits& traits;
  Feature& feature;

  std::string commandTail;  // read once at start-up; a feature reads its option here
  SaverOptions options;
  Trail trail;
  RingMotion motion;
  SlideTable slide;
  bool stopRequested = false;  // a key asked the show to stop
};

}  // namespace spin
