// A full conversion of a 640-wide picture of palette indices to an output
// area in a scale mode, written from the modes' definitions apart from the
// scaler: what every screen that scales must show.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "hosts/screen/scale_mode.h"

namespace spin::test {

using Shares = std::vector<std::pair<int, int>>;  // source position, 256ths

// Output j covers [j, j + 1) * source / out; each source pixel's share is
// the running covered part rounded half up, in 256ths.
inline Shares sharpShares(int j, int source, int out) {
  Shares shares;
  const double begin = static_cast<double>(j) * source, end = begin + source;
  auto rounded = [&](double p) {
    return static_cast<int>(std::floor(256.0 * (p - begin) / source + 0.5));
  };
  for (int s = 0; s < source; ++s) {
    const double lo = std::max(begin, static_cast<double>(s) * out);
    const double hi = std::min(end, static_cast<double>(s + 1) * out);
    if (hi <= lo) continue;
    const int share = rounded(hi) - rounded(lo);
    if (share > 0) shares.emplace_back(s, share);
  }
  return shares;
}

// The two source pixels around the output pixel's centre.
inline Shares smoothShares(int j, int source, int out) {
  const double centre = (j + 0.5) * source / out - 0.5;
  if (centre <= 0) return {{0, 256}};
  if (centre >= source - 1) return {{source - 1, 256}};
  const int left = static_cast<int>(std::floor(centre));
  const int next = static_cast<int>(std::floor((centre - left) * 256 + 0.5));
  Shares shares;
  if (next < 256) shares.emplace_back(left, 256 - next);
  if (next > 0) shares.emplace_back(left + 1, next);
  return shares;
}

// The shares of every output column and row, worked out once per size.
class FullConversion {
 public:
  void prepare(ScaleMode mode, int sourceHeight, int width, int height) {
    if (mode == mode_ && sourceHeight == sourceHeight_ && width == width_ && height == height_) {
      return;
    }
    mode_ = mode;
    sourceHeight_ = sourceHeight;
    width_ = width;
    height_ = height;
    // The whole mode's area is a whole multiple (where one fits), which
    // the sharp shares copy; where none fits it is scaled sharply.
    auto shares = mode == ScaleMode::kSmooth ? smoothShares : sharpShares;
    columns_.assign(static_cast<std::size_t>(width), {});
    rows_.assign(static_cast<std::size_t>(height), {});
    for (int x = 0; x < width; ++x) columns_[x] = shares(x, 640, width);
    for (int y = 0; y < height; ++y) rows_[y] = shares(y, sourceHeight, height);
  }

  // Pixel x, y of the area as 0x00RRGGBB, rounded half up per channel.
  std::uint32_t pixel(const std::uint8_t* indices, const std::array<std::uint32_t, 16>& colours,
                      int x, int y) const {
    std::int64_t sums[3] = {0, 0, 0};
    for (const auto& [row, rowShare] : rows_[y]) {
      for (const auto& [column, columnShare] : columns_[x]) {
        const std::uint32_t colour = colours[indices[row * 640 + column] & 15];
        for (int c = 0; c < 3; ++c) {
          sums[c] +=
              static_cast<std::int64_t>(rowShare) * columnShare * ((colour >> (16 - 8 * c)) & 255);
        }
      }
    }
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      out |= static_cast<std::uint32_t>((sums[c] + 32768) >> 16) << (16 - 8 * c);
    }
    return out;
  }

  // The whole area, row-major.
  std::vector<std::uint32_t> convert(const std::uint8_t* indices,
                                     const std::array<std::uint32_t, 16>& colours) const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) out[y * width_ + x] = pixel(indices, colours, x, y);
    }
    return out;
  }

 private:
  ScaleMode mode_ = ScaleMode::kSharp;
  int sourceHeight_ = 0, width_ = 0, height_ = 0;
  std::vector<Shares> columns_, rows_;
};

inline std::vector<std::uint32_t> fullConversion(ScaleMode mode,
                                                 const std::vector<std::uint8_t>& indices,
                                                 int sourceHeight,
                                                 const std::array<std::uint32_t, 16>& colours,
                                                 int width, int height) {
  FullConversion conversion;
  conversion.prepare(mode, sourceHeight, width, height);
  return conversion.convert(indices.data(), colours);
}

}  // namespace spin::test
