/*
 * Keeps the display's mode, its cursor position and a flat grid of text cells that callers address
 * by row and column.
 */
#include "platform/emulated_display.h"

namespace spin {

// Room for 30 rows of 80 cells, the larger of the two text heights; each cell starts as a blank.
EmulatedDisplay::EmulatedDisplay() : cells_(80 * 30) {}
void EmulatedDisplay::setMode(int mode, int, int) { mode_ = mode; }
void EmulatedDisplay::setColour(int) {}
void EmulatedDisplay::setColour(int, int) {}
void EmulatedDisplay::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}
void EmulatedDisplay::printLine(std::string_view) {}
void EmulatedDisplay::clearScreen() {}
void EmulatedDisplay::defineWindow(Single, Single, Single, Single) {}
void EmulatedDisplay::drawArc(Single, Single, Single, Single, Single, Int16) {}
void EmulatedDisplay::setPaletteEntry(int, std::int32_t) {}
void EmulatedDisplay::copyPage(int, int) {}
void EmulatedDisplay::runTurtle(std::string_view) {}
int EmulatedDisplay::height() const { return 480; }
int EmulatedDisplay::textRows() const { return 25; }
void EmulatedDisplay::renderIndices(std::vector<std::uint8_t>&) const {}
std::array<Rgb, 16> EmulatedDisplay::shownPalette() const { return {}; }
void EmulatedDisplay::renderRgb(std::vector<std::uint32_t>&) const {}
const TextCell& EmulatedDisplay::cell(int row, int column) const {
  // Rows and columns count from 1: (1, 1) is index 0, (2, 1) is 80 and (30, 80) is 2399, the last.
  // Callers must stay within those ranges.
  return cells_[(row - 1) * 80 + (column - 1)];
}
int EmulatedDisplay::pixel(int, int) const { return 0; }

}  // namespace spin
