// The values that set one program apart: constants, texts and hooks.
#pragma once

#include <span>
#include <string_view>

#include "services/numeric.h"

namespace spin {

class FrameVariant;

// How a frame of the program ends.
enum class FrameEnd {
  PollKeyThenMelody,  // any key stops at once, else the melody step
  PacingWait,         // held to 0.05 s by the clock, polling for a key
  KeyRead,            // the key is kept for the next frame; Escape stops
};

struct ProgramTraits {
  std::string_view name;        // lower case, as typed
  int trailLength;              // entries in the trail (381 or 78)
  Int16 radiusBound;            // the radius turns to shrinking above it
  Single introSeconds;          // 4 or 8
  std::string_view helpBanner;  // 80 columns, centred
  std::string_view exitBanner;
  std::span<const std::string_view> helpLines;
  std::string_view yearLine;
  std::string_view secondNotice;
  std::span<const std::string_view> introKeyHelp;  // empty but for spinkeys
  bool hasMelodyOption;                            // "-m" is read
  bool blankLineAfterExitBanner;                   // the cursor ends on row 4
  bool slidePollsKeys;                             // the slide step stops on a key
  bool gridOfCells;                                // rings repeated on a grid
  FrameEnd frameEnd;
};

}  // namespace spin
