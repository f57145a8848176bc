#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/cell_grid.h"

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
  grid.at(1, 2) = halfBlockCell(kRed, kBlue, Rgb{});
  EXPECT_EQ(diff(grid, grid), "");
}

TEST(CellDiff, OnlyChangedCellsAreWrittenWithOneMovePerRun) {
  const CellGrid before = blankGrid(10, 4);
  CellGrid after = before;
  after.at(1, 3) = halfBlockCell(kRed, kBlue, Rgb{});
  after.at(1, 4) = halfBlockCell(kRed, kBlue, Rgb{});
  after.at(3, 9) = TermCell{U'A', kBlue, kRed};
  EXPECT_EQ(diff(before, after),
            "\x1b[2;4H\x1b[38;2;255;0;0;48;2;0;0;255m\u2580\u2580"
            "\x1b[4;10H\x1b[38;2;0;0;255;48;2;255;0;0mA");
}

TEST(CellDiff, GapsInARowAreSkippedByTheCheaperWay) {
  // Short gaps of blanks in the pen's background are written over, longer
  // ones skipped with a forward move; no colour is sent twice.
  const CellGrid before = blankGrid(12, 1);
  CellGrid after = before;
  for (const int column : {0, 3, 8}) after.at(0, column) = TermCell{U'x', kRed, Rgb{}};
  EXPECT_EQ(diff(before, after), "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;0mx  x\x1b[4Cx");
  // Two runs (the gap written over joins the first two cells), three cells.
  std::string out;
  const CellsWritten written = appendChangedCells(before, after, out);
  EXPECT_EQ(written.runs, 2);
  EXPECT_EQ(written.cells, 3);
  // Not over cells that differ from the pen's background.
  CellGrid blue = before;
  blue.at(0, 1) = TermCell{U' ', kBlue, kBlue};
  after.at(0, 1) = blue.at(0, 1);
  after.at(0, 3) = blue.at(0, 3);
  after.at(0, 2) = TermCell{U'y', kRed, Rgb{}};
  EXPECT_EQ(diff(blue, after), "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;0mx\x1b[Cy\x1b[5Cx");
}

TEST(CellDiff, LitHalfGoesInTheForegroundOverTheBackground) {
  EXPECT_EQ(halfBlockCell(kRed, Rgb{}, Rgb{}), (TermCell{kUpperHalfBlock, kRed, Rgb{}}));
  EXPECT_EQ(halfBlockCell(Rgb{}, kRed, Rgb{}), (TermCell{kLowerHalfBlock, kRed, Rgb{}}));
  EXPECT_EQ(halfBlockCell(kRed, kBlue, Rgb{}), (TermCell{kUpperHalfBlock, kRed, kBlue}));
  EXPECT_EQ(halfBlockCell(kBlue, kBlue, Rgb{}).glyph, U' ');
}

TEST(CellDiff, BlanksSendOnlyTheirBackground) {
  const CellGrid before = blankGrid(3, 1);
  CellGrid after = before;
  after.at(0, 0) = halfBlockCell(kRed, kRed, Rgb{});  // equal halves: a blank
  after.at(0, 1) = TermCell{U'x', kBlue, kRed};
  EXPECT_EQ(diff(before, after), "\x1b[1;1H\x1b[48;2;255;0;0m \x1b[38;2;0;0;255mx");
}

TEST(CellDiff, CellsAreWrittenTheWayThatChangesFewestColours) {
  // Each case: the changed cells of one row from column 0, and what is
  // written. A blank in one colour goes as a full block in the pen's
  // foreground, a few as one after a background that must stay, a long
  // run as blanks in that background; a half block turned round, its
  // colours swapped, when the pen has them that way (red over black as a
  // lower half in black over the red background already set).
  constexpr Rgb kBlack{};
  const TermCell redTop = halfBlockCell(kRed, kBlack, kBlack);
  const TermCell red = halfBlockCell(kRed, kRed, kBlack);
  const struct Case {
    std::vector<TermCell> cells;
    std::string written;
  } cases[] = {
      {{redTop, red, redTop}, "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;0m\u2580\u2588\u2580"},
      {{red, redTop}, "\x1b[1;1H\x1b[38;2;255;0;0m\u2588\x1b[48;2;0;0;0m\u2580"},
      {{red, red, red, red, red, redTop}, "\x1b[1;1H\x1b[48;2;255;0;0m     \x1b[38;2;0;0;0m\u2584"},
      {{red, TermCell{U'x', kBlue, kRed}}, "\x1b[1;1H\x1b[48;2;255;0;0m \x1b[38;2;0;0;255mx"},
      {{halfBlockCell(kRed, kBlue, kBlack), halfBlockCell(kBlue, kRed, kBlack)},
       "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;255m\u2580\u2584"},
      {{halfBlockCell(kBlue, kRed, kBlack), redTop},
       "\x1b[1;1H\x1b[38;2;0;0;255;48;2;255;0;0m\u2580\x1b[38;2;0;0;0m\u2584"},
  };
  for (const Case& c : cases) {
    const CellGrid before = blankGrid(static_cast<int>(c.cells.size()) + 1, 1);
    CellGrid after = before;
    for (std::size_t i = 0; i < c.cells.size(); ++i) after.at(0, static_cast<int>(i)) = c.cells[i];
    EXPECT_EQ(diff(before, after), c.written) << c.written;
  }
}

TEST(CellDiff, GridOfAnotherSizeIsRedrawnWhole) {
  const CellGrid after = blankGrid(2, 2);
  EXPECT_EQ(diff(blankGrid(3, 2), after), "\x1b[1;1H\x1b[48;2;0;0;0m  \x1b[2;1H  ");
}

}  // namespace
}  // namespace spin
