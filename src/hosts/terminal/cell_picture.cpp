#include "hosts/terminal/cell_picture.h"

#include <algorithm>
#include <utility>

#include "hosts/live/letterbox.h"

namespace spin {

PictureFit fitPicture(int columns, int rows) {
  // Two pixels a cell down, one across.
  const Letterbox box = letterbox(columns, std::max(0, rows) * 2);
  return {box.x, box.y, box.width, box.height};
}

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

}  // namespace

void downsampleBrightest(const std::vector<std::uint8_t>& source, int sourceWidth, int sourceHeight,
                         const std::array<std::uint8_t, 16>& ranks,
                         std::vector<std::uint8_t>& destination, int width, int height) {
  destination.assign(static_cast<std::size_t>(width) * height, 0);
  const auto needed = static_cast<std::size_t>(sourceWidth) * std::max(0, sourceHeight);
  if (width <= 0 || height <= 0 || source.size() < needed) return;
  std::array<std::uint8_t, 16> indexOfRank{};
  for (int i = 0; i < 16; ++i) indexOfRank[ranks[i]] = static_cast<std::uint8_t>(i);

  for (int y = 0; y < height; ++y) {
    const int top = blockStart(y, sourceHeight, height);
    const int bottom = std::max(top + 1, blockStart(y + 1, sourceHeight, height));
    std::uint8_t* out = destination.data() + static_cast<std::size_t>(y) * width;
    // Ranks first, indices at the end of the row.
    for (int sy = top; sy < bottom && sy < sourceHeight; ++sy) {
      const std::uint8_t* in = source.data() + static_cast<std::size_t>(sy) * sourceWidth;
      for (int x = 0; x < width; ++x) {
        const int left = blockStart(x, sourceWidth, width);
        const int right = std::max(left + 1, blockStart(x + 1, sourceWidth, width));
        std::uint8_t best = out[x];
        for (int sx = left; sx < right && sx < sourceWidth; ++sx) {
          best = std::max(best, ranks[in[sx] & 15]);
        }
        out[x] = best;
      }
    }
    for (int x = 0; x < width; ++x) out[x] = indexOfRank[out[x]];
  }
}

}  // namespace spin
