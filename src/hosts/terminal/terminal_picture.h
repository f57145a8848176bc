// What the terminal shows of the display: the text mode as real text when
// the terminal is large enough, everything else as half-block pixels. The
// pixels are kept from frame to frame: only those over the blocks of the
// display that changed, and the cells they fall in, are worked out again.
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
  // Fills grid (already sized to the terminal) with the display as shown,
  // in the colours the terminal shows at depth.
  void compose(const EmulatedDisplay& display, CellGrid& grid,
               ColourDepth depth = ColourDepth::kDirect);

 private:
  void composeText(const EmulatedDisplay& display, const std::array<Rgb, 16>& shown);
  // Works out the pixels again, those over changed blocks or (all) every
  // one, and the cells they fall in; the pixels from the display's
  // palette, the cells in the colours shown.
  void composePixels(const EmulatedDisplay& display, const std::array<Rgb, 16>& palette,
                     const std::array<Rgb, 16>& shown, bool all);
  void prepareSize(const EmulatedDisplay& display, int columns, int rows);
  void composeCell(int row, int column, const std::array<Rgb, 16>& palette);
  void workOutPixel(const std::uint8_t* source, int sourceWidth,
                    const std::array<std::uint8_t, 16>& ranks,
                    const std::array<std::uint8_t, 16>& indexOfRank, int x, int y);

  // The picture as composed last, and what changed since.
  CellGrid composed_;
  bool composedText_ = false;
  ColourDepth composedDepth_ = ColourDepth::kDirect;
  ChangeTracker changes_;
  std::array<std::uint8_t, 16> composedRanks_{};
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
  std::vector<std::uint8_t> pixels_;   // the picture's pixels, fit_.w x fit_.h
  std::vector<std::uint8_t> several_;  // per pixel: its block holds several indices
  // Pixels, rows of cells and cells to work out again.
  std::vector<std::uint8_t> pixelDirty_, rowDirty_, cellDirty_;
};

// The code point a text-mode character is shown as.
char32_t glyphOfCharacter(char character);

}  // namespace spin
