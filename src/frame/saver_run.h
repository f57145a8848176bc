// The program-wide records of one run, passed by reference.
#pragma once

#include <string>

#include "frame/program_traits.h"
#include "frame/saver_options.h"
#include "frame/slide_table.h"
#include "platform/platform.h"
#include "rings/trail.h"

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
