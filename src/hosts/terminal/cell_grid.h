// The terminal's screen as a grid of coloured cells, and the output that
// turns one grid into the next by rewriting only the cells that differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_colours.h"
#include "machine/display/emulated_display.h"

namespace spin {

struct TermCell {
  char32_t glyph = U' ';
  Rgb foreground{};
  Rgb background{};
  bool operator==(const TermCell&) const = default;
};

inline constexpr char32_t kUpperHalfBlock = U'\u2580';
inline constexpr char32_t kLowerHalfBlock = U'\u2584';
inline constexpr char32_t kFullBlock = U'\u2588';

// A cell of two pixels, upper and lower. The lit half goes in the
// foreground so that the background stays the picture's background and
// need not be sent again cell after cell; two equal halves become a blank,
// so that equal looks compare equal.
inline TermCell halfBlockCell(Rgb upper, Rgb lower, Rgb background) {
  if (upper == lower) return TermCell{U' ', lower, lower};
  if (upper == background) return TermCell{kLowerHalfBlock, lower, upper};
  return TermCell{kUpperHalfBlock, upper, lower};
}

class CellGrid {
 public:
  void resize(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Row and column from 0.
  TermCell& at(int row, int column) { return cells_[index(row, column)]; }
  const TermCell& at(int row, int column) const { return cells_[index(row, column)]; }
  void fill(const TermCell& cell);
  // Row row of from, a grid of the same size, copied over this one's.
  void copyRow(const CellGrid& from, int row);
  // Row after row.
  std::vector<TermCell>& cells() { return cells_; }
  const std::vector<TermCell>& cells() const { return cells_; }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * columns_ + column;
  }
  int columns_ = 0, rows_ = 0;
  std::vector<TermCell> cells_;
};

// Appends to out what turns the screen showing previous into next: cursor
// moves, colours at the terminal's depth and glyphs for the changed cells
// only; runs of changed cells need one cursor move, and colours are sent
// only when they change. A blank in one colour may be sent as a full block
// in that colour, which looks the same and keeps the background. A grid of
// another size is redrawn whole.
// Returns how many runs of changed cells (each begun by a cursor move) and
// changed cells were written. rows, when given, marks the rows that may
// differ (one value per row); the others are taken as equal.
struct CellsWritten {
  int runs = 0, cells = 0;
};
CellsWritten appendChangedCells(const CellGrid& previous, const CellGrid& next, std::string& out,
                                ColourDepth depth = ColourDepth::kDirect,
                                const std::vector<std::uint8_t>* rows = nullptr);

// UTF-8 of one code point.
void appendUtf8(char32_t glyph, std::string& out);

}  // namespace spin
