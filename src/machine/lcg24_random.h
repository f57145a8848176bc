// The random numbers of the machine: a 24-bit linear congruential generator.
#pragma once

#include <cstdint>

#include "services/random.h"

namespace spin {

// The generator itself; hosts use it as it is (or wrapped in a tracer).
class Lcg24Random final : public Random {
 public:
  static constexpr std::uint32_t kStartState = 327680;

  // Sets state bits 8..23 to the XOR of the two high 16-bit words of the
  // value's 64-bit pattern and keeps bits 0..7.
  void reseed(double value) override;
  Single nextRandom() override;
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace spin
