// The sliding levels of palette attributes 1 to 15.
#pragma once

#include <array>

#include "services/numeric.h"

namespace spin {

struct SlideTable {
  // [attribute - 1][component: 0 red, 1 green, 2 blue]
  std::array<std::array<Int16, 3>, 15> level{};
  std::array<std::array<bool, 3>, 15> falling{};
};

struct SaverRun;
void resetSlideTable(SaverRun& run);
void stepSlideTable(SaverRun& run);

}  // namespace spin
