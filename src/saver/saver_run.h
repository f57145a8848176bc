// The program-wide records of one run, passed by reference.
#pragma once

#include <string>

#include "saver/options.h"
#include "saver/program_traits.h"
#include "saver/slide_table.h"
#include "saver/trail.h"
#include "services/platform.h"

namespace spin {

class FrameVariant;

struct SaverRun {
  SaverRun(Platform& onPlatform, const ProgramTraits& programTraits, FrameVariant& feature)
      : platform(onPlatform), traits(programTraits), variant(feature) {}

  Platform& platform;
  const ProgramTraits& traits;
  FrameVariant& variant;

  SaverOptions options;
  Trail trail;
  RingMotion motion;
  SlideTable slide;
  std::string stopRequest;  // "" while running, "x" once a key asked to stop
  std::string frameKey;     // key read at the end of the previous frame
  Single frameStart = 0;    // clock at the start of a paced frame
};

}  // namespace spin
