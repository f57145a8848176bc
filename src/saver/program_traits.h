// The constants and texts that set one program apart; how it behaves
// differently lives in its feature. The defaults are the plain show's.
#pragma once

#include <span>
#include <string_view>

#include "saver/shared_texts.h"
#include "services/numeric.h"

namespace spin {

struct ProgramTraits {
  std::string_view name;        // lower case, as typed
  std::string_view helpBanner;  // 80 columns, centred
  std::string_view exitBanner;
  // Help lines of the program's own options, after -i and -s.
  std::span<const std::string_view> helpOptionLines = {};
  // The keys that steer the show, under their heading: on the help screen
  // before its closing line, the first beside the heading; in the intro
  // below the notices, the heading on a line of its own.
  std::string_view keyHeading = {};
  std::span<const std::string_view> keyLines = {};
  int trailLength = 381;    // entries in the trail
  Int16 radiusBound = 300;  // the radius turns to shrinking above it
  Single introSeconds = 4.0f;
  std::string_view yearLine = texts::kFirstYears;
  std::string_view secondNotice = texts::kAnyKeyNotice;
  bool blankLineAfterExitBanner = false;  // the cursor ends on row 4
};

}  // namespace spin
