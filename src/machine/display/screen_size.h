// The emulated screen's size in pixels, named once for the machine and
// every host: each mode is 640 pixels across; the graphics modes have 480
// rows (mode 12) or 350 (mode 9, two pages), and the text mode, drawn with
// its 8 x 16 font, 400.
#pragma once

namespace spin {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;  // the tallest mode, and 4:3 at that width
inline constexpr int kTwoPageScreenHeight = 350;
inline constexpr int kTextScreenHeight = 400;

}  // namespace spin
