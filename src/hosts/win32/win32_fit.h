// Where the emulated screen goes in a window: the letterbox (the largest
// centred 4:3 area), the rest black. When whole factors fill that area
// exactly every source pixel is drawn as one block of one size; otherwise
// the blocks are of two neighbouring sizes.
#pragma once

namespace spin {

struct PictureFit {
  int x = 0, y = 0, w = 0, h = 0;  // the area, in window pixels
  bool sharp = false;              // whole factors fill the area
  int scaleX = 1, scaleY = 1;      // those factors, when sharp
  bool operator==(const PictureFit&) const = default;
};

PictureFit fitPicture(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight);

// The whole factor of 640 x 480 for a new window: the largest that fits in
// 90 % of the work area, at least 1.
int windowScaleFor(int workWidth, int workHeight);

}  // namespace spin
