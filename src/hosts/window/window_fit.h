// Where the emulated screen goes in the window: a centred 4:3 area, the
// picture first scaled up by whole factors (so every source pixel stays
// sharp and of one size) and then, when that does not fill the area
// exactly, smoothly fit to it.
#pragma once

namespace spin {

struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FitRect&) const = default;
};

struct ScreenFit {
  FitRect area;                // in output pixels
  int scaleX = 1, scaleY = 1;  // whole factors applied to source pixels
  bool smooth = false;         // the scaled picture is stretched to the area
  // The stretch is only vertical and upward: the host mixes neighbouring
  // rows itself (cheaper and sharper than a general smooth stretch).
  bool blendRows = false;
  bool operator==(const ScreenFit&) const = default;
};

// Output row outRow of outRows, for a picture of sourceRows rows stretched
// up: the source row it starts in and that row's share of it in 256ths
// (the rest comes from the next row).
struct RowMix {
  int first = 0;
  int weight = 256;
  bool operator==(const RowMix&) const = default;
};
RowMix rowMix(int outRow, int outRows, int sourceRows);

ScreenFit fitScreen(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight);

// The whole factor of 640 x 480 for a new window: the largest that fits in
// 90 % of the desktop, at least 1.
int defaultWindowScale(int desktopWidth, int desktopHeight);

}  // namespace spin
