// What a terminal shows after a stream of the host's output, cell by cell,
// as the tests' reference: cursor positions and forward moves, 24-bit and
// 256-colour foregrounds and backgrounds, and the glyphs written. Each
// cell is kept as it looks, so that a blank, a full block and a half
// block turned round with its colours swapped compare as they look.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/cell_grid.h"

namespace spin::test {

// How a cell looks: its upper and lower halves' colours, or for any other
// glyph, the glyph in its colours.
struct CellLook {
  char32_t glyph = 0;  // 0 for blanks and block elements
  Rgb upper{}, lower{};
  bool operator==(const CellLook&) const = default;
};

inline CellLook lookOf(const TermCell& cell) {
  switch (cell.glyph) {
    case U' ':
      return {0, cell.background, cell.background};
    case kUpperHalfBlock:
      return {0, cell.foreground, cell.background};
    case kLowerHalfBlock:
      return {0, cell.background, cell.foreground};
    case kFullBlock:
      return {0, cell.foreground, cell.foreground};
    default:
      return {cell.glyph, cell.foreground, cell.background};
  }
}

// The colour of index 16 to 255 of the 256 colours.
inline Rgb colourOf256Index(int index) {
  if (index >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
  }
  static constexpr std::uint8_t kLevels[] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

class ScreenLooks {
 public:
  ScreenLooks(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns) * rows) {}

  const CellLook& at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row) * columns_ + column];
  }

  // Applies the stream; a sequence it does not know fails the test.
  void apply(std::string_view stream) {
    std::size_t i = 0;
    while (i < stream.size()) {
      const auto byte = static_cast<unsigned char>(stream[i]);
      if (byte == 0x1b) {
        ASSERT_LT(i + 1, stream.size());
        ASSERT_EQ(stream[i + 1], '[');
        std::size_t end = i + 2;
        while (end < stream.size() && (std::isdigit(stream[end]) != 0 || stream[end] == ';')) {
          ++end;
        }
        ASSERT_LT(end, stream.size());
        sequence(stream[end], parameters(stream.substr(i + 2, end - i - 2)));
        i = end + 1;
        continue;
      }
      char32_t glyph = byte;
      std::size_t length = 1;
      if (byte >= 0xe0) {
        ASSERT_LE(i + 3, stream.size());
        glyph = (byte & 0x0fu) << 12 | (stream[i + 1] & 0x3fu) << 6 | (stream[i + 2] & 0x3fu);
        length = 3;
      } else {
        ASSERT_LT(byte, 0x80) << "only ASCII and three-byte glyphs are written";
      }
      ASSERT_TRUE(row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_)
          << "written outside the screen at " << row_ << "," << column_;
      cells_[static_cast<std::size_t>(row_) * columns_ + column_] =
          lookOf(TermCell{glyph, foreground_, background_});
      ++column_;
      i += length;
    }
  }

 private:
  static std::vector<int> parameters(std::string_view text) {
    std::vector<int> values;
    int value = 0;
    bool any = false;
    for (const char c : text) {
      if (c == ';') {
        values.push_back(value);
        value = 0;
        any = false;
      } else {
        value = value * 10 + (c - '0');
        any = true;
      }
    }
    if (any || !values.empty()) values.push_back(value);
    return values;
  }

  void sequence(char final, const std::vector<int>& values) {
    if (final == 'H') {
      ASSERT_EQ(values.size(), 2u);
      row_ = values[0] - 1;
      column_ = values[1] - 1;
    } else if (final == 'C') {
      column_ += values.empty() ? 1 : values[0];
    } else if (final == 'm') {
      for (std::size_t i = 0; i < values.size();) {
        ASSERT_TRUE(values[i] == 38 || values[i] == 48) << "colour " << values[i];
        ASSERT_LT(i + 2, values.size());
        Rgb& target = values[i] == 38 ? foreground_ : background_;
        if (values[i + 1] == 2) {
          ASSERT_LT(i + 4, values.size());
          target = {static_cast<std::uint8_t>(values[i + 2]),
                    static_cast<std::uint8_t>(values[i + 3]),
                    static_cast<std::uint8_t>(values[i + 4])};
          i += 5;
        } else {
          ASSERT_EQ(values[i + 1], 5);
          target = colourOf256Index(values[i + 2]);
          i += 3;
        }
      }
    } else {
      FAIL() << "unexpected sequence ending in " << final;
    }
  }

  int columns_, rows_;
  std::vector<CellLook> cells_;
  int row_ = 0, column_ = 0;
  Rgb foreground_{}, background_{};
};

}  // namespace spin::test
