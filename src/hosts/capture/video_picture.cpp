/*
 * Maps an emulated screen of palette indices onto a frame of fixed size through two lookup tables.
 * The column table is built once, the row table again whenever a picture's height differs from the
 * last.
 */
#include "hosts/capture/video_picture.h"

#include <cstring>

#include "machine/display/screen_size.h"

namespace spin {

PictureLayout::PictureLayout(int width, int height)
    : width_(width),
      height_(height),
      sourceColumn_(static_cast<std::size_t>(width)),
      sourceRow_(static_cast<std::size_t>(height)) {
  // At width 1280, column 3 reads 3 * 640 / 1280 = 1, so source columns are doubled.
  for (int x = 0; x < width; ++x) sourceColumn_[x] = x * kScreenWidth / width;
}

// With 200 rows on a height of 400, y = 1 gives 3 * 200 / 800 = 0 and y = 2 gives 5 * 200 / 800 =
// 1.
void PictureLayout::mapRows(int rows) {
  // The centre of each frame row, in source rows.
  for (int y = 0; y < height_; ++y) sourceRow_[y] = (2 * y + 1) * rows / (2 * height_);
  mappedRows_ = rows;
}

void PictureLayout::lay(const ScreenPicture& picture, std::uint8_t* frame, std::ptrdiff_t stride) {
  if (picture.height != mappedRows_) mapRows(picture.height);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* to = frame + y * stride;
    // The row above already holds these pixels, scaled.
    if (y > 0 && sourceRow_[y] == sourceRow_[y - 1]) {
      std::memcpy(to, to - stride, static_cast<std::size_t>(width_));
      continue;
    }
    const std::uint8_t* from =
        picture.indices.data() + static_cast<std::size_t>(sourceRow_[y]) * kScreenWidth;
    if (width_ == kScreenWidth) {
      std::memcpy(to, from, kScreenWidth);
    } else {
      for (int x = 0; x < width_; ++x) to[x] = from[sourceColumn_[x]];
    }
  }
}

}  // namespace spin
