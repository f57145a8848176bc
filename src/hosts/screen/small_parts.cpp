#include "hosts/screen/small_parts.h"

#include <algorithm>
#include <bit>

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

// Two columns' row mixes (unrounded, as PairMixes keeps them) mixed by a
// column share, rounded once.
inline std::uint32_t mixColumns(const PairMixes::Mix& left, const PairMixes::Mix& right,
                                std::uint32_t columnShare) {
  const std::uint32_t keep = kWhole - columnShare;
  const std::uint64_t redBlue = left.redBlue * keep + right.redBlue * columnShare;
  const std::uint32_t green = left.green * keep + right.green * columnShare;
  const auto red = static_cast<std::uint32_t>(((redBlue >> 32) + 0x8000u) >> 16);
  const auto blue = static_cast<std::uint32_t>(((redBlue & 0xFFFFFFFFu) + 0x8000u) >> 16);
  return red << 16 | ((green + 0x8000u) >> 16) << 8 | blue;
}

inline std::size_t pairOf(std::uint8_t first, std::uint8_t second) {
  return static_cast<std::size_t>((first & 15) << 4 | (second & 15));
}

}  // namespace

// Pixels looked up in the pair mixes: a row that reads one source row
// by its column's share, a row that mixes two by its own, and a pixel
// between four by the column share from its two columns' row mixes.
struct SmallParts::TableMixer {
  const PairMixes::Mix* mixes;
  std::uint32_t alone(const Tap& column, const std::uint8_t* row) const {
    return mixes[column.table + pairOf(row[column.first], row[column.first + column.next])].pixel;
  }
  std::uint32_t rowsOnly(const Tap& column, const Tap& row, const std::uint8_t* upper,
                         const std::uint8_t* lower) const {
    return mixes[row.table + pairOf(upper[column.first], lower[column.first])].pixel;
  }
  std::uint32_t four(const Tap& column, const Tap& row, const std::uint8_t* upper,
                     const std::uint8_t* lower) const {
    const int next = column.first + column.next;
    return mixColumns(mixes[row.table + pairOf(upper[column.first], lower[column.first])],
                      mixes[row.table + pairOf(upper[next], lower[next])], column.share);
  }
};

// The same pixels worked out from the colours, for sizes of many shares.
struct SmallParts::ColourMixer {
  const std::array<std::uint32_t, 16>& colours;
  std::uint32_t alone(const Tap& column, const std::uint8_t* row) const {
    return mixTwoColours(colours[row[column.first] & 15],
                         colours[row[column.first + column.next] & 15], column.share);
  }
  std::uint32_t rowsOnly(const Tap& column, const Tap& row, const std::uint8_t* upper,
                         const std::uint8_t* lower) const {
    return mixTwoColours(colours[upper[column.first] & 15], colours[lower[column.first] & 15],
                         row.share);
  }
  std::uint32_t four(const Tap& column, const Tap& row, const std::uint8_t* upper,
                     const std::uint8_t* lower) const {
    const int next = column.first + column.next;
    return mix4(colours[upper[column.first] & 15], colours[upper[next] & 15],
                colours[lower[column.first] & 15], colours[lower[next] & 15], row.share,
                column.share);
  }
};

bool SmallParts::take(const AxisTaps& axis, std::vector<Tap>& taps) {
  taps.resize(static_cast<std::size_t>(axis.outSize()));
  for (int at = 0; at < axis.outSize(); ++at) {
    const std::uint16_t* shares = axis.shares(at);
    const int count = axis.count(at);
    Tap& tap = taps[static_cast<std::size_t>(at)];
    tap = {static_cast<std::uint16_t>(axis.first(at)), 0, 0, 0, 1};
    if (count == 2 && shares[0] + shares[1] == kWhole) {
      tap.share = shares[1];
      tap.next = 1;
    } else if (count != 1 || shares[0] != kWhole) {
      taps.clear();
      return false;
    }
  }
  // The rows below that read the same position alone, counted from each.
  for (int at = axis.outSize() - 2; at >= 0; --at) {
    Tap& tap = taps[static_cast<std::size_t>(at)];
    const Tap& below = taps[static_cast<std::size_t>(at + 1)];
    if (tap.share == 0 && below.share == 0 && below.first == tap.first && below.copies < 255) {
      tap.copies = static_cast<std::uint8_t>(below.copies + 1);
    }
  }
  return true;
}

void SmallParts::takeTables() {
  std::vector<std::uint16_t> shares;
  for (const auto* taps : {&columns_, &rows_}) {
    for (const Tap& tap : *taps) shares.push_back(tap.share);
  }
  tables_ = mixes_.prepare(shares);
  if (!tables_) return;
  for (auto* taps : {&columns_, &rows_}) {
    for (Tap& tap : *taps) tap.table = mixes_.tableOf(tap.share);
  }
}

bool SmallParts::prepare(const AxisTaps& columns, const AxisTaps& rows) {
  if (!take(columns, columns_) || !take(rows, rows_)) {
    columns_.clear();
    rows_.clear();
    tables_ = false;
    return false;
  }
  takeTables();
  rowsFrom_.resize(static_cast<std::size_t>(rows.sourceSize()));
  for (int s = 0; s < rows.sourceSize(); ++s) {
    rowsFrom_[static_cast<std::size_t>(s)] = rows.outBegin(s);
  }
  outBegin_.resize(static_cast<std::size_t>(columns.sourceSize()));
  outEnd_.resize(outBegin_.size());
  for (int s = 0; s < columns.sourceSize(); ++s) {
    outBegin_[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(columns.outBegin(s));
    outEnd_[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(columns.outEnd(s));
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
  const ColourMixer mixer{colours};
  const Tap* columns = columns_.data();
  const int right = rect.x + rect.w, bottom = rect.y + rect.h;
  for (int y = rect.y; y < bottom; ++y) {
    const Tap row = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = target + y * pitch;
    const std::uint8_t* upper = indices + static_cast<std::size_t>(row.first) * kScreenWidth;
    if (row.share == 0) {
      // The rows below that show the same source row whole get each pixel
      // as it is worked out: a part is mostly a few pixels wide.
      const int rows = std::min<int>(row.copies, bottom - y);
      for (int x = rect.x; x < right; ++x) {
        const Tap& column = columns[x];
        const std::uint32_t pixel = kEvery || column.share != 0 ? mixer.alone(column, upper)
                                                                : colours[upper[column.first] & 15];
        for (int copy = 0; copy < rows; ++copy) out[copy * pitch + x] = pixel;
      }
      y += rows - 1;
      continue;
    }
    const std::uint8_t* lower = upper + kScreenWidth;
    for (int x = rect.x; x < right; ++x) {
      const Tap& column = columns[x];
      out[x] = !kEvery && column.share == 0 ? mixer.rowsOnly(column, row, upper, lower)
                                            : mixer.four(column, row, upper, lower);
    }
  }
}

void SmallParts::writeMarked(const MarkedPixels& marked, const std::uint8_t* indices,
                             const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                             std::ptrdiff_t pitch) {
  if (tables_) {
    mixes_.update(colours);
    const TableMixer mixer{mixes_.mixes()};
    if (mixEvery_) {
      writeMarkedBy<true>(mixer, marked, indices, target, pitch);
    } else {
      writeMarkedBy<false>(mixer, marked, indices, target, pitch);
    }
  } else {
    const ColourMixer mixer{colours};
    if (mixEvery_) {
      writeMarkedBy<true>(mixer, marked, indices, target, pitch);
    } else {
      writeMarkedBy<false>(mixer, marked, indices, target, pitch);
    }
  }
}

// Calls write(begin, end) for the output columns over each run of the
// source columns marked in upper or lower (either may be nullptr); output
// positions grow with source positions, so a run's ends bound it.
template <typename Write>
void SmallParts::forEachRun(const std::uint64_t* upper, const std::uint64_t* lower,
                            Write write) const {
  int begin = 0, end = -1;  // the run gathered so far; none yet
  for (int i = 0; i < MarkedPixels::kWords; ++i) {
    std::uint64_t word = (upper != nullptr ? upper[i] : 0) | (lower != nullptr ? lower[i] : 0);
    while (word != 0) {
      const int first = std::countr_zero(word);
      const int ones = std::countr_one(word >> first);
      word = first + ones >= 64 ? 0 : word & (~0ull << (first + ones));
      const int source = i * 64 + first;
      const int from = outBegin_[static_cast<std::size_t>(source)];
      const int to = outEnd_[static_cast<std::size_t>(source + ones - 1)];
      // Runs whose output meets or overlaps go as one (pixels between
      // them cost more than a run's start, as measured).
      if (from <= end) {
        end = std::max(end, to);
        continue;
      }
      if (end >= 0) write(begin, end);
      begin = from;
      end = to;
    }
  }
  if (end >= 0) write(begin, end);
}

template <bool kEvery, typename Mixer>
void SmallParts::writeMarkedBy(const Mixer& mixer, const MarkedPixels& marked,
                               const std::uint8_t* indices, std::uint32_t* target,
                               std::ptrdiff_t pitch) const {
  const Tap* columns = columns_.data();
  const int height = static_cast<int>(rows_.size());
  const auto sourceRows = static_cast<int>(rowsFrom_.size());
  for (int y = 0; y < height; ++y) {
    const Tap row = rows_[static_cast<std::size_t>(y)];
    if (marked.rows[row.first] == 0 && (row.share == 0 || marked.rows[row.first + 1] == 0)) {
      // On to the first output row that reads the next marked source row.
      int next = row.first + 1;
      while (next < sourceRows && marked.rows[next] == 0) ++next;
      if (next == sourceRows) break;
      y = std::max(y, rowsFrom_[static_cast<std::size_t>(next)] - 1);
      continue;
    }
    std::uint32_t* out = target + y * pitch;
    const std::uint8_t* upper = indices + static_cast<std::size_t>(row.first) * kScreenWidth;
    const std::uint64_t* upperBits =
        marked.rows[row.first] != 0 ? marked.bits + row.first * MarkedPixels::kWords : nullptr;
    if (row.share == 0) {
      // Each pixel stored into the rows below that read the same row.
      const int copies = row.copies;
      if (upperBits != nullptr) {
        forEachRun(upperBits, nullptr, [&](int begin, int end) {
          // The row below this part is mostly written next too; its lines
          // are asked for now (a picture's first touch of them misses).
          if (y + copies < height) __builtin_prefetch(out + copies * pitch + begin, 1);
          for (int x = begin; x < end; ++x) {
            const std::uint32_t pixel = mixer.alone(columns[x], upper);
            for (int copy = 0; copy < copies; ++copy) out[copy * pitch + x] = pixel;
          }
        });
      }
      y += copies - 1;
      continue;
    }
    const std::uint64_t* lowerBits = marked.rows[row.first + 1] != 0
                                         ? marked.bits + (row.first + 1) * MarkedPixels::kWords
                                         : nullptr;
    if (upperBits == nullptr && lowerBits == nullptr) continue;
    const std::uint8_t* lower = upper + kScreenWidth;
    forEachRun(upperBits, lowerBits, [&](int begin, int end) {
      if (y + 1 < height) __builtin_prefetch(out + pitch + begin, 1);
      for (int x = begin; x < end; ++x) {
        const Tap& column = columns[x];
        out[x] = !kEvery && column.share == 0 ? mixer.rowsOnly(column, row, upper, lower)
                                              : mixer.four(column, row, upper, lower);
      }
    });
  }
}

}  // namespace spin
