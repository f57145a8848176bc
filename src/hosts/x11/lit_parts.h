// Where a picture drawn whole is not black, so that it can be drawn on a
// window filled black by handing the X server only those parts: the server
// fills far faster than it copies an image in, and on a new image it also
// pays for each page of memory it reads. The parts cover the blocks that
// show any colour but black, widened by a block on every side: an enlarged
// picture's output pixel mixes source pixels less than two apart, so
// nothing outside the parts comes out other than black.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/screen/picture_writer.h"
#include "hosts/screen/screen_fit.h"

namespace spin {

class LitParts {
 public:
  // Source blocks, as the display marks them.
  static constexpr int kBlockSize = 8;

  LitParts();

  // For picture scaled into an area of areaWidth x areaHeight, in colours
  // as 0x00RRGGBB: false when the area is smaller than the picture either
  // way (an output pixel then mixes source pixels further apart) or when
  // the lit blocks are more than half of all (the whole image costs the
  // server about as much then).
  bool find(const IndexPicture& picture, const std::array<std::uint32_t, 16>& rgb, int areaWidth,
            int areaHeight);
  // The parts found, in the area's pixels (neighbours may share a row or
  // column of them).
  std::span<const FitRect> parts() const { return parts_; }

 private:
  std::vector<std::uint8_t> lit_, widened_;
  std::vector<FitRect> sourceRects_, parts_;
};

}  // namespace spin
