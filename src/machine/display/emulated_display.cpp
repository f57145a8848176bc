/*
 * Keeps the mode, page, colour, cursor and palette state, and checks arguments before changing any
 * of it, so a call that throws leaves the display as it was. Drawing goes to the active page while
 * hosts read the visible one; the two may differ in mode 9. A single growing change count ties it
 * together: writes are stamped against it, and page copies and redraws compare those stamps.
 */
#include "machine/display/emulated_display.h"

#include <algorithm>
#include <cstring>

#include "machine/display/palette.h"
#include "services/errors.h"

namespace spin {
namespace {

int pagesOf(int mode) {
  return mode == 9 ? 2 : 1;
}
bool hasPage(int mode, int page) {
  return page >= 0 && page < pagesOf(mode);
}

}  // namespace

EmulatedDisplay::EmulatedDisplay()
    : cells_(kColumns * 30),
      blockWritten_{std::vector<std::uint64_t>(kMaxBlocks, 0),
                    std::vector<std::uint64_t>(kMaxBlocks, 0)},
      blockIndices_(kMaxBlocks, 0),
      indicesAt_(kMaxBlocks, 0) {
  // Both pages at the largest size, so no mode change allocates.
  for (auto& page : pages_) page.assign(kScreenWidth * kScreenHeight, 0);
  setMode(0, 0, 0);
}

int EmulatedDisplay::height() const {
  return mode_ == 0 ? kTextScreenHeight : pageHeight();
}
int EmulatedDisplay::textRows() const {
  // Rows times cellHeight() must fill the page exactly: 30 * 16 = 480 in mode 12 and 25 * 14 = 350
  // in mode 9. Scrolling relies on this.
  return mode_ == 12 ? 30 : 25;
}
int EmulatedDisplay::cellHeight() const {
  return mode_ == 9 ? 14 : 16;
}

void EmulatedDisplay::checkPage(int page) const {
  if (!hasPage(mode_, page)) throw IllegalFunctionCall();
}

void EmulatedDisplay::setMode(int mode, int activePage, int visiblePage) {
  if (mode != 0 && mode != 9 && mode != 12) throw IllegalFunctionCall();
  // Tested against the requested mode, since checkPage() would still use the old one.
  if (!hasPage(mode, activePage) || !hasPage(mode, visiblePage)) throw IllegalFunctionCall();
  mode_ = mode;
  pageHeight_ = mode == 9 ? kTwoPageScreenHeight : mode == 12 ? kScreenHeight : 0;
  activePage_ = activePage;
  visiblePage_ = visiblePage;
  for (auto& page : pages_) std::fill(page.begin(), page.end(), std::uint8_t{0});
  palette_ = defaultPalette();
  // The graphics modes start drawing in bright white, the text mode in
  // light grey on black.
  foreground_ = mode == 0 ? 7 : 15;
  background_ = 0;
  turtleColour_ = -1;
  // All 30 rows, not just textRows(), so no text survives in rows a later mode uncovers. The mode
  // and colours must be set first, because the blanks take them.
  blankCells(1, 30);
  resetWindow();
  penX_ = mode == 0 ? 0 : 320;
  penY_ = mode == 0 ? 0 : centreY();
  cursorRow_ = cursorColumn_ = 1;
  // Both pages are now all zero, hence equal. A stamp on the hidden page may be one ahead of the
  // old count; the increment catches up with it, so no earlier write counts as newer.
  wholeChanged_ = pagesEqualAt_ = ++changes_;
}

void EmulatedDisplay::setColour(int foreground) {
  const int limit = mode_ == 0 ? 31 : 15;
  if (foreground < 0 || foreground > limit) throw IllegalFunctionCall();
  foreground_ = foreground;
}

void EmulatedDisplay::setColour(int foreground, int background) {
  // The graphics modes take a foreground only.
  if (mode_ != 0 || background < 0 || background > 15) throw IllegalFunctionCall();
  // Throws on a bad foreground before the background is stored, so neither changes.
  setColour(foreground);
  background_ = background;
}

void EmulatedDisplay::moveCursor(int row, int column) {
  if (row < 1 || row > textRows() || column < 1 || column > kColumns) {
    throw IllegalFunctionCall();
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void EmulatedDisplay::clearScreen() {
  if (mode_ == 0) {
    blankCells(1, textRows());
  } else {
    std::fill(pages_[activePage_].begin(), pages_[activePage_].end(), std::uint8_t{0});
    // Needed for a hidden page too: a later copyPage() must know that the whole page may differ.
    stampWholePage(activePage_);
    blankCells(1, textRows());
    penX_ = 320;
    penY_ = centreY();
    shown(activePage_);
  }
  cursorRow_ = cursorColumn_ = 1;
  ++changes_;
}

void EmulatedDisplay::setPaletteEntry(int attribute, std::int32_t colour) {
  if (mode_ == 0 || attribute < 0 || attribute > 15) throw IllegalFunctionCall();
  if (mode_ == 12) {
    // Each of red, green, blue 0..63 in its own byte; nothing above.
    if ((colour & ~0x3F3F3F) != 0) throw IllegalFunctionCall();
    palette_[attribute] = colour;
  } else {
    if (colour < 0 || colour > 63) throw IllegalFunctionCall();
    // Stored in the same packed form as mode 12, so shownPalette() needs no case for the mode.
    palette_[attribute] = levelsOfColour64(colour);
  }
  ++changes_;
}

void EmulatedDisplay::copyPage(int fromPage, int toPage) {
  checkPage(fromPage);
  checkPage(toPage);
  // The text mode gets here only with page 0 for both, as checkPage() rejects page 1.
  if (mode_ == 0 || fromPage == toPage) return;
  copyChangedBlocks(fromPage, toPage);
  // Counted even onto the hidden page, so that no earlier write's stamp
  // reaches past the count at which the pages became equal.
  if (toPage == visiblePage_) {
    shown(toPage);
  } else {
    ++changes_;
  }
  pagesEqualAt_ = changes_;
}

std::array<Rgb, 16> EmulatedDisplay::shownPalette() const {
  std::array<Rgb, 16> out;
  for (int i = 0; i < 16; ++i) {
    const std::int32_t levels = palette_[i];
    // Red is in the low byte, then green, then blue. A level of 42 becomes (42 * 255 + 31) / 63 =
    // 170.
    out[i] = Rgb{eightBitLevel(levels & 63), eightBitLevel((levels >> 8) & 63),
                 eightBitLevel((levels >> 16) & 63)};
  }
  return out;
}

const TextCell& EmulatedDisplay::cell(int row, int column) const {
  // Row and column are not checked; the caller keeps them in range. Row 2, column 1 is index 80.
  return cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
}

int EmulatedDisplay::pixel(int x, int y) const {
  // In the text mode the page height is 0, so every position gives -1.
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= pageHeight()) return -1;
  return pages_[activePage_][static_cast<std::size_t>(y) * kScreenWidth + x];
}

}  // namespace spin
