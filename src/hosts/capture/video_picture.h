// One picture of a recording: the emulated screen as palette indices with
// its 16 colours, and how it is laid onto a video frame of a fixed size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/display/emulated_display.h"

namespace spin {

struct ScreenPicture {
  int height = 0;                     // rows of 640 indices
  std::vector<std::uint8_t> indices;  // 640 * height
  std::array<Rgb, 16> palette{};
  std::uint64_t changeCount = 0;  // the display's, when it was taken
};

// Where each pixel of a frame of width x height comes from on a screen of
// 640 x rows: whole columns (each pixel repeated scale times) and the rows
// of the mode stretched or squeezed to the frame, nearest row first.
class PictureLayout {
 public:
  PictureLayout(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The frame's indices, width per row, rows stride bytes apart.
  void lay(const ScreenPicture& picture, std::uint8_t* frame, std::ptrdiff_t stride);

 private:
  void mapRows(int rows);

  int width_, height_;
  std::vector<int> sourceColumn_;
  std::vector<int> sourceRow_;
  int mappedRows_ = 0;
};

}  // namespace spin
