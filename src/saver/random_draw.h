// Draws from the random numbers, as the rules of the show take them.
#pragma once

#include <cmath>

#include "services/numeric.h"

namespace spin {

// A draw of k from a random number r in [0, 1): the largest integer not
// above k * r, so 0 to k - 1 (and 0 for k = 0).
inline Int16 drawFrom(double k, Single r) {
  return static_cast<Int16>(std::floor(k * static_cast<double>(r)));
}

}  // namespace spin
