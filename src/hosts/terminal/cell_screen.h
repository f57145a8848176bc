// The display drawn in the terminal as cells: composed into a grid of the
// terminal's size, and only the cells that differ from the grid shown
// before are written.
#pragma once

#include <string>

#include "hosts/screen/screen.h"
#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/terminal_mode.h"
#include "hosts/terminal/terminal_picture.h"

namespace spin {

class CellScreen final : public Screen {
 public:
  explicit CellScreen(TerminalMode& terminal) : terminal_(terminal) {}

  void show(const EmulatedDisplay& display) override;
  const ScreenCounts& counts() const override { return counts_; }
  // What the terminal shows is no longer known (it was resized): every
  // cell is written again.
  void markDirty() { redrawWhole_ = true; }

 private:
  TerminalMode& terminal_;
  bool redrawWhole_ = true;
  TerminalPicture picture_;
  CellGrid shown_;
  std::string output_;
  ScreenCounts counts_;
};

}  // namespace spin
