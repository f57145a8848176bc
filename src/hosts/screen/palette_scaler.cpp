#include "hosts/screen/palette_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace spin {
namespace {

constexpr int kSourceWidth = 640;
constexpr int kMaxBlockRows = 480 / PaletteScaler::kBlockSize;

// Two colours mixed by shares summing to 256, each channel rounded: red
// and blue side by side in one multiply, green in another.
inline std::uint32_t mix2(std::uint32_t a, std::uint32_t b, std::uint32_t shareA,
                          std::uint32_t shareB) {
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * shareA + (b & 0xFF00FFu) * shareB + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0xFF00u) * shareA + (b & 0xFF00u) * shareB + 0x8000u) >> 8) & 0xFF00u;
  return redBlue | green;
}

// Channel sums of colours weighted in 65536ths, rounded back to a pixel.
struct Sums {
  std::uint32_t red = 0, green = 0, blue = 0;
  void add(std::uint32_t colour, std::uint32_t weight) {
    red += ((colour >> 16) & 0xFFu) * weight;
    green += ((colour >> 8) & 0xFFu) * weight;
    blue += (colour & 0xFFu) * weight;
  }
  std::uint32_t pixel() const {
    return ((red + 0x8000u) >> 16) << 16 | ((green + 0x8000u) >> 16) << 8 |
           ((blue + 0x8000u) >> 16);
  }
};

// Bit k set where byte k of x (in memory order) is not zero.
static_assert(PaletteScaler::kBlockSize == 8, "a block row is read as one 64-bit word");
inline unsigned nonZeroBytes(std::uint64_t x) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>(((high >> 7) * 0x0102040810204080ull) >> 56);
  } else {
    return static_cast<unsigned>(((high >> 7) * 0x8040201008040201ull) >> 56);
  }
}

// Parts at least this wide mix rows before columns (the small parts over
// single changed points go pixel by pixel).
constexpr int kMixColumnsFrom = 32;

// What putting a part costs beyond its pixels, in pixels: a request, its
// clipping and its start (a shared-memory put on a software X server costs
// about 0.6 us besides 0.8 ns a pixel, and the client pays for the request).
constexpr std::int64_t kPartCost = 1024;

std::int64_t pixelsOf(const FitRect& r) {
  return static_cast<std::int64_t>(r.w) * r.h;
}

FitRect unite(const FitRect& a, const FitRect& b) {
  if (a.w == 0) return b;
  if (b.w == 0) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

}  // namespace

FitRect PaletteScaler::areaOf(ScaleMode mode, int outputWidth, int outputHeight) {
  const FitRect fitted = letterbox(outputWidth, outputHeight);
  if (mode != ScaleMode::kWhole) return fitted;
  const int factor = std::min(outputWidth / kSourceWidth, outputHeight / 480);
  if (factor < 1) return fitted;
  FitRect box;
  box.w = kSourceWidth * factor;
  box.h = 480 * factor;
  box.x = (outputWidth - box.w) / 2;
  box.y = (outputHeight - box.h) / 2;
  return box;
}

void PaletteScaler::prepare(ScaleMode mode, int sourceHeight, int outputWidth, int outputHeight) {
  if (prepared_ && mode == mode_ && sourceHeight == sourceHeight_ && outputWidth == outputWidth_ &&
      outputHeight == outputHeight_) {
    return;
  }
  prepared_ = true;
  wholeDue_ = true;
  mode_ = mode;
  sourceHeight_ = sourceHeight;
  outputWidth_ = outputWidth;
  outputHeight_ = outputHeight;
  area_ = areaOf(mode, outputWidth, outputHeight);
  if (mode == ScaleMode::kSmooth) {
    columns_.makeSmooth(kSourceWidth, area_.w);
    rows_.makeSmooth(sourceHeight, area_.h);
  } else {
    columns_.makeSharp(kSourceWidth, area_.w);
    rows_.makeSharp(sourceHeight, area_.h);
  }
  // At most one part a block.
  rects_.reserve(static_cast<std::size_t>(kMaxBlockRows) * kBlockColumns);
  shown_.reserve(static_cast<std::size_t>(kSourceWidth) * kMaxBlockRows * kBlockSize);
  mixedRedBlue_.resize(kSourceWidth);
  mixedGreen_.resize(kSourceWidth);
}

std::span<const FitRect> PaletteScaler::convert(const std::uint8_t* indices,
                                                const std::array<std::uint32_t, 16>& colours,
                                                const std::uint8_t* changedBlocks,
                                                std::uint32_t* target, std::ptrdiff_t pitch) {
  rects_.clear();
  if (area_.w <= 0 || area_.h <= 0) return {};
  if (changedBlocks == nullptr || wholeDue_) {
    rects_.push_back({0, 0, area_.w, area_.h});
    convertRect(rects_.back(), indices, colours, target, pitch);
    shown_.assign(indices, indices + static_cast<std::size_t>(kSourceWidth) * sourceHeight_);
    wholeDue_ = false;
  } else {
    convertChanged(indices, colours, changedBlocks, target, pitch);
  }
  shownColours_ = colours;
  return rects_;
}

// Blocks with changed pixels side by side in a block row become one part
// where that adds fewer pixels than a part of its own costs to put.
void PaletteScaler::convertChanged(const std::uint8_t* indices,
                                   const std::array<std::uint32_t, 16>& colours,
                                   const std::uint8_t* changedBlocks, std::uint32_t* target,
                                   std::ptrdiff_t pitch) {
  std::uint16_t changedColours = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] != shownColours_[i]) changedColours |= static_cast<std::uint16_t>(1u << i);
  }
  const int blockRows = (sourceHeight_ + kBlockSize - 1) / kBlockSize;
  for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
    const std::uint8_t* row = changedBlocks + static_cast<std::size_t>(blockRow) * kBlockColumns;
    FitRect run;
    for (int block = 0; block < kBlockColumns; ++block) {
      const FitRect part = row[block] == 0 ? FitRect{}
                                           : convertBlock(block, blockRow, changedColours, indices,
                                                          colours, target, pitch);
      if (part.w == 0) {
        if (run.w != 0) rects_.push_back(run);
        run = {};
        continue;
      }
      const FitRect united = unite(run, part);
      if (pixelsOf(united) <= pixelsOf(run) + pixelsOf(part) + kPartCost) {
        run = united;
      } else {
        rects_.push_back(run);
        run = part;
      }
    }
    if (run.w != 0) rects_.push_back(run);
  }
}

// Each run of changed pixels in a source row of the block: the output
// pixels that read them, worked out again.
FitRect PaletteScaler::convertBlock(int blockColumn, int blockRow, std::uint16_t changedColours,
                                    const std::uint8_t* indices,
                                    const std::array<std::uint32_t, 16>& colours,
                                    std::uint32_t* target, std::ptrdiff_t pitch) {
  FitRect covered;
  const int left = blockColumn * kBlockSize;
  const int bottom = std::min(sourceHeight_, (blockRow + 1) * kBlockSize);
  for (int y = blockRow * kBlockSize; y < bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kSourceWidth + left;
    const std::uint8_t* now = indices + at;
    std::uint8_t* before = shown_.data() + at;
    std::uint64_t nowBytes = 0, beforeBytes = 0;
    std::memcpy(&nowBytes, now, sizeof nowBytes);
    std::memcpy(&beforeBytes, before, sizeof beforeBytes);
    unsigned changed = nonZeroBytes(nowBytes ^ beforeBytes);
    if (changedColours != 0) {
      // Mostly background, whose colour seldom changes: only the others are looked up.
      unsigned others = ((changedColours & 1u) != 0 ? 0xFFu : nonZeroBytes(nowBytes)) & ~changed;
      while (others != 0) {
        const int k = std::countr_zero(others);
        others &= others - 1;
        if (((changedColours >> (now[k] & 15)) & 1u) != 0) changed |= 1u << k;
      }
    }
    if (changed == 0) continue;
    std::memcpy(before, now, kBlockSize);
    const int top = rows_.outBegin(y), height = rows_.outEnd(y) - top;
    for (int k = 0; k < kBlockSize;) {
      if ((changed >> k & 1u) == 0) {
        ++k;
        continue;
      }
      const int first = k;
      while (k < kBlockSize && (changed >> k & 1u) != 0) ++k;
      const int x = columns_.outBegin(left + first);
      const FitRect part{x, top, columns_.outEnd(left + k - 1) - x, height};
      if (part.w <= 0 || part.h <= 0) continue;
      convertRect(part, indices, colours, target, pitch);
      covered = unite(covered, part);
    }
  }
  return covered;
}

void PaletteScaler::convertRect(const FitRect& rect, const std::uint8_t* indices,
                                const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                                std::ptrdiff_t pitch) {
  const int right = rect.x + rect.w;
  int copyFrom = -1;  // an output row of this part that holds the same source row whole
  int copySource = -1;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    std::uint32_t* out = target + y * pitch;
    const int rowCount = rows_.count(y);
    const int sourceRow = rows_.first(y);
    if (rowCount == 1) {
      if (sourceRow == copySource) {
        std::memcpy(out + rect.x, target + copyFrom * pitch + rect.x,
                    static_cast<std::size_t>(rect.w) * sizeof(std::uint32_t));
        continue;
      }
      copyFrom = y;
      copySource = sourceRow;
      const std::uint8_t* source = indices + static_cast<std::size_t>(sourceRow) * kSourceWidth;
      for (int x = rect.x; x < right; ++x) {
        const int column = columns_.first(x);
        const int count = columns_.count(x);
        if (count == 1) {
          out[x] = colours[source[column] & 15];
        } else if (count == 2) {
          const std::uint16_t* shares = columns_.shares(x);
          out[x] = mix2(colours[source[column] & 15], colours[source[column + 1] & 15], shares[0],
                        shares[1]);
        } else {
          Sums sums;
          const std::uint16_t* shares = columns_.shares(x);
          for (int k = 0; k < count; ++k) {
            sums.add(colours[source[column + k] & 15], shares[k] * AxisTaps::kWhole);
          }
          out[x] = sums.pixel();
        }
      }
      continue;
    }
    copySource = -1;
    const std::uint16_t* rowShares = rows_.shares(y);
    const std::uint8_t* upper = indices + static_cast<std::size_t>(sourceRow) * kSourceWidth;
    if (rect.w >= kMixColumnsFrom) {
      mixRowsThenColumns(rect, upper, rowCount, rowShares, colours, out);
      continue;
    }
    for (int x = rect.x; x < right; ++x) {
      const int column = columns_.first(x);
      const int count = columns_.count(x);
      if (count == 1 && rowCount == 2) {
        out[x] = mix2(colours[upper[column] & 15], colours[upper[column + kSourceWidth] & 15],
                      rowShares[0], rowShares[1]);
        continue;
      }
      Sums sums;
      const std::uint16_t* shares = columns_.shares(x);
      for (int i = 0; i < rowCount; ++i) {
        const std::uint8_t* source = upper + static_cast<std::size_t>(i) * kSourceWidth + column;
        for (int k = 0; k < count; ++k) {
          sums.add(colours[source[k] & 15], std::uint32_t{rowShares[i]} * shares[k]);
        }
      }
      out[x] = sums.pixel();
    }
  }
}

// The source rows mixed first, unrounded, for the source columns the part
// reads; then each output pixel mixes those columns. The sums are the same
// as pixel by pixel, with fewer multiplies: red and blue share one 64-bit
// word (32 bits each, room for 255 * 65536), green has one of its own.
void PaletteScaler::mixRowsThenColumns(const FitRect& rect, const std::uint8_t* upper, int rowCount,
                                       const std::uint16_t* rowShares,
                                       const std::array<std::uint32_t, 16>& colours,
                                       std::uint32_t* out) {
  const int right = rect.x + rect.w;
  const int firstColumn = columns_.first(rect.x);
  const int endColumn = columns_.first(right - 1) + columns_.count(right - 1);
  for (int column = firstColumn; column < endColumn; ++column) {
    std::uint64_t redBlue = 0;
    std::uint32_t green = 0;
    for (int i = 0; i < rowCount; ++i) {
      const std::uint32_t colour = colours[upper[i * kSourceWidth + column] & 15];
      const std::uint32_t share = rowShares[i];
      redBlue += ((std::uint64_t{colour >> 16 & 0xFFu} << 32) | (colour & 0xFFu)) * share;
      green += (colour >> 8 & 0xFFu) * share;
    }
    mixedRedBlue_[column] = redBlue;
    mixedGreen_[column] = green;
  }
  for (int x = rect.x; x < right; ++x) {
    const int column = columns_.first(x);
    const int count = columns_.count(x);
    const std::uint16_t* shares = columns_.shares(x);
    std::uint64_t redBlue = 0;
    std::uint32_t green = 0;
    for (int k = 0; k < count; ++k) {
      redBlue += mixedRedBlue_[column + k] * shares[k];
      green += mixedGreen_[column + k] * shares[k];
    }
    const auto red = static_cast<std::uint32_t>(((redBlue >> 32) + 0x8000u) >> 16);
    const auto blue = static_cast<std::uint32_t>(((redBlue & 0xFFFFFFFFu) + 0x8000u) >> 16);
    out[x] = red << 16 | ((green + 0x8000u) >> 16) << 8 | blue;
  }
}

}  // namespace spin
