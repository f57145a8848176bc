// Output rows of the scaled picture when the picture is enlarged on both
// axes and every output position reads one source position or two
// neighbours: the sharp, whole and smooth modes on screens at least as
// large as the picture. Each output pixel is worked out from the palette
// indices with integer shares, the same sums as the general mixing: a row
// that reads one source row straight from the colours; a row that mixes
// two either from each source row's unrounded column sums (kept for the
// next row that reads it; four pixels at a time), or with the two rows
// mixed first for each source column it reads; from two output columns a
// source column on, each source column's pixel is stored over the output
// columns that read it alone. Where the processor has the vector
// instructions, sixteen output pixels at a time are worked out from the
// indices instead, with the same sums; a whole picture then sums each
// source row's columns once and mixes or rounds those sums for every
// output row that reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/screen/axis_taps.h"
#include "hosts/screen/column_group.h"

namespace spin {

class TwoTapRows {
 public:
  // One output position: the first source position it reads, and the
  // share of the next one in 256ths (0 when it reads only the first).
  struct Tap {
    std::uint16_t first = 0;
    std::uint16_t share = 0;
  };

  // Takes the axes' taps; false (and nothing to write with) when a
  // position reads more than two source positions, or shares that do not
  // sum to a whole.
  bool prepare(const AxisTaps& columns, const AxisTaps& rows);
  const Tap& row(int y) const { return rows_[y]; }

  // Whether the vector code writes the rows: where the processor has it,
  // unless the portable code is asked for (as a test does to compare).
  bool useVectorCode(bool wanted);
  // Then every row mixing two is best written from the indices, with
  // writeTwoRowsByColumns: the column sums are not needed.
  bool vectorCode() const { return vector_; }

  // Output columns [begin, end) of the row that reads only source row
  // source (640 indices).
  void writeOneRow(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours,
                   int begin, int end, std::uint32_t* out);
  // Forgets the column sums: the indices or colours are another picture's.
  void startPicture();
  // Whether source row has its column sums in this picture; they are
  // worked out part by part with sumColumns, for every output column a
  // mixing row will write.
  bool summed(int row) const { return summed_[static_cast<std::size_t>(row & 1)].row == row; }
  void sumColumns(const std::uint8_t* indices, int row,
                  const std::array<std::uint32_t, 16>& colours, int begin, int end);
  // The same as writeOneRow, for an output row that mixes source row upper
  // and the one after it by lowerShare 256ths of the lower, from their sums.
  void writeTwoRows(int upper, std::uint32_t lowerShare, int begin, int end,
                    std::uint32_t* out) const;
  // The same from the indices, with no sums: cheaper where most output
  // columns read one source column (area-weighted shares).
  void writeTwoRowsByColumns(const std::uint8_t* upper, std::uint32_t lowerShare,
                             const std::array<std::uint32_t, 16>& colours, int begin, int end,
                             std::uint32_t* out);
  // Every output row of the area (pitch pixels apart) with the vector
  // code: each source row's column sums worked out once, then an output row
  // is their rounding, two rows' sums mixed, or a copy of the row above
  // where that reads the same source row alone. Only where vectorCode().
  void writeWhole(const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                  std::uint32_t* target, std::ptrdiff_t pitch);

 private:
  // One source row's channels mixed by the column shares, unrounded (in
  // 256ths, up to 255 * 256), per output column.
  struct SummedRow {
    int row = -1;
    std::vector<std::uint16_t> red, green, blue;
  };
  static bool take(const AxisTaps& axis, std::vector<Tap>& taps);
  void makeGroups();
  void makeSourceRuns();
  const ChannelTables& tablesOf(const std::array<std::uint32_t, 16>& colours);
  // Calls vector(begin, end) where the vector code writes the rows, else
  // portable(begin, end).
  template <typename Vector, typename Portable>
  void split(int begin, int end, Vector vector, Portable portable) const;
  void writeOneRowPortable(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours,
                           int begin, int end, std::uint32_t* out) const;
  void writeTwoRowsPortable(const std::uint8_t* upper, std::uint32_t lowerShare,
                            const std::array<std::uint32_t, 16>& colours, int begin, int end,
                            std::uint32_t* out);

  // Per source column, two rows mixed by the row shares, unrounded: red
  // and blue in 16 bits each of one word, green in bits 8 to 23.
  std::vector<std::uint32_t> columnRedBlue_, columnGreen_;
  std::vector<Tap> columns_, rows_;
  // Even and odd source rows: an output row mixes one of each.
  std::array<SummedRow, 2> summed_;
  bool vectorWanted_ = true, vector_ = false;
  // Per source column s, the output columns that read it first:
  // [readsFrom_[s], aloneEnd_[s]) read it alone, up to readsFrom_[s + 1]
  // they mix it with the next.
  std::vector<int> readsFrom_, aloneEnd_;
  bool bySourceColumns_ = false;
  // The output columns sixteen at a time (none for a shrinking scale).
  std::vector<ColumnGroup> groups_;
  // A source row's sums for writeWhole, even and odd rows (an output row
  // mixes one of each), as vector_rows::sumRow lays them out; and per
  // source row whether an output row mixes it (else its rows are written
  // straight from the indices).
  std::array<std::vector<std::uint16_t>, 2> groupSums_;
  std::array<int, 2> groupSumsRow_{-1, -1};
  std::vector<bool> mixedRead_;
  // The colours the tables were made of.
  std::array<std::uint32_t, 16> tablesColours_{};
  ChannelTables tables_;
  bool tablesMade_ = false;
};

}  // namespace spin
