// The display kept in memory as palette indices: the one implementation of
// the display service, shared by every host. Hosts read what is shown
// through the accessors at the end of this class.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

namespace spin {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct TextCell {
  char character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
};

class EmulatedDisplay final : public Display {
 public:
  static constexpr int kColumns = 80;

  // Starts in the text mode, as the machine does at program start.
  EmulatedDisplay();

  void setMode(int mode, int activePage, int visiblePage) override;
  void setColour(int foreground) override;
  void setColour(int foreground, int background) override;
  void moveCursor(int row, int column) override;
  void printLine(std::string_view text) override;
  void clearScreen() override;
  void defineWindow(Single x1, Single y1, Single x2, Single y2) override;
  void drawArc(Single centreX, Single centreY, Single startAngle, Single endAngle, Single radius,
               Int16 colour) override;
  void setPaletteEntry(int attribute, std::int32_t colour) override;
  void copyPage(int fromPage, int toPage) override;
  void runTurtle(std::string_view commands) override;

  // --- What hosts read ---
  int mode() const { return mode_; }
  bool isTextMode() const { return mode_ == 0; }
  // Size of the shown picture: 640 x 480, 640 x 350, or 640 x 400 for the
  // text mode drawn with its 8 x 16 font.
  int width() const { return 640; }
  int height() const;
  int textRows() const;  // 25 or 30
  // The shown picture as palette indices, width() * height(), row-major;
  // the text mode is drawn with its font (backgrounds already folded).
  void renderIndices(std::vector<std::uint8_t>& out) const;
  // The colours of the 16 attributes as shown, 8 bits a component
  // (6-bit levels turned into v * 255 / 63 rounded).
  std::array<Rgb, 16> shownPalette() const;
  // The shown picture as 0x00RRGGBB pixels, width() * height().
  void renderRgb(std::vector<std::uint32_t>& out) const;
  // Text mode: the cell at row 1.., column 1..80.
  const TextCell& cell(int row, int column) const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // Grows at every change of what is shown, so hosts redraw only then.
  std::uint64_t changeCount() const { return changes_; }
  // Pixel of the active page (tests); -1 off the screen.
  int pixel(int x, int y) const;
  // Pen position in pixels (tests).
  int penX() const { return penX_; }
  int penY() const { return penY_; }

 private:
  int mode_ = 0;
  int cursorRow_ = 1, cursorColumn_ = 1;
  int penX_ = 0, penY_ = 0;
  std::uint64_t changes_ = 0;
  // Private state is the implementation's own and may change freely.
  std::vector<std::uint8_t> pages_[2];
  std::vector<TextCell> cells_;
  std::array<std::int32_t, 16> palette_{};
  int activePage_ = 0, visiblePage_ = 0;
  int foreground_ = 7, background_ = 0;
  int turtleColour_ = 15;
  bool windowSet_ = false;
  double xMin_ = 0, xMax_ = 639, yMin_ = 0, yMax_ = 479;
};

}  // namespace spin
