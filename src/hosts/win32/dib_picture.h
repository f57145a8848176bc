// The emulated screen as an 8-bit DIB section whose colour table is the 16
// colours of the display: a palette change is a colour-table update, and
// only the part that changed since the last frame is copied and drawn.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "machine/display/emulated_display.h"

namespace spin {

class DibPicture {
 public:
  // The source rectangle [left, right) x [top, bottom) that holds every
  // pixel that changed; all: the whole picture must be drawn again (new
  // size or colours).
  struct Change {
    bool all = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return !all && top >= bottom; }
  };

  DibPicture();
  ~DibPicture();
  DibPicture(const DibPicture&) = delete;
  DibPicture& operator=(const DibPicture&) = delete;

  // Brings the picture up to date with the display.
  Change update(const EmulatedDisplay& display);
  // Draws the changed rectangle, or everything, into the area fit of a window;
  // the black margins too when drawing everything.
  void draw(HDC window, int windowWidth, int windowHeight, const Change& change) const;
  bool ready() const { return bits_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool resize(int width, int height);

  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ original_ = nullptr;
  std::uint8_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
  std::array<Rgb, 16> colours_{};
  ChangeTracker changes_;
  std::vector<std::uint8_t> indices_;
};

}  // namespace spin
