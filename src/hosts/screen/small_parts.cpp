#include "hosts/screen/small_parts.h"

#include "hosts/screen/colour_mix.h"
#include "machine/display/screen_size.h"

namespace spin {
namespace {

constexpr std::uint32_t kWhole = AxisTaps::kWhole;

// Red at bit 32 and blue at bit 0 of one word: room for 255 * 65536 each.
inline std::uint64_t redBlueOf(std::uint32_t colour) {
  return std::uint64_t{colour & 0xFF0000u} << 16 | (colour & 0xFFu);
}

// Four colours, the upper pair and the lower pair, mixed by a row share
// and a column share in 256ths: the sum of each colour by the product of
// its shares, in 65536ths, rounded once.
inline std::uint32_t mix4(std::uint32_t upperLeft, std::uint32_t upperRight,
                          std::uint32_t lowerLeft, std::uint32_t lowerRight, std::uint32_t rowShare,
                          std::uint32_t columnShare) {
  const std::uint32_t upperShare = kWhole - rowShare, leftShare = kWhole - columnShare;
  const std::uint64_t left = redBlueOf(upperLeft) * upperShare + redBlueOf(lowerLeft) * rowShare;
  const std::uint64_t right = redBlueOf(upperRight) * upperShare + redBlueOf(lowerRight) * rowShare;
  const std::uint64_t redBlue = left * leftShare + right * columnShare;
  const std::uint32_t leftGreen =
      (upperLeft >> 8 & 0xFFu) * upperShare + (lowerLeft >> 8 & 0xFFu) * rowShare;
  const std::uint32_t rightGreen =
      (upperRight >> 8 & 0xFFu) * upperShare + (lowerRight >> 8 & 0xFFu) * rowShare;
  const std::uint32_t green = leftGreen * leftShare + rightGreen * columnShare;
  const auto red = static_cast<std::uint32_t>(((redBlue >> 32) + 0x8000u) >> 16);
  const auto blue = static_cast<std::uint32_t>(((redBlue & 0xFFFFFFFFu) + 0x8000u) >> 16);
  return red << 16 | ((green + 0x8000u) >> 16) << 8 | blue;
}

}  // namespace

bool SmallParts::take(const AxisTaps& axis, std::vector<Tap>& taps) {
  taps.resize(static_cast<std::size_t>(axis.outSize()));
  for (int at = 0; at < axis.outSize(); ++at) {
    const std::uint16_t* shares = axis.shares(at);
    const int count = axis.count(at);
    if (count == 1 && shares[0] == kWhole) {
      taps[static_cast<std::size_t>(at)] = {static_cast<std::uint16_t>(axis.first(at)), 0};
    } else if (count == 2 && shares[0] + shares[1] == kWhole) {
      taps[static_cast<std::size_t>(at)] = {static_cast<std::uint16_t>(axis.first(at)), shares[1]};
    } else {
      taps.clear();
      return false;
    }
  }
  return true;
}

bool SmallParts::prepare(const AxisTaps& columns, const AxisTaps& rows) {
  if (!take(columns, columns_) || !take(rows, rows_)) {
    columns_.clear();
    rows_.clear();
    return false;
  }
  // Where most columns read one source column (a large enlargement), a
  // branch on it is mostly foreseen and cheaper than mixing every pixel.
  std::size_t mixed = 0;
  for (const Tap& column : columns_) mixed += column.share != 0 ? 1 : 0;
  mixEvery_ = 3 * mixed >= columns_.size();
  return true;
}

void SmallParts::write(const FitRect& rect, const std::uint8_t* indices,
                       const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                       std::ptrdiff_t pitch) const {
  if (mixEvery_) {
    writeMixing<true>(rect, indices, colours, target, pitch);
  } else {
    writeMixing<false>(rect, indices, colours, target, pitch);
  }
}

// kEvery: every pixel is mixed from its taps' neighbours, read as the
// position itself where a tap has no share: the mixes come out as that
// pixel exactly, and there is no branch that the mixed columns of a small
// enlargement would mispredict. Otherwise only the mixed columns are.
template <bool kEvery>
void SmallParts::writeMixing(const FitRect& rect, const std::uint8_t* indices,
                             const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                             std::ptrdiff_t pitch) const {
  const Tap* columns = columns_.data();
  const int right = rect.x + rect.w, bottom = rect.y + rect.h;
  for (int y = rect.y; y < bottom; ++y) {
    const Tap row = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = target + y * pitch;
    const std::uint8_t* upper = indices + static_cast<std::size_t>(row.first) * kScreenWidth;
    if (row.share == 0) {
      // The rows below that show the same source row whole get each pixel
      // as it is worked out: a part is mostly a few pixels wide.
      int rows = 1;
      while (y + rows < bottom && rows_[static_cast<std::size_t>(y + rows)].share == 0 &&
             rows_[static_cast<std::size_t>(y + rows)].first == row.first) {
        ++rows;
      }
      for (int x = rect.x; x < right; ++x) {
        const Tap column = columns[x];
        const std::uint8_t* left = upper + column.first;
        std::uint32_t pixel = colours[left[0] & 15];
        if (kEvery || column.share != 0) {
          pixel = mixTwoColours(pixel, colours[left[column.share != 0] & 15], column.share);
        }
        for (int copy = 0; copy < rows; ++copy) out[copy * pitch + x] = pixel;
      }
      y += rows - 1;
      continue;
    }
    const std::uint8_t* lower = upper + kScreenWidth;
    for (int x = rect.x; x < right; ++x) {
      const Tap column = columns[x];
      const std::uint32_t upperLeft = colours[upper[column.first] & 15];
      const std::uint32_t lowerLeft = colours[lower[column.first] & 15];
      if (!kEvery && column.share == 0) {
        out[x] = mixTwoColours(upperLeft, lowerLeft, row.share);
        continue;
      }
      const int next = column.share != 0 ? 1 : 0;
      out[x] = mix4(upperLeft, colours[upper[column.first + next] & 15], lowerLeft,
                    colours[lower[column.first + next] & 15], row.share, column.share);
    }
  }
}

}  // namespace spin
