// Number conventions of the data model, named once.
//   counts, radii, colours, levels, flags: 16-bit signed integers (Int16)
//   speeds, clock readings, stored rule constants: single precision (Single)
//   angles and loop values: double precision
// Mixed arithmetic is done in double; a real stored into an integer is
// rounded to the nearest integer, an exact half to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

namespace spin {

using Int16 = std::int16_t;
using Single = float;

// The double nearest 2 pi, the wrap constant of angles.
inline constexpr double kTwoPi = 6.283185307179586;

// Stores a real into a 16-bit integer: nearest, ties to even (the default
// floating-point rounding mode, which nothing in this program changes).
inline Int16 toInt16(double value) {
  return static_cast<Int16>(std::nearbyint(value));
}

// Stores a real into a single.
inline Single toSingle(double value) {
  return static_cast<Single>(value);
}

}  // namespace spin
