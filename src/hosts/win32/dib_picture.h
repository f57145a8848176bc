// The emulated screen as one window shows it: a 32-bit DIB section of the
// window's 4:3 area (or, in the whole mode, the largest whole multiple of
// the picture), scaled in the mode chosen. Each frame only the output
// pixels over changed source pixels and over colours that changed are
// worked out again, and only the parts they cover are drawn, unscaled.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "hosts/screen/scale_mode.h"
#include "machine/display/emulated_display.h"

namespace spin {

class DibPicture {
 public:
  explicit DibPicture(ScaleMode mode);
  ~DibPicture();
  DibPicture(const DibPicture&) = delete;
  DibPicture& operator=(const DibPicture&) = delete;

  // What update found: nothing, the whole window (new size, new source
  // size, first picture), or the parts of the area in parts().
  enum class Change { kNothing, kWhole, kParts };

  // Brings the picture up to date with the display, for a window of that
  // client size.
  Change update(const EmulatedDisplay& display, int windowWidth, int windowHeight);
  // The parts of the last update, in the area's own pixels.
  std::span<const FitRect> parts() const { return parts_; }
  // Draws the parts of the last update.
  void drawParts(HDC window) const;
  // Draws the whole picture and the black margins around it.
  void drawAll(HDC window, int windowWidth, int windowHeight) const;

 private:
  bool makeBitmap(int width, int height);
  void dropBitmap();

  ScaleMode mode_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ original_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int windowWidth_ = 0, windowHeight_ = 0, sourceHeight_ = 0;
  FitRect area_;
  PaletteScaler scaler_;
  ChangeTracker changes_;
  std::vector<std::uint8_t> indices_;
  std::span<const FitRect> parts_;
};

}  // namespace spin
