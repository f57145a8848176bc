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
  picture_.compose(display, next_);
  output_.clear();
  appendChangedCells(shown_, next_, output_);
  if (!output_.empty()) writeAll(terminal_.outputFd(), output_.data(), output_.size());
  std::swap(shown_, next_);
  if (redrawWhole_) {
    counts_.countWhole();
  } else {
    counts_.countPartial();
  }
  redrawWhole_ = false;
}

}  // namespace spin
