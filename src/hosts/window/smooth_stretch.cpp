#include "hosts/window/smooth_stretch.h"

#include <algorithm>
#include <utility>

#include "hosts/window/picture_writer.h"

namespace spin {

SmoothStretch::Sample SmoothStretch::sampleOf(int at, int outSize, int sourceSize) {
  // The output pixel's centre in source pixels, in 256ths:
  // (at + 0.5) * source / out - 0.5.
  const long long centre = ((2LL * at + 1) * sourceSize * 256 / outSize - 256) / 2;
  if (centre <= 0) return {0, 256};
  const long long last = static_cast<long long>(sourceSize - 1) * 256;
  if (centre >= last) return {sourceSize - 1, 256};
  const auto first = static_cast<int>(centre / 256);
  return {first, static_cast<std::uint32_t>(256 - centre % 256)};
}

void SmoothStretch::prepare(int sourceWidth, int sourceHeight, int outWidth, int outHeight) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && outWidth == outWidth_ &&
      outHeight == outHeight_) {
    return;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  outWidth_ = outWidth;
  outHeight_ = outHeight;
  columns_.resize(static_cast<std::size_t>(outWidth));
  rows_.resize(static_cast<std::size_t>(outHeight));
  for (int x = 0; x < outWidth; ++x) columns_[x] = sampleOf(x, outWidth, sourceWidth);
  for (int y = 0; y < outHeight; ++y) rows_[y] = sampleOf(y, outHeight, sourceHeight);
  upper_.resize(static_cast<std::size_t>(outWidth));
  lower_.resize(static_cast<std::size_t>(outWidth));
}

void SmoothStretch::run(const std::uint32_t* source, std::uint8_t* out, int pitch) {
  const auto across = [&](int row, std::vector<std::uint32_t>& mixed) {
    const std::uint32_t* line = source + static_cast<std::ptrdiff_t>(row) * sourceWidth_;
    for (int x = 0; x < outWidth_; ++x) {
      const Sample s = columns_[x];
      const std::uint32_t next = line[std::min(s.first + 1, sourceWidth_ - 1)];
      mixed[x] = s.weight == 256 ? line[s.first] : mixPixel(line[s.first], next, s.weight);
    }
  };
  upperRow_ = lowerRow_ = -1;
  for (int y = 0; y < outHeight_; ++y) {
    const Sample s = rows_[y];
    const int next = std::min(s.first + 1, sourceHeight_ - 1);
    if (upperRow_ != s.first) {
      if (lowerRow_ == s.first) {
        std::swap(upper_, lower_);
        std::swap(upperRow_, lowerRow_);
      } else {
        across(s.first, upper_);
        upperRow_ = s.first;
      }
    }
    auto* line = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
    if (s.weight == 256) {
      std::copy(upper_.begin(), upper_.end(), line);
      continue;
    }
    if (lowerRow_ != next) {
      across(next, lower_);
      lowerRow_ = next;
    }
    for (int x = 0; x < outWidth_; ++x) line[x] = mixPixel(upper_[x], lower_[x], s.weight);
  }
}

}  // namespace spin
