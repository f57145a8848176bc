#include <gtest/gtest.h>

#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/terminal_picture.h"
#include "machine/display/emulated_display.h"

namespace spin {
namespace {

CellGrid gridOf(int columns, int rows) {
  CellGrid grid;
  grid.resize(columns, rows);
  return grid;
}

int countGlyphs(const CellGrid& grid, char32_t glyph) {
  int count = 0;
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.columns(); ++c) count += grid.at(r, c).glyph == glyph;
  }
  return count;
}

int countHalfBlocks(const CellGrid& grid) {
  return countGlyphs(grid, kUpperHalfBlock) + countGlyphs(grid, kLowerHalfBlock);
}

TEST(TerminalPicture, TextModeIsRealTextWhenEightyByTwentyFiveFit) {
  EmulatedDisplay display;  // text mode
  display.setColour(14, 1);
  display.printLine("Hi");
  const auto palette = display.shownPalette();
  CellGrid grid = gridOf(100, 30);
  TerminalPicture().compose(display, grid);
  // Centred: 10 columns and 2 rows of margin before the text screen.
  EXPECT_EQ(grid.at(2, 10), (TermCell{U'H', palette[14], palette[1]}));
  EXPECT_EQ(grid.at(2, 11), (TermCell{U'i', palette[14], palette[1]}));
  EXPECT_EQ(grid.at(2, 12).glyph, U' ');
  EXPECT_EQ(countHalfBlocks(grid), 0);

  // One column short: the text screen is drawn as pixels instead.
  CellGrid narrow = gridOf(79, 30);
  TerminalPicture().compose(display, narrow);
  EXPECT_EQ(countGlyphs(narrow, U'H'), 0);
  EXPECT_GT(countHalfBlocks(narrow), 0);
}

TEST(TerminalPicture, SinglePointShowsInItsHalfCell) {
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  display.drawArc(100, 50, 1, 1, 0, 15);  // radius 0: the centre pixel alone
  ASSERT_EQ(display.pixel(100, 50), 15);
  const Rgb white = display.shownPalette()[15];
  CellGrid grid = gridOf(100, 40);
  TerminalPicture().compose(display, grid);
  // 640 x 480 onto 100 x 75 half cells from half-cell row 2: x 100 is in
  // block 15 ([96, 102.4)), y 50 in block 7 ([44.8, 51.2)), so half-cell
  // row 9: the lower half of cell row 4.
  EXPECT_EQ(grid.at(4, 15), (TermCell{kLowerHalfBlock, white, Rgb{}}));
  EXPECT_EQ(countHalfBlocks(grid), 1);
  EXPECT_EQ(countGlyphs(grid, U' '), 100 * 40 - 1);
}

}  // namespace
}  // namespace spin
