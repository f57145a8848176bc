// The emulated picture of palette indices scaled straight to 32-bit output
// pixels in one of the scale modes, at any output size. Only the output
// pixels over changed source pixels are worked out again: in the blocks
// the display marks (pixels written, or colours changed), the pixels whose
// index or whose colour differs from the last picture, so a palette slide
// redoes only the points in a slid colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/live/letterbox.h"
#include "hosts/screen/axis_taps.h"
#include "hosts/screen/scale_mode.h"

namespace spin {

// A part of the scaled area, in its own pixels.
struct AreaRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AreaRect&) const = default;
};

class PaletteScaler {
 public:
  // Source blocks are square, of this many pixels a side, kBlockColumns to
  // a row of 640 pixels (as the display marks them).
  static constexpr int kBlockShift = 3;
  static constexpr int kBlockSize = 1 << kBlockShift;
  static constexpr int kBlockColumns = 640 / kBlockSize;

  // Where the picture goes on an output of that size: the 4:3 area, or
  // in the whole mode the largest whole multiple of 640 x 480 (the 4:3
  // area when even one is too large).
  static Letterbox areaOf(ScaleMode mode, int outputWidth, int outputHeight);

  // Makes the tables for a source of 640 x sourceHeight shown on an output
  // of that size; allocates only when something changes. The next convert
  // then works out the whole area.
  void prepare(ScaleMode mode, int sourceHeight, int outputWidth, int outputHeight);
  const Letterbox& area() const { return area_; }
  int sourceHeight() const { return sourceHeight_; }

  // indices: 640 x sourceHeight, row-major. colours: the 16 attributes as
  // output pixels, any format with 8-bit channels in the low three bytes
  // (the top byte comes out 0). changedBlocks: kBlockColumns x block rows,
  // non-zero where the block may have changed since the last convert;
  // nullptr for everything. target: the area's pixels, pitch pixels from
  // row to row, as the last convert left them. Returns the parts of the
  // area that may have changed, valid until the next call: one for each
  // run of blocks with a changed pixel, over all it changed.
  std::span<const AreaRect> convert(const std::uint8_t* indices,
                                    const std::array<std::uint32_t, 16>& colours,
                                    const std::uint8_t* changedBlocks, std::uint32_t* target,
                                    std::ptrdiff_t pitch);

 private:
  void convertChanged(const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                      const std::uint8_t* changedBlocks, std::uint32_t* target,
                      std::ptrdiff_t pitch);
  // Works out the output of the changed pixels of one block; returns the
  // part of the area they cover (empty for none).
  AreaRect convertBlock(int blockColumn, int blockRow, std::uint16_t changedColours,
                        const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                        std::uint32_t* target, std::ptrdiff_t pitch);
  void convertRect(const AreaRect& rect, const std::uint8_t* indices,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                   std::ptrdiff_t pitch);
  // One output row of a part that mixes source rows.
  void mixRowsThenColumns(const AreaRect& rect, const std::uint8_t* upper, int rowCount,
                          const std::uint16_t* rowShares,
                          const std::array<std::uint32_t, 16>& colours, std::uint32_t* out);

  ScaleMode mode_ = kDefaultScaleMode;
  int sourceHeight_ = 0, outputWidth_ = 0, outputHeight_ = 0;
  bool prepared_ = false, wholeDue_ = true;
  Letterbox area_;
  AxisTaps columns_, rows_;
  std::vector<AreaRect> rects_;  // reserved for the most a picture can have
  // The source and its colours as last converted.
  std::vector<std::uint8_t> shown_;
  std::array<std::uint32_t, 16> shownColours_{};
  // Source rows mixed for one output row, per source column.
  std::vector<std::uint64_t> mixedRedBlue_;
  std::vector<std::uint32_t> mixedGreen_;
};

}  // namespace spin
