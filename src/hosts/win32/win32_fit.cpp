#include "hosts/win32/win32_fit.h"

#include <algorithm>

namespace spin {

PictureFit fitPicture(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight) {
  PictureFit fit;
  if (windowWidth <= 0 || windowHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return fit;
  if (windowWidth * 3 >= windowHeight * 4) {
    fit.h = windowHeight;
    fit.w = windowHeight * 4 / 3;
  } else {
    fit.w = windowWidth;
    fit.h = windowWidth * 3 / 4;
  }
  fit.x = (windowWidth - fit.w) / 2;
  fit.y = (windowHeight - fit.h) / 2;
  fit.sharp = fit.w % sourceWidth == 0 && fit.h % sourceHeight == 0 && fit.w >= sourceWidth &&
              fit.h >= sourceHeight;
  if (fit.sharp) {
    fit.scaleX = fit.w / sourceWidth;
    fit.scaleY = fit.h / sourceHeight;
  }
  return fit;
}

int windowScaleFor(int workWidth, int workHeight) {
  const int across = workWidth * 9 / 10 / 640;
  const int down = workHeight * 9 / 10 / 480;
  return std::max(1, std::min(across, down));
}

}  // namespace spin
