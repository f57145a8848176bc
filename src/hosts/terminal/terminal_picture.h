// What the terminal shows of the display: the text mode as real text when
// the terminal is large enough, everything else as half-block pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/terminal/cell_grid.h"
#include "machine/display/emulated_display.h"

namespace spin {

class TerminalPicture {
 public:
  // Fills grid (already sized to the terminal) with the display as shown.
  void compose(const EmulatedDisplay& display, CellGrid& grid);

 private:
  void composeText(const EmulatedDisplay& display, const std::array<Rgb, 16>& palette,
                   CellGrid& grid);
  void composePixels(const EmulatedDisplay& display, const std::array<Rgb, 16>& palette,
                     CellGrid& grid);

  // Kept from frame to frame so that drawing allocates nothing.
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> pixels_;
};

// The code point a text-mode character is shown as.
char32_t glyphOfCharacter(char character);

}  // namespace spin
