// The display service: text mode 0, 640 x 350 mode 9 (two pages) and
// 640 x 480 mode 12, with cursor, colours, a logical window, single points
// on circles, turtle drawing, page copy and palette entries.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/numeric.h"

namespace spin {

class Display {
 public:
  virtual ~Display() = default;

  // Clears, restores the default palette, drops the window, puts the pen at
  // the screen centre and the cursor at row 1, column 1.
  virtual void setMode(int mode, int activePage, int visiblePage) = 0;
  // Graphics modes: foreground only.
  virtual void setColour(int foreground) = 0;
  // Text mode; a background of 8..15 shows as its value minus 8.
  virtual void setColour(int foreground, int background) = 0;
  virtual void moveCursor(int row, int column) = 0;
  // Writes at the cursor, wraps after column 80, ends with a line break.
  virtual void printLine(std::string_view text) = 0;
  virtual void clearScreen() = 0;
  virtual void defineWindow(Single x1, Single y1, Single x2, Single y2) = 0;
  // Start == end plots the one outline point at that angle.
  virtual void drawArc(Single centreX, Single centreY, Single startAngle, Single endAngle,
                       Single radius, Int16 colour) = 0;
  // Mode 12: red + 256 * green + 65536 * blue, each 0..63.
  virtual void setPaletteEntry(int attribute, std::int32_t colour) = 0;
  virtual void copyPage(int fromPage, int toPage) = 0;
  virtual void runTurtle(std::string_view commands) = 0;
};

}  // namespace spin
