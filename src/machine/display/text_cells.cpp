#include <algorithm>
#include <cstring>

#include "machine/display/emulated_display.h"
#include "machine/display/font/font.h"

namespace spin {

void EmulatedDisplay::printLine(std::string_view text) {
  for (const char c : text) putCharacter(c);
  lineBreak();
  if (mode_ == 0) {
    ++changes_;
  } else {
    shown(activePage_);
  }
}

// The cursor may stand one past column 80 after a character; the wrap
// happens only when another character follows, so a full row of 80 takes
// one row, not two.
void EmulatedDisplay::putCharacter(char c) {
  if (cursorColumn_ > kColumns) lineBreak();
  TextCell& target =
      cells_[static_cast<std::size_t>(cursorRow_ - 1) * kColumns + (cursorColumn_ - 1)];
  target.character = c;
  target.foreground = static_cast<std::uint8_t>(foreground_ & 15);
  target.background = static_cast<std::uint8_t>(mode_ == 0 ? background_ & 7 : 0);
  if (mode_ != 0) paintCell(cursorRow_, cursorColumn_, c);
  ++cursorColumn_;
}

// Graphics modes: the glyph in the foreground, the rest of the cell in
// attribute 0.
void EmulatedDisplay::paintCell(int row, int column, char c) {
  const int h = cellHeight();
  const unsigned char code = static_cast<unsigned char>(c);
  const std::uint8_t* glyph = mode_ == 9 ? glyph8x14(code) : glyph8x16(code);
  const auto colour = static_cast<std::uint8_t>(foreground_);
  std::uint8_t* top =
      activePixels() + static_cast<std::size_t>((row - 1) * h) * kScreenWidth + (column - 1) * 8;
  const auto left = static_cast<std::size_t>((column - 1) * 8);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* line = top + static_cast<std::size_t>(y) * kScreenWidth;
    for (int x = 0; x < 8; ++x) line[x] = ((glyph[y] << x) & 0x80) != 0 ? colour : 0;
    stampPixel(activePage_, left, static_cast<std::size_t>((row - 1) * h + y));
  }
}

void EmulatedDisplay::lineBreak() {
  cursorColumn_ = 1;
  if (cursorRow_ < textRows()) {
    ++cursorRow_;
  } else {
    scrollUp();
  }
}

void EmulatedDisplay::scrollUp() {
  const int rows = textRows();
  std::copy(cells_.begin() + kColumns, cells_.begin() + rows * kColumns, cells_.begin());
  blankCells(rows, rows);
  if (mode_ == 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * cellHeight();
  std::uint8_t* pixels = activePixels();
  std::memmove(pixels, pixels + rowBytes, rowBytes * (rows - 1));
  std::memset(pixels + rowBytes * (rows - 1), 0, rowBytes);
  stampWholePage(activePage_);
}

// Text mode: blanks in the current colours; graphics modes keep no
// background of their own.
void EmulatedDisplay::blankCells(int fromRow, int toRow) {
  const TextCell blank{' ', static_cast<std::uint8_t>(foreground_ & 15),
                       static_cast<std::uint8_t>(mode_ == 0 ? background_ & 7 : 0)};
  std::fill(cells_.begin() + (fromRow - 1) * kColumns, cells_.begin() + toRow * kColumns, blank);
}

}  // namespace spin
