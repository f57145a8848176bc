#include "hosts/terminal/cell_screen.h"

#include <vector>

namespace spin {

void CellScreen::show(const EmulatedDisplay& display) {
  const TerminalSize size = terminal_.size();
  const CellGrid& next =
      picture_.compose(display, size.columns, size.rows, terminal_.colourDepth());
  // An empty grid as the one shown makes every cell count as changed.
  if (redrawWhole_) shown_.resize(0, 0);
  const bool whole = shown_.columns() != next.columns() || shown_.rows() != next.rows();
  output_.clear();
  const CellsWritten written = appendChangedCells(shown_, next, output_, terminal_.colourDepth(),
                                                  whole ? nullptr : &picture_.changedRows());
  if (!output_.empty()) writeAll(terminal_.outputFd(), output_.data(), output_.size());
  if (whole) {
    shown_ = next;
  } else {
    const std::vector<std::uint8_t>& changed = picture_.changedRows();
    for (int row = 0; row < next.rows(); ++row) {
      if (changed[static_cast<std::size_t>(row)] != 0) shown_.copyRow(next, row);
    }
  }
  if (redrawWhole_) {
    counts_.countWhole();
  } else {
    // A run of changed cells on one row counts as a rectangle of cells.
    counts_.countPartial();
    counts_.rectangles += static_cast<std::uint64_t>(written.runs);
    counts_.pixels += static_cast<std::uint64_t>(written.cells);
  }
  redrawWhole_ = false;
}

}  // namespace spin
