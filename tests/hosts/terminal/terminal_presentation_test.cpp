// The terminal shows, frame after frame, exactly what composing the whole
// picture afresh gives, though only the cells over changes are worked out
// and only the rows that changed are written.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/program_frames.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/terminal/brightest_downsample.h"
#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/cell_picture.h"
#include "hosts/terminal/screen_looks.h"
#include "hosts/terminal/terminal_colours.h"
#include "hosts/terminal/terminal_picture.h"

namespace spin::test {
namespace {

// The whole picture: text where it fits, else every pixel brought down and
// every cell made of its two pixels.
CellGrid composedAfresh(const EmulatedDisplay& display, int columns, int rows, ColourDepth depth) {
  CellGrid grid;
  grid.resize(columns, rows);
  const auto palette = display.shownPalette();
  std::array<Rgb, 16> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shownColour(palette[i], depth);
  if (display.isTextMode() && columns >= 80 && rows >= display.textRows()) {
    const int top = (rows - display.textRows()) / 2, left = (columns - 80) / 2;
    for (int row = 1; row <= display.textRows(); ++row) {
      for (int column = 1; column <= 80; ++column) {
        const TextCell& cell = display.cell(row, column);
        grid.at(top + row - 1, left + column - 1) = TermCell{
            glyphOfCharacter(cell.character), shown[cell.foreground], shown[cell.background]};
      }
    }
    return grid;
  }
  const FitRect fit = letterbox(columns, rows * 2);
  std::vector<std::uint8_t> indices, pixels;
  display.renderIndices(indices);
  downsampleBrightest(indices, display.width(), display.height(), brightnessRanks(palette), pixels,
                      fit.w, fit.h);
  const auto colourAt = [&](int x, int y) {
    const int px = x - fit.x, py = y - fit.y;
    if (px < 0 || py < 0 || px >= fit.w || py >= fit.h) return Rgb{};
    return shown[pixels[static_cast<std::size_t>(py * fit.w + px)]];
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      grid.at(row, column) =
          halfBlockCell(colourAt(column, 2 * row), colourAt(column, 2 * row + 1), Rgb{});
    }
  }
  return grid;
}

TEST(TerminalPresentation, EveryFrameOfEveryProgramIsExact) {
  // A new terminal size every 100 frames, the text screen fitting in some;
  // in 24-bit colours and in 256, where a colour changes in steps.
  static constexpr int kSizes[][2] = {{200, 60}, {120, 40}, {81, 26}, {60, 20}};
  for (const ColourDepth depth : {ColourDepth::kDirect, ColourDepth::k256}) {
    for (const ProgramRun& run : programRuns()) {
      TerminalPicture picture;
      CellGrid before, shown;
      ScreenLooks screen(0, 0);
      std::string written, expectedOutput;
      watchFrames(run, [&](const EmulatedDisplay& display, int frame) {
        if (HasFailure()) return;  // the first wrong frame tells enough
        const auto& size = kSizes[frame / 100 % 4];
        const CellGrid& grid = picture.compose(display, size[0], size[1], depth);
        const CellGrid expected = composedAfresh(display, size[0], size[1], depth);
        for (int row = 0; row < size[1]; ++row) {
          for (int column = 0; column < size[0]; ++column) {
            if (grid.at(row, column) == expected.at(row, column)) continue;
            FAIL() << run.name << ", frame " << frame << ": cell " << column << "," << row
                   << " differs in a terminal of " << size[0] << " x " << size[1];
          }
        }
        // Only the rows said to have changed are looked at.
        const bool resized = shown.columns() != grid.columns() || shown.rows() != grid.rows();
        written.clear();
        appendChangedCells(shown, grid, written, depth, resized ? nullptr : &picture.changedRows());
        expectedOutput.clear();
        appendChangedCells(before, expected, expectedOutput, depth);
        ASSERT_EQ(written, expectedOutput) << run.name << ", frame " << frame;
        // And what is written shows that picture.
        if (resized) screen = ScreenLooks(size[0], size[1]);
        screen.apply(written);
        for (int row = 0; row < size[1]; ++row) {
          for (int column = 0; column < size[0]; ++column) {
            if (screen.at(row, column) == lookOf(expected.at(row, column))) continue;
            FAIL() << run.name << ", frame " << frame << ": the terminal shows cell " << column
                   << "," << row << " otherwise in a terminal of " << size[0] << " x " << size[1];
          }
        }
        shown = grid;
        before = expected;
      });
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace spin::test
