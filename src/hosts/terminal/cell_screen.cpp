#include "hosts/terminal/cell_screen.h"

#include <utility>

namespace spin {

void CellScreen::show(const EmulatedDisplay& display) {
  const TerminalSize size = terminal_.size();
  if (next_.columns() != size.columns || next_.rows() != size.rows) {
    next_.resize(size.columns, size.rows);
  }
  // An empty grid as the one shown makes every cell count as changed.
  if (redrawWhole_) shown_.resize(0, 0);
  picture_.compose(display, next_, terminal_.colourDepth());
  output_.clear();
  const CellsWritten written = appendChangedCells(shown_, next_, output_, terminal_.colourDepth());
  if (!output_.empty()) writeAll(terminal_.outputFd(), output_.data(), output_.size());
  std::swap(shown_, next_);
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
