#include "hosts/terminal/cell_picture.h"

#include <algorithm>
#include <utility>

namespace spin {

std::array<std::uint8_t, 16> brightnessRanks(const std::array<Rgb, 16>& palette) {
  std::array<int, 16> order{};
  for (int i = 0; i < 16; ++i) order[i] = i;
  const auto brightness = [&](int i) {
    const Rgb& c = palette[i];
    return 299 * c.r + 587 * c.g + 114 * c.b;
  };
  // Insertion sort: stable, and no buffer to allocate each frame.
  for (int i = 2; i < 16; ++i) {
    for (int j = i; j > 1 && brightness(order[j]) < brightness(order[j - 1]); --j) {
      std::swap(order[j], order[j - 1]);
    }
  }
  std::array<std::uint8_t, 16> ranks{};
  for (int rank = 0; rank < 16; ++rank) ranks[order[rank]] = static_cast<std::uint8_t>(rank);
  return ranks;
}

namespace {

// First source line of block i of count over size.
int blockStart(int i, int size, int count) {
  return static_cast<int>(static_cast<long long>(i) * size / count);
}

void prepareAxis(int size, int count, std::vector<int>& first, std::vector<int>& end) {
  first.resize(static_cast<std::size_t>(std::max(0, count)));
  end.resize(first.size());
  for (int i = 0; i < count; ++i) {
    const int from = blockStart(i, size, count);
    first[static_cast<std::size_t>(i)] = from;
    end[static_cast<std::size_t>(i)] =
        std::min(size, std::max(from + 1, blockStart(i + 1, size, count)));
  }
}

}  // namespace

void PictureSpans::prepare(int sourceWidth, int sourceHeight, int width, int height) {
  prepareAxis(sourceWidth, width, left, right);
  prepareAxis(sourceHeight, height, top, bottom);
}

std::uint8_t brightestOfBlock(const std::uint8_t* source, int sourceWidth,
                              const PictureSpans& spans, const std::array<std::uint8_t, 16>& ranks,
                              const std::array<std::uint8_t, 16>& indexOfRank, int x, int y,
                              bool* several) {
  const auto column = static_cast<std::size_t>(x), row = static_cast<std::size_t>(y);
  const int left = spans.left[column], right = spans.right[column];
  // Most blocks are background alone: looked through once without ranks.
  std::uint8_t any = 0;
  for (int sy = spans.top[row]; sy < spans.bottom[row]; ++sy) {
    const std::uint8_t* in = source + static_cast<std::size_t>(sy) * sourceWidth;
    for (int sx = left; sx < right; ++sx) any |= in[sx];
  }
  if (several != nullptr) *several = false;
  if (any == 0) return indexOfRank[ranks[0]];
  std::uint8_t best = 0;
  unsigned held = 0;
  for (int sy = spans.top[row]; sy < spans.bottom[row]; ++sy) {
    const std::uint8_t* in = source + static_cast<std::size_t>(sy) * sourceWidth;
    for (int sx = left; sx < right; ++sx) {
      best = std::max(best, ranks[in[sx] & 15]);
      held |= 1u << (in[sx] & 15);
    }
  }
  held &= ~1u;
  if (several != nullptr) *several = (held & (held - 1)) != 0;
  return indexOfRank[best];
}

std::array<std::uint8_t, 16> indicesByRank(const std::array<std::uint8_t, 16>& ranks) {
  std::array<std::uint8_t, 16> indexOfRank{};
  for (int i = 0; i < 16; ++i) indexOfRank[ranks[i]] = static_cast<std::uint8_t>(i);
  return indexOfRank;
}

}  // namespace spin
