/*
 * Pure integer geometry for placing the picture. fitScreen takes its area from letterbox and
 * derives factors and the choice of stretch; rowMix then gives the row shares for a vertical
 * stretch, and windowScale sizes new windows separately.
 */
#include "hosts/screen/screen_fit.h"

#include <algorithm>

#include "machine/display/screen_size.h"

namespace spin {

FitRect letterbox(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  FitRect box;
  box.w = std::min(width, height * 4 / 3);
  box.h = std::min(height, box.w * 3 / 4);
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  return box;
}

ScreenFit fitScreen(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight) {
  ScreenFit fit;
  if (sourceWidth <= 0 || sourceHeight <= 0) return fit;
  fit.area = letterbox(outputWidth, outputHeight);
  fit.scaleX = std::max(1, fit.area.w / sourceWidth);
  fit.scaleY = std::max(1, fit.area.h / sourceHeight);
  fit.smooth = fit.scaleX * sourceWidth != fit.area.w || fit.scaleY * sourceHeight != fit.area.h;
  // A 640 x 400 source in a 640 x 480 area has both factors 1 and gets this row blend.
  fit.blendRows =
      fit.smooth && fit.scaleX * sourceWidth == fit.area.w && fit.area.h >= sourceHeight;
  return fit;
}

RowMix rowMix(int outRow, int outRows, int sourceRows) {
  // Output row y covers source rows [y * S / H, (y + 1) * S / H).
  const long long start = static_cast<long long>(outRow) * sourceRows;
  RowMix mix;
  mix.first = static_cast<int>(start / outRows);
  const long long boundary = static_cast<long long>(mix.first + 1) * outRows;
  // Equality counts as inside, so when outRows >= sourceRows the last output row never needs a row
  // past the source.
  if (start + sourceRows <= boundary) return mix;
  // Stretching 480 rows to 600, output row 1 has 120 of its 480 units in row 0: weight 64.
  mix.weight = static_cast<int>(((boundary - start) * 256 + sourceRows / 2) / sourceRows);
  return mix;
}

int windowScale(int desktopWidth, int desktopHeight) {
  const int across = desktopWidth * 9 / 10 / kScreenWidth;
  const int down = desktopHeight * 9 / 10 / kScreenHeight;
  return std::max(1, std::min(across, down));
}

}  // namespace spin
