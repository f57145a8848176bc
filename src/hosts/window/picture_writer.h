// The emulated screen's palette indices written out as 32-bit pixels of
// any layout with one byte a channel: each source pixel repeated into a
// whole-factor block, or, for the upward stretch to 4:3, neighbouring rows
// mixed. Straight into the window's pixels, so this is the hot path of
// every shown frame: lookups through tables made only when colours change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace spin {

// weight / 256 of a, the rest of b, byte by byte.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, std::uint32_t weight);

// Output rows [top, bottom) that a write changed.
struct RowSpan {
  int top = 0, bottom = 0;
  bool empty() const { return top >= bottom; }
  bool operator==(const RowSpan&) const = default;
};

class PictureWriter {
 public:
  PictureWriter();

  // The pixel of each of the 16 attributes.
  void setColours(const std::array<std::uint32_t, 16>& colours);

  // indices: width x height, row-major. Writes width * scaleX by
  // height * scaleY pixels from out, rows pitch bytes apart.
  // keepUnchanged: out still holds this writer's last picture of the same
  // shape, so rows whose source rows and colours are as they were then are
  // left alone.
  RowSpan writeScaled(const std::uint8_t* indices, int width, int height, int scaleX, int scaleY,
                      std::uint8_t* out, int pitch, bool keepUnchanged);
  // Writes width * scaleX by outRows pixels (outRows >= height), each row
  // mixed from its source rows as rowMix says.
  RowSpan writeBlended(const std::uint8_t* indices, int width, int height, int scaleX, int outRows,
                       std::uint8_t* out, int pitch, bool keepUnchanged);

 private:
  static constexpr int kWeights = 257;  // 0..256 in 256ths
  static constexpr int kPairs = 256;    // first row's index * 16 + next row's

  // The mixed pixels of every index pair at one weight, made on first use
  // after the colours changed.
  const std::uint32_t* mixTable(int weight);
  struct Shape {
    int width = 0, height = 0, scaleX = 0, outRows = 0;
    bool blended = false;
    bool operator==(const Shape&) const = default;
  };
  // Marks the source rows that differ from the last picture (all of them
  // when it cannot be compared) and keeps these indices as the last.
  void compareRows(const std::uint8_t* indices, const Shape& shape, bool keepUnchanged);

  std::array<std::uint32_t, 16> colours_{};
  std::uint32_t generation_ = 1;
  std::vector<std::uint32_t> mixes_;      // kWeights x kPairs
  std::vector<std::uint32_t> mixesMade_;  // generation of each weight's table
  std::vector<std::uint8_t> last_;        // indices of the last picture
  Shape lastShape_;
  std::uint32_t lastGeneration_ = 0;
  std::vector<std::uint8_t> rowChanged_;  // per source row
};

}  // namespace spin
