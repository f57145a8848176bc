#include "hosts/terminal/terminal_picture.h"

#include <algorithm>

namespace spin {

char32_t glyphOfCharacter(char character) {
  const auto code = static_cast<unsigned char>(character);
  if (code == 0) return U' ';
  if (code < 0x20 || code >= 0x7f) return U'?';
  return static_cast<char32_t>(code);
}

void TerminalPicture::compose(const EmulatedDisplay& display, CellGrid& grid, ColourDepth depth) {
  const std::array<Rgb, 16> palette = display.shownPalette();
  std::array<Rgb, 16> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shownColour(palette[i], depth);
  const bool textFits =
      grid.columns() >= EmulatedDisplay::kColumns && grid.rows() >= display.textRows();
  const bool text = display.isTextMode() && textFits;
  const bool sized = composed_.columns() == grid.columns() && composed_.rows() == grid.rows() &&
                     sourceHeight_ == display.height();
  if (!sized) prepareSize(display, grid.columns(), grid.rows());
  if (text) {
    composeText(display, shown);
  } else {
    composePixels(display, palette, shown,
                  !sized || composedText_ || display.isTextMode() || depth != composedDepth_);
  }
  composedText_ = text;
  composedDepth_ = depth;
  std::copy(composed_.cells().begin(), composed_.cells().end(), grid.cells().begin());
}

void TerminalPicture::prepareSize(const EmulatedDisplay& display, int columns, int rows) {
  composed_.resize(columns, rows);
  sourceHeight_ = display.height();
  fit_ = letterbox(columns, std::max(0, rows) * 2);
  const int width = std::max(0, fit_.w), height = std::max(0, fit_.h);
  spans_.prepare(display.width(), sourceHeight_, width, height);
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
  pixelDirty_.assign(pixels_.size(), 0);
  several_.assign(pixels_.size(), 0);
  rowDirty_.assign(static_cast<std::size_t>(rows), 0);
  cellDirty_.assign(static_cast<std::size_t>(columns) * rows, 0);
  // The picture's pixels over each block of the display: those whose span
  // meets the block's columns or rows.
  const auto blockRanges = [](const std::vector<int>& from, const std::vector<int>& to, int blocks,
                              std::vector<int>& first, std::vector<int>& end) {
    first.assign(static_cast<std::size_t>(blocks), 0);
    end.assign(static_cast<std::size_t>(blocks), 0);
    for (int block = 0; block < blocks; ++block) {
      const int low = block * EmulatedDisplay::kBlockSize;
      const int high = low + EmulatedDisplay::kBlockSize;
      int begin = static_cast<int>(from.size()), stop = 0;
      for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] < high && to[i] > low) {
          begin = std::min(begin, static_cast<int>(i));
          stop = static_cast<int>(i) + 1;
        }
      }
      first[static_cast<std::size_t>(block)] = begin;
      end[static_cast<std::size_t>(block)] = stop;
    }
  };
  const int blockRows =
      (sourceHeight_ + EmulatedDisplay::kBlockSize - 1) / EmulatedDisplay::kBlockSize;
  blockRanges(spans_.left, spans_.right, EmulatedDisplay::kBlockColumns, blockColumnFirst_,
              blockColumnEnd_);
  blockRanges(spans_.top, spans_.bottom, blockRows, blockRowFirst_, blockRowEnd_);
}

void TerminalPicture::composeText(const EmulatedDisplay& display,
                                  const std::array<Rgb, 16>& shown) {
  composed_.fill(TermCell{});
  const int rows = display.textRows();
  const int top = (composed_.rows() - rows) / 2;
  const int left = (composed_.columns() - EmulatedDisplay::kColumns) / 2;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= EmulatedDisplay::kColumns; ++column) {
      const TextCell& cell = display.cell(row, column);
      composed_.at(top + row - 1, left + column - 1) =
          TermCell{glyphOfCharacter(cell.character), shown[cell.foreground & 15],
                   shown[cell.background & 15]};
    }
  }
}

void TerminalPicture::workOutPixel(const std::uint8_t* source, int sourceWidth,
                                   const std::array<std::uint8_t, 16>& ranks,
                                   const std::array<std::uint8_t, 16>& indexOfRank, int x, int y) {
  const auto at = static_cast<std::size_t>(y) * fit_.w + x;
  bool several = false;
  pixels_[at] = brightestOfBlock(source, sourceWidth, spans_, ranks, indexOfRank, x, y, &several);
  several_[at] = several ? 1 : 0;
}

// Pixel (x, y) of the whole terminal, each cell two pixels tall; black
// around the picture.
void TerminalPicture::composeCell(int row, int column, const std::array<Rgb, 16>& palette) {
  const auto colourAt = [&](int x, int y) {
    const int px = x - fit_.x, py = y - fit_.y;
    if (px < 0 || py < 0 || px >= fit_.w || py >= fit_.h) return Rgb{};
    return palette[pixels_[static_cast<std::size_t>(py) * fit_.w + px]];
  };
  composed_.at(row, column) =
      halfBlockCell(colourAt(column, 2 * row), colourAt(column, 2 * row + 1), Rgb{});
}

void TerminalPicture::composePixels(const EmulatedDisplay& display,
                                    const std::array<Rgb, 16>& palette,
                                    const std::array<Rgb, 16>& shown, bool all) {
  const bool collected = changes_.collect(display, packedColours(palette), all);
  if (fit_.w <= 0 || fit_.h <= 0) {
    composed_.fill(TermCell{});
    return;
  }
  const std::uint8_t* source = display.shownPixels();
  if (display.isTextMode()) {
    display.renderIndices(indices_);
    source = indices_.data();
  }
  const auto ranks = brightnessRanks(palette);
  const auto indexOfRank = indicesByRank(ranks);
  const std::array<std::uint8_t, 16> ranksBefore = composedRanks_;
  composedRanks_ = ranks;
  const int firstRow = fit_.y / 2, lastRow = (fit_.y + fit_.h - 1) / 2;
  if (changes_.whole()) {
    composed_.fill(TermCell{});
    for (int y = 0; y < fit_.h; ++y) {
      for (int x = 0; x < fit_.w; ++x) {
        workOutPixel(source, display.width(), ranks, indexOfRank, x, y);
      }
    }
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = fit_.x; column < fit_.x + fit_.w; ++column) {
        composeCell(row, column, shown);
      }
    }
    return;
  }
  // Only over the blocks whose pixels or colours changed: a pixel whose
  // block holds no changed colour keeps its winner, as the order among
  // unchanged colours stays; while the order of all stays, new colours
  // change only the cells.
  if (!collected) return;
  const std::vector<std::uint8_t>& blocks = changes_.blocks();
  const bool sameOrder = ranks == ranksBefore;
  const int blockRows = display.blockRows();
  for (int by = 0; by < blockRows; ++by) {
    const auto row = static_cast<std::size_t>(by);
    for (int bx = 0; bx < EmulatedDisplay::kBlockColumns; ++bx) {
      const std::uint8_t change =
          blocks[row * EmulatedDisplay::kBlockColumns + static_cast<std::size_t>(bx)];
      if (change == 0) continue;
      const bool written = change == EmulatedDisplay::kPixelsWritten;
      const auto column = static_cast<std::size_t>(bx);
      for (int y = blockRowFirst_[row]; y < blockRowEnd_[row]; ++y) {
        const int cellRow = (fit_.y + y) / 2;
        rowDirty_[static_cast<std::size_t>(cellRow)] = 1;
        for (int x = blockColumnFirst_[column]; x < blockColumnEnd_[column]; ++x) {
          // New colours in another order change only pixels of several.
          const auto at = static_cast<std::size_t>(y) * fit_.w + x;
          if (written || (!sameOrder && several_[at] != 0)) pixelDirty_[at] = 1;
          cellDirty_[static_cast<std::size_t>(cellRow) * composed_.columns() + fit_.x + x] = 1;
        }
      }
    }
  }
  // Pixels over two blocks are worked out once.
  for (int y = 0; y < fit_.h; ++y) {
    if (rowDirty_[static_cast<std::size_t>((fit_.y + y) / 2)] == 0) continue;
    std::uint8_t* dirty = pixelDirty_.data() + static_cast<std::size_t>(y) * fit_.w;
    for (int x = 0; x < fit_.w; ++x) {
      if (dirty[x] == 0) continue;
      dirty[x] = 0;
      workOutPixel(source, display.width(), ranks, indexOfRank, x, y);
    }
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    if (rowDirty_[static_cast<std::size_t>(row)] == 0) continue;
    rowDirty_[static_cast<std::size_t>(row)] = 0;
    std::uint8_t* dirty = cellDirty_.data() + static_cast<std::size_t>(row) * composed_.columns();
    for (int column = fit_.x; column < fit_.x + fit_.w; ++column) {
      if (dirty[column] == 0) continue;
      dirty[column] = 0;
      composeCell(row, column, shown);
    }
  }
}

}  // namespace spin
