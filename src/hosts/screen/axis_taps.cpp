#include "hosts/screen/axis_taps.h"

#include <algorithm>

namespace spin {

void AxisTaps::start(int sourceSize, int outSize) {
  first_.assign(static_cast<std::size_t>(outSize), 0);
  tapsAt_.assign(1, 0);
  tapsAt_.reserve(static_cast<std::size_t>(outSize) + 1);
  shares_.clear();
  outBegin_.assign(static_cast<std::size_t>(sourceSize), outSize);
  outEnd_.assign(static_cast<std::size_t>(sourceSize), 0);
}

// Taps of one output position are added in source order, and stay
// consecutive: a share that rounds to nothing is left out only at either
// end (it happens inside only when shrinking more than 256 times).
void AxisTaps::add(int at, int source, std::uint32_t share) {
  const bool firstTap = tapsAt_.back() == static_cast<int>(shares_.size());
  if (share == 0 && firstTap) return;
  if (firstTap) first_[at] = source;
  shares_.push_back(static_cast<std::uint16_t>(share));
  if (share == 0) return;
  outBegin_[source] = std::min(outBegin_[source], at);
  outEnd_[source] = std::max(outEnd_[source], at + 1);
}

void AxisTaps::finish() {
  while (shares_.size() > static_cast<std::size_t>(tapsAt_.back()) && shares_.back() == 0) {
    shares_.pop_back();
  }
  tapsAt_.push_back(static_cast<int>(shares_.size()));
}

void AxisTaps::makeSharp(int sourceSize, int outSize) {
  start(sourceSize, outSize);
  // In units of 1 / outSize of a source pixel: output j spans
  // [j * source, (j + 1) * source), source s spans [s * out, (s + 1) * out).
  const std::int64_t span = sourceSize;
  for (int j = 0; j < outSize; ++j) {
    const std::int64_t begin = j * span, end = begin + span;
    // The running share at position p of the output pixel, rounded half up.
    auto upTo = [&](std::int64_t p) {
      return static_cast<std::uint32_t>((2 * kWhole * (p - begin) + span) / (2 * span));
    };
    std::uint32_t before = 0;
    for (auto s = static_cast<int>(begin / outSize); s < sourceSize; ++s) {
      const std::int64_t sourceEnd = static_cast<std::int64_t>(s + 1) * outSize;
      const std::uint32_t total = upTo(std::min(sourceEnd, end));
      add(j, s, total - before);
      before = total;
      if (sourceEnd >= end) break;
    }
    finish();
  }
}

void AxisTaps::makeSmooth(int sourceSize, int outSize) {
  start(sourceSize, outSize);
  // The centre in units of 1 / (2 * outSize) of a source pixel.
  const std::int64_t unit = 2 * static_cast<std::int64_t>(outSize);
  for (int j = 0; j < outSize; ++j) {
    const std::int64_t centre = (2 * static_cast<std::int64_t>(j) + 1) * sourceSize - outSize;
    if (centre <= 0) {
      add(j, 0, kWhole);
    } else if (centre >= (sourceSize - 1) * unit) {
      add(j, sourceSize - 1, kWhole);
    } else {
      const auto left = static_cast<int>(centre / unit);
      const std::int64_t rest = centre % unit;
      const auto next = static_cast<std::uint32_t>((2 * kWhole * rest + unit) / (2 * unit));
      add(j, left, kWhole - next);
      add(j, left + 1, next);
    }
    finish();
  }
}

}  // namespace spin
