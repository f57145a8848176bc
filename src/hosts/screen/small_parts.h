// The output over a few changed source points, where every output
// position reads one source position or two neighbours: each position's
// taps in one compact table entry, and each pixel mixed from at most four
// source pixels with the same integer sums and rounding as the general
// mixing, so the parts match a whole conversion bit for bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/screen/axis_taps.h"
#include "hosts/screen/screen_fit.h"

namespace spin {

class SmallParts {
 public:
  // Takes the axes' taps; false (and nothing to write with) where a
  // position reads more than two source positions.
  bool prepare(const AxisTaps& columns, const AxisTaps& rows);

  // Writes the output pixels of rect (in the area's pixels) from the
  // indices (640 a row), as convertRect would.
  void write(const FitRect& rect, const std::uint8_t* indices,
             const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
             std::ptrdiff_t pitch) const;

 private:
  // The first source position read, and the next one's share in 256ths
  // (0 when only the first is read).
  struct Tap {
    std::uint16_t first = 0;
    std::uint16_t share = 0;
  };
  static bool take(const AxisTaps& axis, std::vector<Tap>& taps);
  template <bool kEvery>
  void writeMixing(const FitRect& rect, const std::uint8_t* indices,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                   std::ptrdiff_t pitch) const;

  std::vector<Tap> columns_, rows_;
  bool mixEvery_ = true;  // mixing every pixel beats a branch on its taps
};

}  // namespace spin
