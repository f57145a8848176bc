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

#include "hosts/screen/axis_taps.h"
#include "hosts/screen/changed_bytes.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/screen/small_parts.h"
#include "hosts/screen/two_tap_rows.h"
#include "machine/display/screen_size.h"

namespace spin {

class PaletteScaler {
 public:
  // Source blocks are square, of this many pixels a side, kBlockColumns to
  // a row of 640 pixels (as the display marks them).
  static constexpr int kBlockShift = 3;
  static constexpr int kBlockSize = 1 << kBlockShift;
  static constexpr int kBlockColumns = kScreenWidth / kBlockSize;

  // Where the picture goes on an output of that size: the 4:3 area, or
  // in the whole mode the largest whole multiple of 640 x 480 (the 4:3
  // area when even one is too large).
  static FitRect areaOf(ScaleMode mode, int outputWidth, int outputHeight);

  // Makes the tables for a source of 640 x sourceHeight shown on an output
  // of that size; allocates only when something changes. The next convert
  // then works out the whole area.
  void prepare(ScaleMode mode, int sourceHeight, int outputWidth, int outputHeight);
  const FitRect& area() const { return area_; }
  int sourceHeight() const { return sourceHeight_; }

  // indices: 640 x sourceHeight, row-major. colours: the 16 attributes as
  // output pixels, any format with 8-bit channels in the low three bytes
  // (the top byte comes out 0). changedBlocks: kBlockColumns x block rows,
  // non-zero where the block may have changed since the last convert;
  // nullptr for everything. target: the area's pixels, pitch pixels from
  // row to row, as the last convert left them. Returns the parts of the
  // area (in its own pixels) that may have changed, valid until the next
  // call: a block's changed output, joined with its neighbours' in the
  // block row where that is cheaper to put.
  std::span<const FitRect> convert(const std::uint8_t* indices,
                                   const std::array<std::uint32_t, 16>& colours,
                                   const std::uint8_t* changedBlocks, std::uint32_t* target,
                                   std::ptrdiff_t pitch);

 private:
  void convertChanged(const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                      const std::uint8_t* changedBlocks, std::uint32_t* target,
                      std::ptrdiff_t pitch);
  // Bit i: colour i differs from the last picture's.
  std::uint16_t coloursChanged(const std::array<std::uint32_t, 16>& colours) const;
  // Adds a block's part to the run of parts in its block row (an empty
  // part leaves it as it is), or starts a new run where joining costs more.
  void joinPart(FitRect& run, const FitRect& part);
  // The parts of the marked blocks' output, joined as joinPart does.
  void partsOfBlocks(const std::uint8_t* changedBlocks);
  // Works out the output of the changed pixels of one block; returns the
  // part of the area they cover (empty for none).
  FitRect convertBlock(int blockColumn, int blockRow, const ColourChangeTest& changedColours,
                       const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                       std::uint32_t* target, std::ptrdiff_t pitch);
  // The pixels of source row y in the block from left that changed index,
  // or show a changed colour, as bits; taken as shown.
  unsigned takeChangedPixels(int y, int left, const ColourChangeTest& changedColours,
                             const std::uint8_t* indices);
  // With two taps at most: the changed pixels marked row by row, the parts
  // as convertBlock finds them, then the output rows over them written.
  void convertChangedRows(const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                          const std::uint8_t* changedBlocks, std::uint32_t* target,
                          std::ptrdiff_t pitch);
  // Marks the changed pixels of a block row's marked blocks and adds
  // their parts to the block row's runs.
  void markBlockRow(int blockRow, const std::uint8_t* marks, const ColourChangeTest& changedColours,
                    const std::uint8_t* indices);
  using RowBits = std::array<std::uint64_t, kScreenWidth / 64>;
  void rowBits(bool all, int y, RowBits& bits) const;
  template <typename Write>
  void forEachRun(const RowBits& bits, Write write) const;
  void sumRow(bool all, int y, const std::uint8_t* indices,
              const std::array<std::uint32_t, 16>& colours);
  void writeParts(const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                  std::uint32_t* target, std::ptrdiff_t pitch);
  // Output rows over the marked source pixels (every one when all).
  void writeRows(bool all, const std::uint8_t* indices,
                 const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                 std::ptrdiff_t pitch);
  void convertRect(const FitRect& rect, const std::uint8_t* indices,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                   std::ptrdiff_t pitch);
  // One output row of a part that mixes source rows.
  void mixRowsThenColumns(const FitRect& rect, const std::uint8_t* upper, int rowCount,
                          const std::uint16_t* rowShares,
                          const std::array<std::uint32_t, 16>& colours, std::uint32_t* out);

  ScaleMode mode_ = kDefaultScaleMode;
  int sourceHeight_ = 0, outputWidth_ = 0, outputHeight_ = 0;
  bool prepared_ = false, wholeDue_ = true;
  FitRect area_;
  AxisTaps columns_, rows_;
  TwoTapRows twoTaps_;
  SmallParts small_;
  bool smallParts_ = false;    // every output position reads at most two
  bool twoTapsOnly_ = false;   // every output position reads one or two neighbours
  std::int64_t partCost_ = 0;  // a part's put in pixels, for joining parts
  int joinDoublings_ = 1;      // gaps of fewer than 2^this unchanged pixels are redone
  // Per source row: its changed pixels as bits, and whether any changed.
  std::vector<std::uint64_t> changedBits_;
  std::vector<std::uint8_t> rowChanged_;
  int changedPixels_ = 0;  // source pixels marked in this picture
  bool byColumns_ = false;
  std::vector<FitRect> rects_;  // reserved for the most a picture can have
  // The source and its colours as last converted.
  std::vector<std::uint8_t> shown_;
  std::array<std::uint32_t, 16> shownColours_{};
  // Source rows mixed for one output row, per source column.
  std::vector<std::uint64_t> mixedRedBlue_;
  std::vector<std::uint32_t> mixedGreen_;
};

}  // namespace spin
