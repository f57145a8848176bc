// Text output: cells, wrapping, scrolling, painting in graphics modes and
// the text mode's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/display/emulated_display.h"
#include "machine/display/font/font.h"
#include "services/errors.h"

namespace spin {
namespace {

// Trailing blanks are cut. For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0,
// so the result is the empty string.
std::string rowText(const EmulatedDisplay& d, int row) {
  std::string text;
  for (int column = 1; column <= EmulatedDisplay::kColumns; ++column) {
    text += d.cell(row, column).character;
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(DisplayText, LongLinesWrapAfterColumnEighty) {
  const struct {
    // A line of exactly 80 characters uses one row, with no empty row after it, and an empty line
    // still moves the cursor down by one. 165 characters fill two rows and put 5 on a third.
    std::size_t length;
    int rowsUsed;
  } cases[] = {{0, 1}, {79, 1}, {80, 1}, {81, 2}, {160, 2}, {165, 3}};
  for (const auto& c : cases) {
    EmulatedDisplay d;
    d.moveCursor(2, 1);
    std::string text;
    // 80 is not a multiple of 26, so the wrapped rows start with different letters (a, c, e) and
    // rows in the wrong order would be noticed.
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    d.printLine(text);
    EXPECT_EQ(d.cursorRow(), 2 + c.rowsUsed) << c.length;
    EXPECT_EQ(d.cursorColumn(), 1) << c.length;
    std::string shown;
    for (int row = 2; row < 2 + c.rowsUsed; ++row) {
      std::string line = rowText(d, row);
      // rowText cut the trailing blanks; padding back to 80 keeps every row at its proper offset
      // in the joined text.
      line.resize(80, ' ');
      shown += line;
    }
    EXPECT_EQ(shown.substr(0, c.length), text) << c.length;
  }
}

TEST(DisplayText, PrintingStartsAtTheCursorColumn) {
  EmulatedDisplay d;
  d.moveCursor(12, 9);
  d.printLine("2001");
  EXPECT_EQ(rowText(d, 12), std::string(8, ' ') + "2001");
  EXPECT_EQ(d.cursorRow(), 13);
}

TEST(DisplayText, TheLastRowScrollsTheScreenUp) {
  for (int mode : {0, 9, 12}) {
    EmulatedDisplay d;
    d.setMode(mode, 0, 0);
    const int last = d.textRows();
    d.moveCursor(1, 1);
    d.printLine("top");
    d.moveCursor(last, 1);
    // The line break after the last row is what scrolls: "bottom" ends one row higher, and the
    // cursor stays on the last row, now blank.
    d.printLine("bottom");
    EXPECT_EQ(rowText(d, last - 1), "bottom") << mode;
    EXPECT_EQ(rowText(d, last), "") << mode;
    EXPECT_EQ(rowText(d, 1), "") << mode;  // "top" left the screen
    EXPECT_EQ(d.cursorRow(), last) << mode;
    if (mode != 0) {
      // The pixels moved with the text: nothing left in the last cell row.
      const int cellHeight = mode == 9 ? 14 : 16;
      bool lastRowLit = false, rowAboveLit = false;
      for (int y = 0; y < cellHeight; ++y) {
        // 48 pixels are the six letters of "bottom" at 8 pixels each. Text rows count from 1, so
        // row r begins at pixel row (r - 1) * cellHeight.
        for (int x = 0; x < 48; ++x) {
          lastRowLit |= d.pixel(x, (last - 1) * cellHeight + y) > 0;
          rowAboveLit |= d.pixel(x, (last - 2) * cellHeight + y) > 0;
        }
      }
      EXPECT_FALSE(lastRowLit) << mode;
      EXPECT_TRUE(rowAboveLit) << mode;
    }
  }
}

// Each cell is painted whole: glyph in the foreground, the rest in 0, even
// over what was drawn there before; mode 9 on the active page only.
TEST(DisplayText, GraphicsModesPaintWholeCells) {
  for (int mode : {9, 12}) {
    EmulatedDisplay d;
    d.setMode(mode, mode == 9 ? 1 : 0, 0);
    const int h = mode == 9 ? 14 : 16;
    // Outlines in colour 5 exactly the cell that is printed next: column 3 starts at x = 16 and
    // row 2 at y = h, and the box is 8 pixels wide and h high. Any outline pixel that the glyph
    // does not cover must turn to 0.
    d.runTurtle("c5 bm16," + std::to_string(h) + " r7 d" + std::to_string(h - 1) + " l7 u" +
                std::to_string(h - 1));
    d.setColour(14);
    d.moveCursor(2, 3);
    d.printLine("A");
    const std::uint8_t* glyph = mode == 9 ? glyph8x14('A') : glyph8x16('A');
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The highest bit of a glyph byte is the leftmost pixel.
        const int expected = (glyph[y] >> (7 - x)) & 1 ? 14 : 0;
        EXPECT_EQ(d.pixel(16 + x, h + y), expected) << mode << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(d.cell(2, 3).character, 'A');
    if (mode == 9) {
      // Page 0 is shown while the text went to page 1, so the picture must still be all 0.
      std::vector<std::uint8_t> shown;
      d.renderIndices(shown);
      EXPECT_EQ(shown.size(), 640u * 350u);
      EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 640 * 350);
    }
  }
}

// 16..31 blink, shown as 0..15; backgrounds 8..15 show as 0..7.
TEST(DisplayText, TextModeFoldsBlinkAndBackground) {
  EmulatedDisplay d;
  d.setMode(0, 0, 0);
  // 17 folds to 1 (17 - 16) and 10 to 2 (10 - 8); the cell already holds the folded values, not
  // the ones passed in.
  d.setColour(17, 10);
  d.printLine("_");
  EXPECT_EQ(d.cell(1, 1).foreground, 1);
  EXPECT_EQ(d.cell(1, 1).background, 2);
  std::vector<std::uint8_t> picture;
  d.renderIndices(picture);
  ASSERT_EQ(picture.size(), 640u * 400u);
  const std::uint8_t* glyph = glyph8x16('_');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(picture[y * 640 + x], (glyph[y] >> (7 - x)) & 1 ? 1 : 2);
    }
  }
  d.setColour(15, 12);
  // Clearing fills the whole screen with the folded background, 12 - 8 = 4, from the first pixel
  // to the last and in the cells too.
  d.clearScreen();
  d.renderIndices(picture);
  EXPECT_EQ(picture[0], 4);
  EXPECT_EQ(picture[640 * 400 - 1], 4);
  EXPECT_EQ(d.cell(25, 80).background, 4);
  std::vector<std::uint32_t> rgb;
  d.renderRgb(rgb);
  EXPECT_EQ(rgb[0], 0xAA0000u);  // attribute 4: red 42 of 63
}

TEST(DisplayText, ClearScreenInGraphicsKeepsTheWindow) {
  EmulatedDisplay d;
  d.setMode(12, 0, 0);
  d.defineWindow(-410, -410, 410, 410);
  d.printLine("x");
  d.runTurtle("bm5,5");
  d.drawArc(100, 100, 0, 0, 0, 3);
  d.clearScreen();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(d.pixel(x, y), 0);
  }
  EXPECT_EQ(d.penX(), 320);
  EXPECT_EQ(d.penY(), 240);
  EXPECT_EQ(d.cursorRow(), 1);
  EXPECT_EQ(rowText(d, 1), "");
  // With the window still in force (0, 0) is the centre of the screen; had the clear dropped it,
  // the point would land on pixel (0, 0).
  d.drawArc(0, 0, 0, 0, 0, 3);
  EXPECT_EQ(d.pixel(320, 240), 3);
}

TEST(DisplayText, CursorAndColourRangesPerMode) {
  // Rows and columns count from 1. The row limit follows the mode, 25 in modes 0 and 9 and 30 in
  // mode 12, while the column limit stays 80.
  const struct {
    int mode, row, column;
    bool legal;
  } cursors[] = {{0, 25, 80, true},  {0, 26, 1, false}, {0, 0, 1, false},  {0, 1, 0, false},
                 {0, 1, 81, false},  {9, 25, 1, true},  {9, 26, 1, false}, {12, 30, 80, true},
                 {12, 31, 1, false}, {12, 1, 81, false}};
  for (const auto& c : cursors) {
    EmulatedDisplay d;
    d.setMode(c.mode, 0, 0);
    if (c.legal) {
      EXPECT_NO_THROW(d.moveCursor(c.row, c.column)) << c.mode << " " << c.row;
    } else {
      EXPECT_THROW(d.moveCursor(c.row, c.column), IllegalFunctionCall) << c.mode << " " << c.row;
    }
  }
  EmulatedDisplay d;
  // A new display is in the text mode, where the foreground may be 0..31, blinking included, and
  // the background 0..15.
  EXPECT_NO_THROW(d.setColour(31, 15));
  EXPECT_THROW(d.setColour(32, 0), IllegalFunctionCall);
  EXPECT_THROW(d.setColour(-1, 0), IllegalFunctionCall);
  EXPECT_THROW(d.setColour(7, 16), IllegalFunctionCall);
  EXPECT_THROW(d.setColour(7, -1), IllegalFunctionCall);
  d.setMode(12, 0, 0);
  EXPECT_NO_THROW(d.setColour(15));
  EXPECT_THROW(d.setColour(16), IllegalFunctionCall);
  EXPECT_THROW(d.setColour(-1), IllegalFunctionCall);
  // Graphics modes take no background at all: even 0 is refused, though the foreground 7 is legal.
  EXPECT_THROW(d.setColour(7, 0), IllegalFunctionCall);
}

}  // namespace
}  // namespace spin
