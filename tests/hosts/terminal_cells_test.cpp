/*
 * Checks the exact escape text that turns one cell grid into another. Each test builds a before
 * and an after grid and compares the whole output string, so cursor moves, colour changes and
 * glyphs must match in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/hosts/terminal/cell_grid.h"

namespace spin {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

CellGrid blankGrid(int columns, int rows) {
  CellGrid grid;
  grid.resize(columns, rows);
  return grid;
}

std::string diff(const CellGrid& previous, const CellGrid& next) {
  std::string out;
  appendChangedCells(previous, next, out);
  return out;
}

TEST(CellDiff, UnchangedFrameWritesNothing) {
  CellGrid grid = blankGrid(8, 3);
  grid.at(1, 2) = halfBlockCell(kRed, kBlue);
  EXPECT_EQ(diff(grid, grid), "");
}

TEST(CellDiff, OnlyChangedCellsAreWrittenWithOneMovePerRun) {
  const CellGrid before = blankGrid(10, 4);
  CellGrid after = before;
  after.at(1, 3) = halfBlockCell(kRed, kBlue);
  after.at(1, 4) = halfBlockCell(kRed, kBlue);
  after.at(3, 9) = TermCell{U'A', kBlue, kRed};
  // Grid positions count from 0 and cursor moves from 1, so cell (1, 3) is reached with 2;4H. Its
  // equal neighbour needs no second move or colour.
  EXPECT_EQ(diff(before, after),
            "\x1b[2;4H\x1b[38;2;255;0;0;48;2;0;0;255m\u2580\u2580"
            "\x1b[4;10H\x1b[38;2;0;0;255;48;2;255;0;0mA");
}

TEST(CellDiff, BlanksSendOnlyTheirBackground) {
  const CellGrid before = blankGrid(3, 1);
  CellGrid after = before;
  after.at(0, 0) = halfBlockCell(kRed, kRed);  // equal halves: a blank
  after.at(0, 1) = TermCell{U'x', kBlue, kRed};
  // The x keeps the red background already set by the blank, so only its foreground is sent.
  EXPECT_EQ(diff(before, after), "\x1b[1;1H\x1b[48;2;255;0;0m \x1b[38;2;0;0;255mx");
}

TEST(CellDiff, GridOfAnotherSizeIsRedrawnWhole) {
  const CellGrid after = blankGrid(2, 2);
  // Every cell is written, blank or not, and the second row reuses the black background still in
  // force.
  EXPECT_EQ(diff(blankGrid(3, 2), after), "\x1b[1;1H\x1b[48;2;0;0;0m  \x1b[2;1H  ");
}

}  // namespace
}  // namespace spin
