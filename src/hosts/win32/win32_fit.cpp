/*
 * Works out where the picture lies in a window and by which whole factors it can be scaled; sizes
 * of zero or less give an empty area.
 */
#include "hosts/win32/win32_fit.h"

#include <algorithm>

#include "hosts/live/letterbox.h"

namespace spin {

PictureFit fitPicture(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight) {
  PictureFit fit;
  if (windowWidth <= 0 || windowHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return fit;
  const Letterbox box = letterbox(windowWidth, windowHeight);
  fit.x = box.x;
  fit.y = box.y;
  fit.w = box.width;
  fit.h = box.height;
  fit.sharp = fit.w % sourceWidth == 0 && fit.h % sourceHeight == 0 && fit.w >= sourceWidth &&
              fit.h >= sourceHeight;
  if (fit.sharp) {
    fit.scaleX = fit.w / sourceWidth;
    fit.scaleY = fit.h / sourceHeight;
  }
  return fit;
}

// A work area of 2560 x 1400 gives 2304 / 640 = 3 across and 1260 / 480 = 2 down, so the factor is
// 2.
int windowScaleFor(int workWidth, int workHeight) {
  const int across = workWidth * 9 / 10 / 640;
  const int down = workHeight * 9 / 10 / 480;
  return std::max(1, std::min(across, down));
}

}  // namespace spin
