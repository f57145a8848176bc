/*
 * Converts a picture of 4-bit colour indices to planar 4:2:0 YUV in two passes, first luma for
 * every pixel, then one U and one V for each 2 x 2 block. The arithmetic on colours is done once
 * per call in YuvPalette, so the passes mostly look values up. Both passes take eight pixels at a
 * time and fill the output directly where all eight are zero.
 */
#include "hosts/capture/yuv_picture.h"

#include <algorithm>
#include <cstring>

namespace spin {
namespace {

// The 16 colours in the limited-range BT.601 YUV of ordinary video: luma
// for each colour, and chroma weights for each pair of neighbouring
// colours, summed over the 2 x 2 pixels that share one chroma sample.
struct YuvPalette {
  std::array<std::uint8_t, 16> y{};
  // Kept as unrounded sums scaled by 256, so that rounding happens once, in chroma(). Left 1 and
  // right 2 give index 18.
  std::array<int, 256> pairU{}, pairV{};  // by (left << 4) | right
  explicit YuvPalette(const std::array<Rgb, 16>& palette) {
    std::array<int, 16> u{}, v{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const int r = palette[i].r, g = palette[i].g, b = palette[i].b;
      // The weights add up to 220, so white gives 16 + 219 = 235 and black 16; the 128 rounds to
      // nearest.
      y[i] = static_cast<std::uint8_t>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
      u[i] = -38 * r - 74 * g + 112 * b;
      v[i] = 112 * r - 94 * g - 18 * b;
    }
    for (std::size_t pair = 0; pair < pairU.size(); ++pair) {
      pairU[pair] = u[pair >> 4] + u[pair & 15];
      pairV[pair] = v[pair >> 4] + v[pair & 15];
    }
  }
  // The shift by 10 removes the scale of 256 and divides by the four pixels; 512 is half of that
  // divisor. Four pure blue pixels sum to 114240, which gives 128 + 111 + rounding = 240.
  static std::uint8_t chroma(int sumOfFour) {
    return static_cast<std::uint8_t>(std::clamp(128 + ((sumOfFour + 512) >> 10), 16, 240));
  }
};

// Eight indices at a time; most of the screen is colour 0.
std::uint64_t eightAt(const std::uint8_t* from) {
  // memcpy allows any alignment. Callers only compare the word with zero, so byte order does not
  // matter.
  std::uint64_t word = 0;
  std::memcpy(&word, from, sizeof word);
  return word;
}

}  // namespace

void indicesToYuv420(const std::array<Rgb, 16>& palette, ConstPlane indices, int width, int height,
                     const YuvPlanes& yuv) {
  const YuvPalette table(palette);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* from = indices.data + row * indices.stride;
    std::uint8_t* luma = yuv.y.data + row * yuv.y.stride;
    for (int x = 0; x < width; x += 8) {
      if (eightAt(from + x) == 0) {
        std::memset(luma + x, table.y[0], 8);
        continue;
      }
      for (int i = x; i < x + 8; ++i) luma[i] = table.y[from[i] & 15];
    }
  }
  // Twice the pair of two colour 0 pixels is the sum for a whole 2 x 2 block of them.
  const std::uint8_t blankU = YuvPalette::chroma(2 * table.pairU[0]);
  const std::uint8_t blankV = YuvPalette::chroma(2 * table.pairV[0]);
  for (int row = 0; row < height / 2; ++row) {
    const std::uint8_t* top = indices.data + 2 * row * indices.stride;
    const std::uint8_t* bottom = top + indices.stride;
    std::uint8_t* u = yuv.u.data + row * yuv.u.stride;
    std::uint8_t* v = yuv.v.data + row * yuv.v.stride;
    // Four chroma samples cover eight pixels, which is why the source offset is 2 * x.
    for (int x = 0; x < width / 2; x += 4) {
      if ((eightAt(top + 2 * x) | eightAt(bottom + 2 * x)) == 0) {
        std::memset(u + x, blankU, 4);
        std::memset(v + x, blankV, 4);
        continue;
      }
      for (int i = x; i < x + 4; ++i) {
        const int upper = (top[2 * i] & 15) << 4 | (top[2 * i + 1] & 15);
        const int lower = (bottom[2 * i] & 15) << 4 | (bottom[2 * i + 1] & 15);
        u[i] = YuvPalette::chroma(table.pairU[upper] + table.pairU[lower]);
        v[i] = YuvPalette::chroma(table.pairV[upper] + table.pairV[lower]);
      }
    }
  }
}

}  // namespace spin
