/*
 * Turns the emulated display into a grid of terminal cells, redoing as little as it can from one
 * frame to the next. compose() chooses real text or pixels, rebuilds the size-dependent tables
 * when the size changed, and notes which rows may differ. Pixels go through two stages: written
 * blocks become masks of held colour indices, then each cell takes the winning index of its two
 * pixels. Grid, masks, use bits and dirty flags persist between calls, so tables, masks and cells
 * must be brought up to date in that order.
 */
#include "hosts/terminal/terminal_picture.h"

#include <algorithm>

namespace spin {

// NUL becomes a blank, and control or non-ASCII bytes become a question mark: 0x41 stays A, while
// 0x1b gives ? and so cannot start an escape sequence in the terminal.
char32_t glyphOfCharacter(char character) {
  const auto code = static_cast<unsigned char>(character);
  if (code == 0) return U' ';
  if (code < 0x20 || code >= 0x7f) return U'?';
  return static_cast<char32_t>(code);
}

const CellGrid& TerminalPicture::compose(const EmulatedDisplay& display, int columns, int rows,
                                         ColourDepth depth) {
  const std::array<Rgb, 16> palette = display.shownPalette();
  std::array<Rgb, 16> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shownColour(palette[i], depth);
  const bool textFits = columns >= EmulatedDisplay::kColumns && rows >= display.textRows();
  const bool text = display.isTextMode() && textFits;
  const bool sized = composed_.columns() == columns && composed_.rows() == rows &&
                     sourceHeight_ == display.height();
  // Has to come before the rows are cleared and either path runs, since both index the vectors
  // sized here.
  if (!sized) prepareSize(display, columns, rows);
  std::fill(changedRows_.begin(), changedRows_.end(), 0);
  if (text) {
    composeText(display, shown);
  } else {
    // Everything is redone when the kept pixels no longer match: after a new size, after text,
    // which leaves held_ untouched, at another depth, or for a text mode too large for the
    // terminal, whose pixels are rendered anew each time.
    composePixels(display, palette, shown,
                  !sized || composedText_ || display.isTextMode() || depth != composedDepth_);
  }
  composedText_ = text;
  composedDepth_ = depth;
  return composed_;
}

void TerminalPicture::compose(const EmulatedDisplay& display, CellGrid& grid, ColourDepth depth) {
  // Composed at the grid's own size, so the copy fills it exactly.
  const CellGrid& composed = compose(display, grid.columns(), grid.rows(), depth);
  std::copy(composed.cells().begin(), composed.cells().end(), grid.cells().begin());
}

void TerminalPicture::prepareSize(const EmulatedDisplay& display, int columns, int rows) {
  composed_.resize(columns, rows);
  sourceHeight_ = display.height();
  // Two pixels to a cell down: a terminal of 80 x 24 cells is fitted as 80 x 48 pixels.
  fit_ = letterbox(columns, std::max(0, rows) * 2);
  const int width = std::max(0, fit_.w), height = std::max(0, fit_.h);
  spans_.prepare(display.width(), sourceHeight_, width, height);
  // Bit i of a mask stands for index i, so 1 means index 0 alone and no mask starts out empty.
  held_.assign(static_cast<std::size_t>(width) * height, 1);
  changedRows_.assign(static_cast<std::size_t>(std::max(0, rows)), 0);
  rowDirty_.assign(changedRows_.size(), 0);
  rowUses_.assign(changedRows_.size(), 0);
  cellDirty_.assign(static_cast<std::size_t>(std::max(0, columns)) * changedRows_.size(), 0);
  cellUses_.assign(cellDirty_.size(), 0);
  // The picture's pixels over each block of the display: those whose span
  // meets the block's columns or rows.
  const auto blockRanges = [](const std::vector<int>& from, const std::vector<int>& to, int blocks,
                              std::vector<int>& first, std::vector<int>& end) {
    first.assign(static_cast<std::size_t>(blocks), 0);
    end.assign(static_cast<std::size_t>(blocks), 0);
    for (int block = 0; block < blocks; ++block) {
      const int low = block * EmulatedDisplay::kBlockSize;
      const int high = low + EmulatedDisplay::kBlockSize;
      // A block that no pixel reads from keeps this empty range, and loops over it do nothing.
      int begin = static_cast<int>(from.size()), stop = 0;
      for (std::size_t i = 0; i < from.size(); ++i) {
        // Both ends are exclusive: a pixel spanning 0 to kBlockSize belongs to block 0 and not to
        // block 1.
        if (from[i] < high && to[i] > low) {
          begin = std::min(begin, static_cast<int>(i));
          stop = static_cast<int>(i) + 1;
        }
      }
      first[static_cast<std::size_t>(block)] = begin;
      end[static_cast<std::size_t>(block)] = stop;
    }
  };
  // Rounded up, so a last block row that is only partly filled counts too.
  const int blockRows =
      (sourceHeight_ + EmulatedDisplay::kBlockSize - 1) / EmulatedDisplay::kBlockSize;
  blockRanges(spans_.left, spans_.right, EmulatedDisplay::kBlockColumns, blockColumnFirst_,
              blockColumnEnd_);
  blockRanges(spans_.top, spans_.bottom, blockRows, blockRowFirst_, blockRowEnd_);
}

void TerminalPicture::composeText(const EmulatedDisplay& display,
                                  const std::array<Rgb, 16>& shown) {
  composed_.fill(TermCell{});
  std::fill(changedRows_.begin(), changedRows_.end(), 1);
  const int rows = display.textRows();
  // Centred, with an odd row left over at the bottom: 25 text rows in 30 give top = 2, so text row
  // 1, counted from 1, lands in grid row 2.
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

// With fit_.y = 3, pixel row 2 gives null and row 3 the first held row, so cell row 1 has a black
// upper half and a picture lower half.
const std::uint16_t* TerminalPicture::pixelRow(int y) const {
  const int py = y - fit_.y;
  if (py < 0 || py >= fit_.h) return nullptr;
  return held_.data() + static_cast<std::size_t>(py) * fit_.w;
}

// Pixels (column, 2 row) and (column, 2 row + 1) of the whole terminal,
// from rows of held indices; null: above or below the picture, black.
bool TerminalPicture::composeCell(std::size_t at, int column, const std::uint16_t* upper,
                                  const std::uint16_t* lower, const std::array<Rgb, 16>& shown) {
  // A pixel holding indices 0 and 2 (mask 5) that shows 2 adds bit 2 for the colour shown and bits
  // 16 and 18 for the contest; one holding index 2 alone adds just bit 2.
  std::uint32_t uses = 0;
  const auto colourOf = [&](const std::uint16_t* pixels) {
    if (pixels == nullptr) return Rgb{};
    const std::uint16_t held = pixels[column - fit_.x];
    const std::uint8_t index = brightest_.of(held);
    // Another order changes the winner only between indices held with it.
    uses |= 1u << index | (holdsSeveral(held) ? static_cast<std::uint32_t>(held) << 16 : 0);
    return shown[index];
  };
  const TermCell cell = halfBlockCell(colourOf(upper), colourOf(lower), Rgb{});
  // Stored even when the cell looks the same: two indices can share a colour now and part later,
  // and stale bits would then miss the change.
  cellUses_[at] = uses;
  TermCell& composed = composed_.cells()[at];
  if (composed == cell) return false;
  composed = cell;
  return true;
}

void TerminalPicture::composeAllPixels(const std::uint8_t* source, int sourceWidth,
                                       const std::array<Rgb, 16>& shown) {
  // Blanks the borders too, which the loop below does not visit.
  composed_.fill(TermCell{});
  std::fill(changedRows_.begin(), changedRows_.end(), 1);
  heldIndices(source, sourceWidth, spans_, PictureRange{0, fit_.w, 0, fit_.h}, held_.data(),
              static_cast<std::size_t>(fit_.w));
  // A picture at y = 3 of height 10 covers pixel rows 3 to 12, hence cell rows 1 to 6; the outer
  // halves of both end rows lie outside it.
  const int firstRow = fit_.y / 2, lastRow = (fit_.y + fit_.h - 1) / 2;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::uint16_t *upper = pixelRow(2 * row), *lower = pixelRow(2 * row + 1);
    const std::size_t start = static_cast<std::size_t>(row) * composed_.columns();
    std::uint32_t uses = 0;
    for (int column = fit_.x; column < fit_.x + fit_.w; ++column) {
      composeCell(start + column, column, upper, lower, shown);
      uses |= cellUses_[start + column];
    }
    rowUses_[static_cast<std::size_t>(row)] = uses;
  }
}

// The held indices of the pixels over written blocks, and their cells
// marked to be composed again (pixels over two blocks are worked out twice).
void TerminalPicture::markWrittenBlocks(const std::uint8_t* source, int sourceWidth) {
  const std::vector<std::uint8_t>& blocks = changes_.blocks();
  const int blockRows = changes_.blockRows();
  for (int by = 0; by < blockRows; ++by) {
    const auto row = static_cast<std::size_t>(by);
    const std::uint8_t* marks = blocks.data() + row * EmulatedDisplay::kBlockColumns;
    for (int bx = 0; bx < EmulatedDisplay::kBlockColumns; ++bx) {
      if (marks[bx] != EmulatedDisplay::kPixelsWritten) continue;
      const auto column = static_cast<std::size_t>(bx);
      const PictureRange range{blockColumnFirst_[column], blockColumnEnd_[column],
                               blockRowFirst_[row], blockRowEnd_[row]};
      heldIndices(source, sourceWidth, spans_, range, held_.data(),
                  static_cast<std::size_t>(fit_.w));
      for (int y = range.fromY; y < range.toY; ++y) {
        const int cellRow = (fit_.y + y) / 2;
        rowDirty_[static_cast<std::size_t>(cellRow)] = 1;
        // Starts at the picture's first column, because the x of a range counts from there and not
        // from the terminal's edge.
        std::uint8_t* dirty =
            cellDirty_.data() + static_cast<std::size_t>(cellRow) * composed_.columns() + fit_.x;
        for (int x = range.fromX; x < range.toX; ++x) dirty[x] = 1;
      }
    }
  }
}

void TerminalPicture::composePixels(const EmulatedDisplay& display,
                                    const std::array<Rgb, 16>& palette,
                                    const std::array<Rgb, 16>& shown, bool all) {
  // Which colours each block holds is not asked of the display: the held
  // indices of the picture's own pixels tell which cells a colour is in.
  static constexpr std::array<std::uint32_t, 16> kSameColours{};
  const bool collected = changes_.collect(display, kSameColours, all);
  if (fit_.w <= 0 || fit_.h <= 0) {
    composed_.fill(TermCell{});
    std::fill(changedRows_.begin(), changedRows_.end(), 1);
    return;
  }
  const std::uint8_t* source = display.shownPixels();
  if (display.isTextMode()) {
    display.renderIndices(indices_);
    source = indices_.data();
  }
  // Winners are ranked by the display's own palette, not the reduced colours, so the colour depth
  // does not affect which index wins.
  const auto ranks = brightnessRanks(palette);
  std::uint32_t reranked = 0, recoloured = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (ranks[i] != composedRanks_[i]) reranked |= 1u << i;
    if (!(shown[i] == composedShown_[i])) recoloured |= 1u << i;
  }
  // The lookup depends on the ranks alone, so a mere change of shown colours leaves it as it is.
  // It must be ready before any cell is composed.
  if (reranked != 0 || changes_.whole()) brightest_.prepare(ranks);
  composedRanks_ = ranks;
  composedShown_ = shown;
  if (changes_.whole()) {
    composeAllPixels(source, display.width(), shown);
    return;
  }
  if (collected) markWrittenBlocks(source, display.width());
  // Cells over written blocks, those showing a colour that changed, and
  // those whose winner the new ranks may change.
  const std::uint32_t wanted = recoloured | reranked << 16;
  const int firstRow = fit_.y / 2, lastRow = (fit_.y + fit_.h - 1) / 2;
  for (int row = firstRow; row <= lastRow; ++row) {
    const auto r = static_cast<std::size_t>(row);
    // The row's bits include those of all its cells, so a row without a wanted bit has no cell
    // with one.
    if (rowDirty_[r] == 0 && (rowUses_[r] & wanted) == 0) continue;
    rowDirty_[r] = 0;
    const std::size_t start = r * composed_.columns();
    const std::uint16_t *upper = pixelRow(2 * row), *lower = pixelRow(2 * row + 1);
    std::uint32_t uses = 0;
    bool changed = false;
    for (int column = fit_.x; column < fit_.x + fit_.w; ++column) {
      const std::size_t at = start + column;
      if (cellDirty_[at] != 0 || (cellUses_[at] & wanted) != 0) {
        cellDirty_[at] = 0;
        // composeCell stands first so that it still runs once changed is true.
        changed = composeCell(at, column, upper, lower, shown) || changed;
      }
      // Cells left alone count as well; otherwise the row would lose their bits and later be
      // skipped wrongly.
      uses |= cellUses_[at];
    }
    rowUses_[r] = uses;
    if (changed) changedRows_[r] = 1;
  }
}

}  // namespace spin
