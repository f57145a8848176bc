// What the terminal shows of the display: the text mode as real text when
// the terminal is large enough, everything else as half-block pixels. The
// pixels are kept from frame to frame: only those over the blocks of the
// display that changed, and the cells they fall in, are worked out again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/cell_picture.h"
#include "machine/display/emulated_display.h"

namespace spin {

class TerminalPicture {
 public:
  // Fills grid (already sized to the terminal) with the display as shown.
  void compose(const EmulatedDisplay& display, CellGrid& grid);

 private:
  void composeText(const EmulatedDisplay& display, const std::array<Rgb, 16>& palette);
  // Works out the pixels again, all of them or those over changed blocks,
  // and the cells they fall in.
  void composePixels(const EmulatedDisplay& display, const std::array<Rgb, 16>& palette,
                     bool whole);
  void prepareSize(const EmulatedDisplay& display, int columns, int rows);
  void composeCell(int row, int column, const std::array<Rgb, 16>& palette);
  void workOutPixel(const std::uint8_t* source, int sourceWidth,
                    const std::array<std::uint8_t, 16>& ranks,
                    const std::array<std::uint8_t, 16>& indexOfRank, int x, int y);

  // The picture as composed last, and what it was composed from.
  CellGrid composed_;
  bool known_ = false, composedText_ = false;
  std::uint64_t composedChange_ = 0;
  std::array<Rgb, 16> composedPalette_{};
  std::array<std::uint8_t, 16> composedRanks_{};
  // Worked out once per size of terminal and picture.
  int sourceHeight_ = 0;
  PictureFit fit_;
  PictureSpans spans_;
  // Per block column and block row of the display: the picture's pixel
  // columns and rows [first, end) that read from it.
  std::vector<int> blockColumnFirst_, blockColumnEnd_, blockRowFirst_, blockRowEnd_;
  // Kept from frame to frame so that drawing allocates nothing.
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> pixels_;   // the picture's pixels, fit_.width x fit_.height
  std::vector<std::uint8_t> several_;  // per pixel: its block holds several indices
  std::vector<std::uint8_t> blocks_;   // changed blocks of the display
  // Pixels, rows of cells and cells to work out again.
  std::vector<std::uint8_t> pixelDirty_, rowDirty_, cellDirty_;
};

// The code point a text-mode character is shown as.
char32_t glyphOfCharacter(char character);

}  // namespace spin
