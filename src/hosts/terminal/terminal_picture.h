// What the terminal shows of the display: the text mode as real text when
// the terminal is large enough, everything else as half-block pixels. The
// pixels are kept from frame to frame as the indices their blocks hold:
// only those over the blocks of the display that were written are worked
// out again, and only the cells they fall in, or whose colours changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/cell_picture.h"
#include "machine/display/emulated_display.h"

namespace spin {

class TerminalPicture {
 public:
  // Brings the picture of a terminal of columns x rows up to date with the
  // display, in the colours the terminal shows at depth.
  const CellGrid& compose(const EmulatedDisplay& display, int columns, int rows,
                          ColourDepth depth = ColourDepth::kDirect);
  // Per row of the grid composed last: whether its cells may differ from
  // the grid composed before (every row after another size or mode).
  const std::vector<std::uint8_t>& changedRows() const { return changedRows_; }
  // The same, copied into grid (already sized to the terminal).
  void compose(const EmulatedDisplay& display, CellGrid& grid,
               ColourDepth depth = ColourDepth::kDirect);

 private:
  void composeText(const EmulatedDisplay& display, const std::array<Rgb, 16>& shown);
  // Works out the pixels over written blocks and the cells they fall in,
  // or those whose colours or winners may have changed; all: every one.
  void composePixels(const EmulatedDisplay& display, const std::array<Rgb, 16>& palette,
                     const std::array<Rgb, 16>& shown, bool all);
  void composeAllPixels(const std::uint8_t* source, int sourceWidth,
                        const std::array<Rgb, 16>& shown);
  void markWrittenBlocks(const std::uint8_t* source, int sourceWidth);
  void prepareSize(const EmulatedDisplay& display, int columns, int rows);
  // The held indices of pixel row y of the whole terminal, from the
  // picture's first column; null above and below the picture.
  const std::uint16_t* pixelRow(int y) const;
  // Composes cell at (in the grid's order) of column from its two pixels;
  // true if it changed.
  bool composeCell(std::size_t at, int column, const std::uint16_t* upper,
                   const std::uint16_t* lower, const std::array<Rgb, 16>& shown);

  // The picture as composed last, and what changed since.
  CellGrid composed_;
  std::vector<std::uint8_t> changedRows_;
  bool composedText_ = false;
  ColourDepth composedDepth_ = ColourDepth::kDirect;
  ChangeTracker changes_;
  std::array<std::uint8_t, 16> composedRanks_{};
  std::array<Rgb, 16> composedShown_{};
  BrightestIndex brightest_;
  // Worked out once per size of terminal and picture. The picture's pixels
  // are half cells: two a cell down, one across, so they are square.
  int sourceHeight_ = 0;
  FitRect fit_;
  PictureSpans spans_;
  // Per block column and block row of the display: the picture's pixel
  // columns and rows [first, end) that read from it.
  std::vector<int> blockColumnFirst_, blockColumnEnd_, blockRowFirst_, blockRowEnd_;
  // Kept from frame to frame so that drawing allocates nothing.
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint16_t> held_;  // the picture's pixels, fit_.w x fit_.h
  // Per cell: bit i when index i shows in it, bit 16 + i when a pixel of
  // it holds index i among others that another order could make win; per
  // row of cells, every bit of its cells (and perhaps more).
  std::vector<std::uint32_t> cellUses_, rowUses_;
  // Rows of cells and cells to work out again.
  std::vector<std::uint8_t> rowDirty_, cellDirty_;
};

// The code point a text-mode character is shown as.
char32_t glyphOfCharacter(char character);

}  // namespace spin
