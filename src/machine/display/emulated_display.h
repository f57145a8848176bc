// The display kept in memory as palette indices: the one implementation of
// the display service, shared by every host. Hosts read what is shown
// through the accessors at the end of this class.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/display/screen_size.h"
#include "services/display.h"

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
  bool isTextMode() const { return mode_ == 0; }
  // Size of the shown picture: 640 x 480, 640 x 350, or 640 x 400 for the
  // text mode drawn with its 8 x 16 font.
  int width() const { return kScreenWidth; }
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
  // The cell at row 1.., column 1..80 (also kept for what graphics modes
  // print). Colours as shown: backgrounds 8..15 and blinking foregrounds
  // 16..31 are stored folded into 0..7 and 0..15.
  const TextCell& cell(int row, int column) const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // Grows at every change of what is shown, so hosts redraw only then.
  std::uint64_t changeCount() const { return changes_; }

  // --- What changed, for hosts that redraw only that ---
  // The shown picture in blocks of kBlockSize x kBlockSize pixels, row-major
  // (the last row of blocks of the 640 x 350 mode is cut short).
  static constexpr int kBlockShift = 3;
  static constexpr int kBlockSize = 1 << kBlockShift;
  static constexpr int kBlockColumns = kScreenWidth / kBlockSize;
  int blockRows() const { return (height() + kBlockSize - 1) / kBlockSize; }
  // The blocks of the tallest mode: what a list of blocks holds at the most.
  static constexpr int kMaxBlocks = kBlockColumns * kScreenHeight / kBlockSize;
  // Whether everything must be drawn again for a picture drawn at change
  // count since: a mode change, a clear or a scroll came after it, or the
  // text mode changed (its cells are drawn whole).
  bool wholeChangedSince(std::uint64_t since) const;
  // Sets blocks (kBlockColumns x blockRows(), resized) where a picture
  // drawn at change count since differs: kPixelsWritten where pixels were
  // written after it, else kColoursChanged where the block holds an index
  // whose colour changed (bit i of changedIndices for index i), else 0.
  // Meant for graphics modes after wholeChangedSince said no.
  static constexpr std::uint8_t kPixelsWritten = 1, kColoursChanged = 2;
  void markChangedBlocks(std::uint64_t since, std::uint16_t changedIndices,
                         std::vector<std::uint8_t>& blocks) const;
  // Graphics modes: the shown page's pixels, width() * height(), row-major.
  const std::uint8_t* shownPixels() const { return pages_[visiblePage_].data(); }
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
  // Text mode: the screen itself; graphics modes: what was printed, so
  // hosts and tests can read the text back.
  std::vector<TextCell> cells_;
  // 6-bit levels packed as red + 256 * green + 65536 * blue.
  std::array<std::int32_t, 16> palette_{};
  int activePage_ = 0, visiblePage_ = 0;
  int foreground_ = 7, background_ = 0;
  int turtleColour_ = -1;  // -1: the current foreground
  // Window: pixel = (v - min) * factor / span, rounded. The identity is the
  // window over the pixel range itself.
  double xMin_ = 0, xSpan_ = kScreenWidth - 1, yMin_ = 0, ySpan_ = kScreenHeight - 1;
  double xScale_ = 1, yScale_ = 1;  // (width - 1) / xSpan_ and (height - 1) / ySpan_
  Single windowCorners_[4] = {0, 0, 0, 0};
  bool windowSet_ = false;
  // draw-arc is called with the same few centres (one, or a grid of up to
  // 13 x 13) and the same angle and radius many times in a row: mapped
  // coordinates are kept per axis in small tables by their bits, and the
  // last offset is kept.
  struct AxisSlot {
    std::uint32_t bits = 0, generation = 0;
    double pixel = 0;
  };
  using AxisTable = std::array<AxisSlot, 128>;
  AxisTable xSlots_{}, ySlots_{};
  std::uint32_t windowGeneration_ = 1;  // slots of older windows are stale
  struct ArcOffset {
    Single angle = 0, radius = 0;
    double x = 0, y = 0;
    bool valid = false;
  } arcOffset_;
  void windowChanged();
  double cachedX(Single x);
  double cachedY(Single y);

  // What changed, by change count: every write to a page stamps its block
  // with the count it will have once the write is counted (a write to the
  // hidden page is not counted, so its stamps only tell the pages apart).
  std::vector<std::uint64_t> blockWritten_[2];
  std::uint64_t wholeChanged_ = 0;          // of the shown page
  std::uint64_t pageWholeWritten_[2] = {};  // cleared or scrolled
  // The count at which the pages were last equal: blocks written on either
  // after it may differ, and only those change when one is copied over the
  // other.
  std::uint64_t pagesEqualAt_ = 0;
  // The indices each block of the shown page holds, exact for the writes up
  // to its indicesAt_: a cache of the pixels, brought up to date when asked
  // about a block not written since (a block written anew is redrawn
  // whatever it holds).
  mutable std::vector<std::uint16_t> blockIndices_;
  mutable std::vector<std::uint64_t> indicesAt_;
  bool indicesKnown(std::size_t block) const;
  std::uint16_t indicesOfBlock(std::size_t block) const;
  // Whether the block shows any index but the background's.
  bool blockLit(std::size_t block) const;
  static std::size_t blockOf(std::size_t x, std::size_t y) {
    return (y >> kBlockShift) * kBlockColumns + (x >> kBlockShift);
  }
  // A pixel of page written: counted once the operation ends with shown().
  void stampPixel(int page, std::size_t x, std::size_t y) {
    blockWritten_[page][blockOf(x, y)] = changes_ + 1;
  }
  // Copies the blocks where the pages may differ (all of the page after a
  // clear or a scroll), stamped as changed on the shown page.
  void copyChangedBlocks(int fromPage, int toPage);
  // The whole of page changed: a clear or a scroll.
  void stampWholePage(int page);

  int pageHeight_ = 0;  // pixel rows of a page, 0 in the text mode
  int pageHeight() const { return pageHeight_; }
  double mapX(Single x) const;
  double mapY(Single y) const;
  int cellHeight() const;
  int centreY() const { return pageHeight() / 2; }
  void checkPage(int page) const;
  void resetWindow();
  // The text mode has no pixels: graphics calls there draw nothing.
  void shown(int page) {
    if (mode_ != 0 && page == visiblePage_) ++changes_;
  }
  std::uint8_t* activePixels() { return pages_[activePage_].data(); }
  // Off-screen pixels are skipped; the caller counts the change.
  void plot(int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < pageHeight()) {
      pages_[activePage_][static_cast<std::size_t>(y) * kScreenWidth + x] = colour;
      stampPixel(activePage_, static_cast<std::size_t>(x), static_cast<std::size_t>(y));
    }
  }
  void drawLine(int x0, int y0, int x1, int y1, std::uint8_t colour);
  void drawArcOutline(double cx, double cy, double r, double ry, Single start, Single end,
                      std::uint8_t colour);
  void putCharacter(char c);
  void paintCell(int row, int column, char c);
  void lineBreak();
  void scrollUp();
  void blankCells(int fromRow, int toRow);
  std::uint8_t shownIndex(int x, int y) const;
};

}  // namespace spin
