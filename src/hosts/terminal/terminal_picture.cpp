#include "hosts/terminal/terminal_picture.h"

#include "hosts/terminal/cell_picture.h"

namespace spin {

char32_t glyphOfCharacter(char character) {
  const auto code = static_cast<unsigned char>(character);
  if (code == 0) return U' ';
  if (code < 0x20 || code >= 0x7f) return U'?';
  return static_cast<char32_t>(code);
}

void TerminalPicture::compose(const EmulatedDisplay& display, CellGrid& grid) {
  const std::array<Rgb, 16> palette = display.shownPalette();
  grid.fill(TermCell{});
  const bool textFits =
      grid.columns() >= EmulatedDisplay::kColumns && grid.rows() >= display.textRows();
  if (display.isTextMode() && textFits) {
    composeText(display, palette, grid);
  } else {
    composePixels(display, palette, grid);
  }
}

void TerminalPicture::composeText(const EmulatedDisplay& display,
                                  const std::array<Rgb, 16>& palette, CellGrid& grid) {
  const int rows = display.textRows();
  const int top = (grid.rows() - rows) / 2;
  const int left = (grid.columns() - EmulatedDisplay::kColumns) / 2;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= EmulatedDisplay::kColumns; ++column) {
      const TextCell& cell = display.cell(row, column);
      grid.at(top + row - 1, left + column - 1) =
          TermCell{glyphOfCharacter(cell.character), palette[cell.foreground & 15],
                   palette[cell.background & 15]};
    }
  }
}

void TerminalPicture::composePixels(const EmulatedDisplay& display,
                                    const std::array<Rgb, 16>& palette, CellGrid& grid) {
  const PictureFit fit = fitPicture(grid.columns(), grid.rows());
  if (fit.width <= 0 || fit.height <= 0) return;
  display.renderIndices(indices_);
  downsampleBrightest(indices_, display.width(), display.height(), brightnessRanks(palette),
                      pixels_, fit.width, fit.height);
  // Pixel (x, y) of the whole terminal, each cell two pixels tall; black
  // around the picture.
  const auto colourAt = [&](int x, int y) {
    const int px = x - fit.x, py = y - fit.y;
    if (px < 0 || py < 0 || px >= fit.width || py >= fit.height) return Rgb{};
    return palette[pixels_[static_cast<std::size_t>(py) * fit.width + px]];
  };
  const int firstRow = fit.y / 2, lastRow = (fit.y + fit.height - 1) / 2;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = fit.x; column < fit.x + fit.width; ++column) {
      grid.at(row, column) =
          halfBlockCell(colourAt(column, 2 * row), colourAt(column, 2 * row + 1), Rgb{});
    }
  }
}

}  // namespace spin
