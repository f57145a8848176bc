// The output over a few changed source points, where every output
// position reads one source position or two neighbours: each position's
// taps in one compact table entry, and each pixel mixed from at most four
// source pixels with the same integer sums and rounding as the general
// mixing, so the parts match a whole conversion bit for bit. Over many
// scattered points, output row by output row from the marked source
// pixels, most pixels looked up in the picture's pair mixes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/screen/axis_taps.h"
#include "hosts/screen/pair_mixes.h"
#include "hosts/screen/screen_fit.h"
#include "machine/display/screen_size.h"

namespace spin {

// Source pixels marked as changed: per source row kWords words of bits
// (bit k of word i for column 64 i + k), valid where the row is marked.
struct MarkedPixels {
  static constexpr int kWords = kScreenWidth / 64;
  const std::uint64_t* bits = nullptr;
  const std::uint8_t* rows = nullptr;  // non-zero where a row has any
};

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

  // Writes every output pixel that reads a marked source pixel, each
  // once, output row by output row (enlargements only: every source
  // position is read). Pixels near them may be written again as they are.
  void writeMarked(const MarkedPixels& marked, const std::uint8_t* indices,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                   std::ptrdiff_t pitch);

 private:
  // The first source position read, and the next one's share in 256ths
  // (0 when only the first is read); the pair mixes of that share, the
  // next position's offset (0 or 1), and for a row the output rows from
  // it on that read the same source row alone.
  struct Tap {
    std::uint16_t first = 0;
    std::uint16_t share = 0;
    std::uint16_t table = 0;
    std::uint8_t next = 0;
    std::uint8_t copies = 1;
  };
  struct TableMixer;
  struct ColourMixer;
  static bool take(const AxisTaps& axis, std::vector<Tap>& taps);
  void takeTables();
  template <bool kEvery>
  void writeMixing(const FitRect& rect, const std::uint8_t* indices,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                   std::ptrdiff_t pitch) const;
  template <bool kEvery, typename Mixer>
  void writeMarkedBy(const Mixer& mixer, const MarkedPixels& marked, const std::uint8_t* indices,
                     std::uint32_t* target, std::ptrdiff_t pitch) const;
  template <typename Write>
  void forEachRun(const std::uint64_t* upper, const std::uint64_t* lower, Write write) const;

  std::vector<Tap> columns_, rows_;
  // The output columns [outBegin, outEnd) that read each source column.
  std::vector<std::uint16_t> outBegin_, outEnd_;
  std::vector<int> rowsFrom_;  // the first output row that reads each source row
  bool mixEvery_ = true;       // mixing every pixel beats a branch on its taps
  PairMixes mixes_;
  bool tables_ = false;  // the size has few enough shares for the mixes
};

}  // namespace spin
