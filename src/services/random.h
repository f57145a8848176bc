// The random-number service: numbers in [0, 1) from a reseedable generator.
#pragma once

#include "services/numeric.h"

namespace spin {

class Random {
 public:
  virtual ~Random() = default;
  virtual void reseed(double value) = 0;
  // A single in [0, 1).
  virtual Single nextRandom() = 0;
};

}  // namespace spin
