/*
 * Shrinks a picture of palette indices to fewer pixels in two stages, so that a lit point is kept
 * even when it is alone in its block. PictureSpans first fixes which source columns and lines each
 * destination pixel covers, and heldIndices then gathers the indices found there into a 16-bit
 * set. BrightestIndex turns such a set into one winning index, using ranks from brightnessRanks. A
 * new palette order needs only new ranks and tables, while a new size needs new spans before
 * heldIndices runs.
 */
#include "hosts/terminal/cell_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace spin {

// Position 0 is left out of the sort, so index 0 keeps rank 0 whatever its colour. Equally bright
// colours stay in index order, the higher index getting the higher rank.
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
  // Turns the order round, from index by rank to rank by index: order[1] == 4 becomes ranks[4] ==
  // 1.
  std::array<std::uint8_t, 16> ranks{};
  for (int rank = 0; rank < 16; ++rank) ranks[order[rank]] = static_cast<std::uint8_t>(rank);
  return ranks;
}

namespace {

// First source line of block i of count over size.
int blockStart(int i, int size, int count) {
  // The product is formed in 64 bits so that it cannot overflow an int. For i == count the result
  // is exactly size, which closes the last block.
  return static_cast<int>(static_cast<long long>(i) * size / count);
}

void prepareAxis(int size, int count, std::vector<int>& first, std::vector<int>& end) {
  first.resize(static_cast<std::size_t>(std::max(0, count)));
  end.resize(first.size());
  for (int i = 0; i < count; ++i) {
    const int from = blockStart(i, size, count);
    first[static_cast<std::size_t>(i)] = from;
    // When enlarging, neighbouring starts can coincide, so a block is stretched to at least one
    // line: size 3 over count 4 gives [0,1), [0,1), [1,2), [2,3).
    end[static_cast<std::size_t>(i)] =
        std::min(size, std::max(from + 1, blockStart(i + 1, size, count)));
  }
}

// The indices of two pixels at once, by the two indices packed in a byte.
constexpr std::array<std::uint16_t, 256> kPairIndices = [] {
  std::array<std::uint16_t, 256> pairs{};
  for (unsigned pair = 0; pair < 256; ++pair) {
    // The byte 0x31 gives bits 1 and 3, and two equal indices give a single bit.
    pairs[pair] = static_cast<std::uint16_t>(1u << (pair & 15) | 1u << (pair >> 4));
  }
  return pairs;
}();

}  // namespace

void PictureSpans::prepare(int sourceWidth, int sourceHeight, int width, int height) {
  prepareAxis(sourceWidth, width, left, right);
  prepareAxis(sourceHeight, height, top, bottom);
  fourWide = true;
  for (std::size_t x = 0; x < left.size(); ++x) {
    // One column that departs from the pattern turns the fast path off for the whole width; 640
    // over 160 keeps it.
    fourWide = fourWide && left[x] == static_cast<int>(4 * x) && right[x] == left[x] + 4;
  }
}

void heldIndices(const std::uint8_t* source, int sourceWidth, const PictureSpans& spans,
                 const PictureRange& range, std::uint16_t* held, std::size_t heldStride) {
  for (int y = range.fromY; y < range.toY; ++y) {
    std::uint16_t* out = held + static_cast<std::size_t>(y) * heldStride;
    const auto row = static_cast<std::size_t>(y);
    const std::uint8_t* first = source + static_cast<std::size_t>(spans.top[row]) * sourceWidth;
    const int lines = spans.bottom[row] - spans.top[row];
    int x = range.fromX;
    // Two pixels of four source pixels side by side: eight source pixels
    // a word.
    for (; spans.fourWide && x + 1 < range.toX; x += 2) {
      // The first four source pixels go to a and the next four to b, which relies on the lowest
      // byte of the word being the first in memory.
      unsigned a = 0, b = 0;
      const std::uint8_t* in = first + 4 * x;
      for (int line = 0; line < lines; ++line, in += sourceWidth) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, in, sizeof eight);
        eight &= 0x0f0f0f0f0f0f0f0full;
        // Folds each odd byte into the high half of the even byte below it: indices 3 and 5 in the
        // first two bytes give 0x53. The odd bytes then mix unrelated neighbours, so only bytes 0,
        // 2, 4 and 6 are looked up.
        const std::uint64_t pairs = eight | eight >> 4;
        a |= kPairIndices[pairs & 0xff] | kPairIndices[pairs >> 16 & 0xff];
        b |= kPairIndices[pairs >> 32 & 0xff] | kPairIndices[pairs >> 48 & 0xff];
      }
      out[x] = static_cast<std::uint16_t>(a);
      out[x + 1] = static_cast<std::uint16_t>(b);
    }
    // Takes the odd pixel left by the loop above, or the whole range when the blocks are not all
    // four wide.
    for (; x < range.toX; ++x) {
      unsigned indices = 0;
      const int left = spans.left[static_cast<std::size_t>(x)];
      const int right = spans.right[static_cast<std::size_t>(x)];
      const std::uint8_t* in = first;
      for (int line = 0; line < lines; ++line, in += sourceWidth) {
        int sx = left;
        for (; sx + 1 < right; sx += 2) {
          indices |= kPairIndices[(in[sx] & 15) | (in[sx + 1] & 15) << 4];
        }
        // The last column of a block of odd width has no partner.
        if (sx < right) indices |= 1u << (in[sx] & 15);
      }
      out[x] = static_cast<std::uint16_t>(indices);
    }
  }
}

void BrightestIndex::prepare(const std::array<std::uint8_t, 16>& ranks) {
  ranks_ = ranks;
  // Each set is its lowest index against the best of the rest; the empty
  // set gives the background, which every other index outranks.
  const auto fill = [&](std::array<std::uint8_t, 256>& table, int first) {
    table[0] = 0;
    for (unsigned set = 1; set < 256; ++set) {
      int lowest = 0;
      while ((set >> lowest & 1u) == 0) ++lowest;
      const std::uint8_t own = static_cast<std::uint8_t>(first + lowest);
      // Clearing the lowest bit gives a smaller set, whose entry is already filled: 0b0110
      // compares index 1 with table[0b0100], which is 2.
      const std::uint8_t rest = table[set & (set - 1)];
      table[set] = ranks_[own] > ranks_[rest] ? own : rest;
    }
  };
  fill(low_, 0);
  fill(high_, 8);
}

}  // namespace spin
