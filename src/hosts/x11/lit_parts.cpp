#include "hosts/x11/lit_parts.h"

#include <algorithm>
#include <cstring>

#include "hosts/screen/changed_rects.h"
#include "machine/display/screen_size.h"

namespace spin {
namespace {

constexpr int kColumns = kScreenWidth / LitParts::kBlockSize;
constexpr int kMostRows = (kScreenHeight + LitParts::kBlockSize - 1) / LitParts::kBlockSize;

// The first output pixel that reads source position `from` on, and the end
// of those that read before `to`, scaling source to out.
int outputStart(int from, int source, int out) {
  return static_cast<int>(static_cast<std::int64_t>(from) * out / source);
}
int outputEnd(int to, int source, int out) {
  return static_cast<int>((static_cast<std::int64_t>(to) * out + source - 1) / source);
}

// Whether any of a block's rows of eight pixels (from `from`, pitch
// apart) shows a lit index (bit i of lit for index i), looked at up to the
// first lit one; where only index 0 is black, a row at once as one word.
bool blockLit(const std::uint8_t* from, std::ptrdiff_t pitch, int rows, std::uint16_t lit) {
  static_assert(LitParts::kBlockSize == 8, "a block row is read as one 64-bit word");
  constexpr std::uint64_t kIndexBits = 0x0F0F0F0F0F0F0F0Full;
  const bool onlyZeroBlack = lit == 0xFFFEu;
  for (int y = 0; y < rows; ++y, from += pitch) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, from, sizeof eight);
    eight &= kIndexBits;
    if (onlyZeroBlack) {
      if (eight != 0) return true;
      continue;
    }
    for (int x = 0; x < LitParts::kBlockSize; ++x) {
      if ((lit >> (from[x] & 15u) & 1u) != 0) return true;
    }
  }
  return false;
}

}  // namespace

LitParts::LitParts() {
  lit_.reserve(kColumns * kMostRows);
  widened_.reserve(kColumns * kMostRows);
  sourceRects_.reserve(kColumns * kMostRows);
  parts_.reserve(kColumns * kMostRows);
}

bool LitParts::find(const IndexPicture& picture, const std::array<std::uint32_t, 16>& rgb,
                    int areaWidth, int areaHeight) {
  parts_.clear();
  if (picture.width != kScreenWidth || picture.height <= 0 || picture.height > kScreenHeight ||
      areaWidth < picture.width || areaHeight < picture.height) {
    return false;
  }
  std::uint16_t litIndices = 0;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    if ((rgb[i] & 0xFFFFFFu) != 0) litIndices |= static_cast<std::uint16_t>(1u << i);
  }
  const int rows = (picture.height + kBlockSize - 1) / kBlockSize;
  lit_.assign(static_cast<std::size_t>(kColumns) * rows, 0);
  // Widened, they are only more: a busy picture ends the search as soon
  // as more than half are lit.
  std::size_t litCount = 0;
  for (int by = 0; by < rows; ++by) {
    const int top = by * kBlockSize, height = std::min(kBlockSize, picture.height - top);
    const std::uint8_t* row = picture.indices + static_cast<std::ptrdiff_t>(top) * picture.width;
    for (int bx = 0; bx < kColumns; ++bx) {
      const bool lit = blockLit(row + bx * kBlockSize, picture.width, height, litIndices);
      lit_[static_cast<std::size_t>(by) * kColumns + bx] = lit ? 1 : 0;
      litCount += lit ? 1 : 0;
    }
    if (litCount * 2 > lit_.size()) return false;
  }
  widened_.assign(lit_.size(), 0);
  std::size_t widenedCount = 0;
  for (int by = 0; by < rows; ++by) {
    for (int bx = 0; bx < kColumns; ++bx) {
      if (lit_[static_cast<std::size_t>(by) * kColumns + bx] == 0) continue;
      for (int y = std::max(0, by - 1); y <= std::min(rows - 1, by + 1); ++y) {
        for (int x = std::max(0, bx - 1); x <= std::min(kColumns - 1, bx + 1); ++x) {
          std::uint8_t& mark = widened_[static_cast<std::size_t>(y) * kColumns + x];
          widenedCount += mark == 0 ? 1 : 0;
          mark = 1;
        }
      }
    }
  }
  if (widenedCount * 2 > widened_.size()) return false;
  rectsOfBlocks(widened_, kColumns, rows, kBlockSize, picture.height, 0, sourceRects_);
  for (const FitRect& rect : sourceRects_) {
    const int left = outputStart(rect.x, picture.width, areaWidth);
    const int top = outputStart(rect.y, picture.height, areaHeight);
    const int right = std::min(areaWidth, outputEnd(rect.x + rect.w, picture.width, areaWidth));
    const int bottom = std::min(areaHeight, outputEnd(rect.y + rect.h, picture.height, areaHeight));
    parts_.push_back({left, top, right - left, bottom - top});
  }
  return true;
}

}  // namespace spin
