// The emulated screen's palette indices written out as 32-bit pixels of
// any layout with one byte a channel: each source pixel repeated into a
// whole-factor block, or, for the upward stretch to 4:3, neighbouring rows
// mixed. Straight into the window's pixels, a part of the picture at a
// time, so this is the hot path of every shown frame: lookups through
// tables made only when colours or sizes change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/screen_fit.h"
#include "machine/display/emulated_display.h"

namespace spin {

// weight / 256 of a, the rest of b, byte by byte.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, std::uint32_t weight);

// A source picture of palette indices, width x height, row-major.
struct IndexPicture {
  const std::uint8_t* indices = nullptr;
  int width = 0, height = 0;
  FitRect whole() const { return {0, 0, width, height}; }
};

// Source pixels that all take one palette index, in source pixels: a run
// of neighbouring pixels of a row, grown down over the equal runs of the
// rows below.
// The indices the display shows: its page, or the text mode rendered into
// indices (kept by the caller so that nothing is allocated a frame).
IndexPicture indexPictureOf(const EmulatedDisplay& display, std::vector<std::uint8_t>& indices);

struct IndexRun {
  std::int16_t x = 0, y = 0, w = 0, h = 0;
  std::uint8_t index = 0;
  bool operator==(const IndexRun&) const = default;
};

class PictureWriter {
 public:
  PictureWriter();

  // Starts a picture drawn with these pixels of the 16 attributes. keep:
  // out still holds this writer's last picture, of the same source and
  // output size, so that pixels whose indices and colours are as they were
  // then are left alone; otherwise every pixel of a part is written.
  void startPicture(const std::array<std::uint32_t, 16>& colours, bool keep);

  // Writes the source rectangle part, each pixel repeated scaleX by scaleY
  // times, into out (where the picture's top-left pixel goes; rows pitch
  // bytes apart). Returns the output rectangle written.
  FitRect writeScaled(const IndexPicture& picture, const FitRect& part, int scaleX, int scaleY,
                      std::uint8_t* out, int pitch);
  // The picture stretched to outRows rows (outRows >= height), each output
  // row mixed from its source rows as rowMix says, columns repeated scaleX
  // times: writes the output rows that show anything of the source rows of
  // part, across the columns of part. Returns the output rectangle written.
  FitRect writeBlended(const IndexPicture& picture, const FitRect& part, int scaleX, int outRows,
                       std::uint8_t* out, int pitch);

  // Instead of writing them: appends to runs the pixels that a keeping
  // writeScaled would write (their index, or its colour, changed since the
  // last picture) in the marked blocks of the picture, as rectangles of one
  // index. blocks: kBlockColumns per row of blocks, marked as
  // EmulatedDisplay::markChangedBlocks does (only colours can have changed
  // in a block marked kColoursChanged). At most runs.capacity() runs: false
  // when more would be needed. Nothing is taken as drawn until takeChanged.
  bool collectChanged(const IndexPicture& picture, const std::vector<std::uint8_t>& blocks,
                      std::vector<IndexRun>& runs);
  // The runs collected from the picture over these blocks were drawn.
  void takeChanged(const IndexPicture& picture, const std::vector<std::uint8_t>& blocks);

 private:
  static constexpr int kWeights = 257;  // 0..256 in 256ths
  static constexpr int kPairs = 256;    // first row's index * 16 + next row's

  // The mixed pixels of every index pair at one weight, made on first use
  // after the colours changed.
  const std::uint32_t* mixTable(int weight);
  // The row mixes of a stretch of sourceRows to outRows, and for each source
  // row the output rows that show it, worked out once per pair of sizes.
  void prepareStretch(int sourceRows, int outRows);

  // Writes the pixels of one source row that differ from what out shows.
  void writeScaledRow(const std::uint8_t* in, std::uint8_t* shown, int width, int scaleX,
                      int scaleY, std::uint8_t* out, int pitch) const;

  std::array<std::uint32_t, 16> colours_{};
  std::uint32_t generation_ = 1;
  bool keep_ = false;
  unsigned changedIndices_ = 0xFFFF;  // bit i: index i's pixel changed
  // The indices as last written (640 x 480 at most), for keep.
  std::vector<std::uint8_t> shown_;
  std::vector<std::uint32_t> mixes_;      // kWeights x kPairs
  std::vector<std::uint32_t> mixesMade_;  // generation of each weight's table
  int stretchFrom_ = 0, stretchTo_ = 0;
  std::vector<RowMix> rowMixes_;                 // per output row
  std::vector<int> firstShowing_, lastShowing_;  // per source row
  // Per source column: where in the runs being collected the run that
  // starts there and reached the row above was last put.
  std::vector<std::uint32_t> runStartingAt_;
};

}  // namespace spin
