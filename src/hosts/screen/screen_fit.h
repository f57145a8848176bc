// Where the emulated screen goes on an output: a centred 4:3 area (the
// letterbox), the picture first scaled up by whole factors (so every
// source pixel stays sharp and of one size) and then, when that does not
// fill the area exactly, fit to it in one of the ways below.
#pragma once

namespace spin {

struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FitRect&) const = default;
};

// The largest 4:3 area centred on a width x height output; the height
// follows from the width, so both keep 4:3 as closely as whole pixels do.
FitRect letterbox(int width, int height);

struct ScreenFit {
  FitRect area;                // in output pixels
  int scaleX = 1, scaleY = 1;  // whole factors applied to source pixels
  bool smooth = false;         // whole factors do not fill the area exactly
  // The stretch is only vertical and upward: the screen mixes neighbouring
  // rows itself (cheaper and sharper than a general smooth stretch).
  bool blendRows = false;
  bool operator==(const ScreenFit&) const = default;
};

ScreenFit fitScreen(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight);

// Output row outRow of outRows, for a picture of sourceRows rows stretched
// up: the source row it starts in and that row's share of it in 256ths
// (the rest comes from the next row).
struct RowMix {
  int first = 0;
  int weight = 256;
  bool operator==(const RowMix&) const = default;
};
RowMix rowMix(int outRow, int outRows, int sourceRows);

// The whole factor of 640 x 480 for a new window: the largest that fits in
// 90 % of the desktop (or work area), at least 1.
int windowScale(int desktopWidth, int desktopHeight);

}  // namespace spin
