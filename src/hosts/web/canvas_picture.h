// The emulated screen as the page's canvas takes it, at the screen's own
// size: either palette indices with the 16 colours beside them (the page
// looks the colours up as it draws), or RGBA pixels. Only the band of rows
// that changed since the last frame is given, so the page copies just that;
// only the rows of the display's changed blocks are compared to find it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "machine/display/emulated_display.h"

namespace spin {

class CanvasPicture {
 public:
  enum class Form { kIndices, kRgba };

  // Rows [top, bottom) that the page must copy; empty when none.
  struct Band {
    int top = 0, bottom = 0;
    bool empty() const { return top >= bottom; }
  };

  CanvasPicture();

  // Reads the display. With indices, the band holds the rows whose indices
  // changed; with RGBA, also the rows showing an attribute whose colour
  // changed. A new size, a new form or forget() gives every row.
  Band update(const EmulatedDisplay& display, Form form);
  void forget() { lastHeight_ = 0; }

  int width() const { return kScreenWidth; }
  int height() const { return lastHeight_; }
  // width() * height() indices or RGBA pixels, as the last update's form.
  const std::uint8_t* pixels() const;
  // The 16 colours as RGBA bytes, and whether the last update changed one.
  const std::uint8_t* palette() const {
    return reinterpret_cast<const std::uint8_t*>(colours_.data());
  }
  bool paletteChanged() const { return recoloured_ != 0; }

 private:
  // One row of indices as pixels, eight at a time where they are all 0.
  void writeRow(const std::uint8_t* row, std::uint32_t* out) const;
  // Marks the rows of blocks that may hold a changed row: any changed block
  // for RGBA, else only blocks whose pixels were written.
  void markRowsToCompare(Form form);

  std::vector<std::uint8_t> indices_;      // what the display shows now
  std::vector<std::uint8_t> lastIndices_;  // what the page was given
  std::vector<std::uint32_t> rgba_;        // each pixel's four bytes in that order
  std::array<std::uint32_t, 16> colours_{};
  std::uint32_t recoloured_ = 0;  // attributes whose colour the last update changed
  ChangeTracker changes_;
  std::vector<std::uint8_t> blockRowMarked_;
  Form form_ = Form::kIndices;
  int lastHeight_ = 0;
};

}  // namespace spin
