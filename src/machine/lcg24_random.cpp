/*
 * Advances a 24-bit state and scales it to a fraction; reseeding keeps the low byte, so earlier
 * draws still affect the sequence.
 */
#include "machine/lcg24_random.h"

#include <bit>

namespace spin {

void Lcg24Random::reseed(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto high = static_cast<std::uint32_t>((bits >> 48) ^ (bits >> 32)) & 0xFFFFu;
  state_ = (high << 8) | (state_ & 0xFFu);
}

Single Lcg24Random::nextRandom() {
  state_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * 16598013u + 12820163u) &
                                      0xFFFFFFu);
  // Dividing by 2^24 keeps the result from 0 up to but not including 1.
  return static_cast<Single>(state_) / 16777216.0f;
}

}  // namespace spin
