#include "hosts/screen/two_tap_rows.h"

#include <algorithm>
#include <cstring>

#include "hosts/screen/colour_mix.h"
#include "hosts/screen/vector_rows.h"
#include "machine/display/screen_size.h"

namespace spin {
namespace {

// Four lanes of 32 bits: one vector register wherever there are any.
using Lanes = std::uint32_t __attribute__((vector_size(16)));
using Shorts = std::uint16_t __attribute__((vector_size(8)));

// Two rows' sums of one channel mixed by the row shares and rounded once,
// a vector of pixels (returned through a reference: a vector return value
// would depend on the build's vector instructions).
inline void mixLanes(const std::uint16_t* upper, const std::uint16_t* lower, std::uint32_t top,
                     std::uint32_t share, Lanes& mixed) {
  Shorts above, below;
  std::memcpy(&above, upper, sizeof above);
  std::memcpy(&below, lower, sizeof below);
  mixed = (__builtin_convertvector(above, Lanes) * top +
           __builtin_convertvector(below, Lanes) * share + 0x8000u) >>
          16;
}

// Two rows' unrounded sums mixed by the row shares and rounded once.
inline std::uint32_t mixSums(std::uint32_t upper, std::uint32_t lower, std::uint32_t top,
                             std::uint32_t share) {
  return (upper * top + lower * share + 0x8000u) >> 16;
}

// One output pixel from the rows' mixes of its source column and the next
// (not read for a share of 0): the column shares applied, rounded once.
inline std::uint32_t mixColumnSums(const std::uint32_t* redBlue, const std::uint32_t* green,
                                   std::uint32_t share) {
  const std::uint32_t rb = redBlue[0], g = green[0];
  if (share == 0) return ((rb + 0x800080u) >> 8 & 0xFF00FFu) | ((g + 0x8000u) >> 8 & 0xFF00u);
  const std::uint32_t keep = AxisTaps::kWhole - share;
  const std::uint32_t rbNext = redBlue[1], gNext = green[1];
  const std::uint32_t red = ((rb >> 16) * keep + (rbNext >> 16) * share + 0x8000u) >> 16;
  const std::uint32_t blue = ((rb & 0xFFFFu) * keep + (rbNext & 0xFFFFu) * share + 0x8000u) >> 16;
  const std::uint32_t greenMixed = ((g >> 8) * keep + (gNext >> 8) * share + 0x8000u) >> 16;
  return red << 16 | greenMixed << 8 | blue;
}

}  // namespace

bool TwoTapRows::take(const AxisTaps& axis, std::vector<Tap>& taps) {
  taps.resize(static_cast<std::size_t>(axis.outSize()));
  for (int at = 0; at < axis.outSize(); ++at) {
    const int count = axis.count(at);
    const std::uint16_t* shares = axis.shares(at);
    if (count == 1 && shares[0] == AxisTaps::kWhole) {
      taps[at] = {static_cast<std::uint16_t>(axis.first(at)), 0};
    } else if (count == 2 && shares[0] + shares[1] == AxisTaps::kWhole) {
      taps[at] = {static_cast<std::uint16_t>(axis.first(at)), shares[1]};
    } else {
      taps.clear();
      return false;
    }
  }
  return true;
}

bool TwoTapRows::prepare(const AxisTaps& columns, const AxisTaps& rows) {
  startPicture();
  if (take(columns, columns_) && take(rows, rows_)) {
    columnRedBlue_.resize(kScreenWidth);
    columnGreen_.resize(kScreenWidth);
    for (SummedRow& sums : summed_) {
      sums.red.resize(columns_.size());
      sums.green.resize(columns_.size());
      sums.blue.resize(columns_.size());
    }
    makeGroups();
    makeSourceRuns();
    for (auto& sums : groupSums_) sums.resize(groups_.size() * 3 * ColumnGroup::kColumns);
    mixedRead_.assign(kScreenHeight, false);
    for (const Tap& tap : rows_) {
      if (tap.share != 0) mixedRead_[tap.first] = mixedRead_[tap.first + 1U] = true;
    }
    // Runs pay where a source column covers two output columns or more;
    // below that each output column on its own costs fewer branches.
    bySourceColumns_ = columns_.size() >= 2 * static_cast<std::size_t>(kScreenWidth);
    useVectorCode(vectorWanted_);
    return true;
  }
  columns_.clear();
  rows_.clear();
  groups_.clear();
  return false;
}

bool TwoTapRows::useVectorCode(bool wanted) {
  vectorWanted_ = wanted;
  vector_ = wanted && vector_rows::available() && !groups_.empty();
  return vector_;
}

// Each group reads 16 source bytes from its base and 16 from the next
// column (the vector code pads the reads at the row's end); the last group
// may have fewer columns than 16, its others read the base alone. A
// shrinking scale, whose groups would span more, is left to the portable
// code.
void TwoTapRows::makeGroups() {
  groups_.clear();
  const int kColumns = ColumnGroup::kColumns;
  const int width = static_cast<int>(columns_.size());
  groups_.reserve(static_cast<std::size_t>((width + kColumns - 1) / kColumns));
  for (int x0 = 0; x0 < width; x0 += kColumns) {
    const Tap* taps = columns_.data() + x0;
    const int count = std::min(kColumns, width - x0);
    ColumnGroup group;
    group.base = taps[0].first;
    if (taps[count - 1].first - group.base >= kColumns) {
      groups_.clear();
      return;
    }
    for (int k = 0; k < kColumns; ++k) {
      group.picks[2 * k] = static_cast<std::uint8_t>(k < count ? taps[k].first - group.base : 0);
      group.picks[2 * k + 1] = 0x80;
      group.shares[k] = k < count ? taps[k].share : 0;
    }
    groups_.push_back(group);
  }
}

// The output columns of each source column, in order: first those that
// read it alone, then those that mix it with the next.
void TwoTapRows::makeSourceRuns() {
  const int width = static_cast<int>(columns_.size());
  readsFrom_.assign(kScreenWidth + 1, width);
  aloneEnd_.assign(kScreenWidth, width);
  for (int x = 0, s = 0; x < width; ++x) {
    for (; s <= columns_[x].first; ++s) readsFrom_[s] = x;
  }
  for (int s = 0; s < kScreenWidth; ++s) {
    int x = readsFrom_[s];
    while (x < readsFrom_[s + 1] && columns_[x].share == 0) ++x;
    aloneEnd_[s] = x;
  }
}

const ChannelTables& TwoTapRows::tablesOf(const std::array<std::uint32_t, 16>& colours) {
  if (!tablesMade_ || colours != tablesColours_) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      tables_.red[i] = static_cast<std::uint8_t>(colours[i] >> 16);
      tables_.green[i] = static_cast<std::uint8_t>(colours[i] >> 8);
      tables_.blue[i] = static_cast<std::uint8_t>(colours[i]);
    }
    tablesColours_ = colours;
    tablesMade_ = true;
  }
  return tables_;
}

template <typename Vector, typename Portable>
void TwoTapRows::split(int begin, int end, Vector vector, Portable portable) const {
  if (begin >= end) return;
  if (vector_) {
    vector(begin, end);
  } else {
    portable(begin, end);
  }
}

void TwoTapRows::startPicture() {
  for (SummedRow& sums : summed_) sums.row = -1;
  groupSumsRow_ = {-1, -1};
}

void TwoTapRows::writeOneRow(const std::uint8_t* source,
                             const std::array<std::uint32_t, 16>& colours, int begin, int end,
                             std::uint32_t* out) {
  split(
      begin, end,
      [&](int from, int to) {
        vector_rows::writeOneRow(groups_.data(), from, to, source, tablesOf(colours), out);
      },
      [&](int from, int to) { writeOneRowPortable(source, colours, from, to, out); });
}

// Source column by source column: its colour over the output columns
// that read it alone, then the mixes with the next one.
void TwoTapRows::writeOneRowPortable(const std::uint8_t* source,
                                     const std::array<std::uint32_t, 16>& colours, int begin,
                                     int end, std::uint32_t* out) const {
  const Tap* columns = columns_.data();
  if (!bySourceColumns_) {
    for (int x = begin; x < end; ++x) {
      const Tap tap = columns[x];
      const std::uint32_t a = colours[source[tap.first] & 15];
      out[x] =
          tap.share == 0 ? a : mixTwoColours(a, colours[source[tap.first + 1] & 15], tap.share);
    }
    return;
  }
  for (int x = begin, s = begin < end ? columns[begin].first : 0; x < end; ++s) {
    const int alone = std::min(end, aloneEnd_[s]), next = std::min(end, readsFrom_[s + 1]);
    const std::uint32_t a = colours[source[s] & 15];
    for (; x < alone; ++x) out[x] = a;
    if (x < next) {
      const std::uint32_t b = colours[source[s + 1] & 15];
      for (; x < next; ++x) out[x] = mixTwoColours(a, b, columns[x].share);
    }
  }
}

void TwoTapRows::sumColumns(const std::uint8_t* indices, int row,
                            const std::array<std::uint32_t, 16>& colours, int begin, int end) {
  SummedRow& sums = summed_[static_cast<std::size_t>(row & 1)];
  sums.row = row;
  const std::uint8_t* source = indices + static_cast<std::size_t>(row) * kScreenWidth;
  const Tap* columns = columns_.data();
  std::uint16_t* red = sums.red.data();
  std::uint16_t* green = sums.green.data();
  std::uint16_t* blue = sums.blue.data();
  for (int x = begin; x < end; ++x) {
    const Tap tap = columns[x];
    const std::uint32_t a = colours[source[tap.first] & 15];
    // One source pixel is a whole share of it (the next is not read: the
    // last column has none).
    const std::uint32_t b = tap.share == 0 ? a : colours[source[tap.first + 1] & 15];
    const std::uint32_t keep = AxisTaps::kWhole - tap.share;
    const std::uint32_t redBlue = (a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * tap.share;
    red[x] = static_cast<std::uint16_t>(redBlue >> 16);
    blue[x] = static_cast<std::uint16_t>(redBlue);
    green[x] = static_cast<std::uint16_t>((a >> 8 & 0xFFu) * keep + (b >> 8 & 0xFFu) * tap.share);
  }
}

// Mixed pixels come out with the top byte 0, as every mixed pixel does.
void TwoTapRows::writeTwoRows(int upper, std::uint32_t lowerShare, int begin, int end,
                              std::uint32_t* out) const {
  const SummedRow& above = summed_[static_cast<std::size_t>(upper & 1)];
  const SummedRow& below = summed_[static_cast<std::size_t>((upper + 1) & 1)];
  const std::uint32_t top = AxisTaps::kWhole - lowerShare;
  constexpr int kLanes = sizeof(Lanes) / sizeof(std::uint32_t);
  int x = begin;
  for (; x + kLanes <= end; x += kLanes) {
    Lanes red, green, blue;
    mixLanes(&above.red[x], &below.red[x], top, lowerShare, red);
    mixLanes(&above.green[x], &below.green[x], top, lowerShare, green);
    mixLanes(&above.blue[x], &below.blue[x], top, lowerShare, blue);
    const Lanes pixels = red << 16 | green << 8 | blue;
    std::memcpy(out + x, &pixels, sizeof pixels);
  }
  for (; x < end; ++x) {
    out[x] = mixSums(above.red[x], below.red[x], top, lowerShare) << 16 |
             mixSums(above.green[x], below.green[x], top, lowerShare) << 8 |
             mixSums(above.blue[x], below.blue[x], top, lowerShare);
  }
}

// The rows mixed first for each source column the output columns read,
// then the columns: the same sums, with one column's rows mixed once.
void TwoTapRows::writeTwoRowsByColumns(const std::uint8_t* upper, std::uint32_t lowerShare,
                                       const std::array<std::uint32_t, 16>& colours, int begin,
                                       int end, std::uint32_t* out) {
  split(
      begin, end,
      [&](int from, int to) {
        vector_rows::writeTwoRows(groups_.data(), from, to, upper, lowerShare, tablesOf(colours),
                                  out);
      },
      [&](int from, int to) { writeTwoRowsPortable(upper, lowerShare, colours, from, to, out); });
}

void TwoTapRows::writeTwoRowsPortable(const std::uint8_t* upper, std::uint32_t lowerShare,
                                      const std::array<std::uint32_t, 16>& colours, int begin,
                                      int end, std::uint32_t* out) {
  if (begin >= end) return;
  const std::uint8_t* lower = upper + kScreenWidth;
  const Tap* columns = columns_.data();
  const int first = columns[begin].first;
  const int last = std::min(kScreenWidth - 1, columns[end - 1].first + 1);
  const std::uint32_t top = AxisTaps::kWhole - lowerShare;
  std::uint32_t* redBlue = columnRedBlue_.data();
  std::uint32_t* green = columnGreen_.data();
  for (int s = first; s <= last; ++s) {
    const std::uint32_t a = colours[upper[s] & 15], c = colours[lower[s] & 15];
    redBlue[s] = (a & 0xFF00FFu) * top + (c & 0xFF00FFu) * lowerShare;
    green[s] = (a & 0xFF00u) * top + (c & 0xFF00u) * lowerShare;
  }
  if (!bySourceColumns_) {
    for (int x = begin; x < end; ++x) {
      const Tap tap = columns[x];
      out[x] = mixColumnSums(redBlue + tap.first, green + tap.first, tap.share);
    }
    return;
  }
  for (int x = begin, s = first; x < end; ++s) {
    const int alone = std::min(end, aloneEnd_[s]), next = std::min(end, readsFrom_[s + 1]);
    if (x < alone) {
      const std::uint32_t pixel = mixColumnSums(redBlue + s, green + s, 0);
      for (; x < alone; ++x) out[x] = pixel;
    }
    for (; x < next; ++x) out[x] = mixColumnSums(redBlue + s, green + s, columns[x].share);
  }
}

void TwoTapRows::writeWhole(const std::uint8_t* indices,
                            const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                            std::ptrdiff_t pitch) {
  startPicture();
  const ChannelTables& tables = tablesOf(colours);
  const int width = static_cast<int>(columns_.size());
  const auto sumsOf = [&](int row) {
    std::vector<std::uint16_t>& sums = groupSums_[static_cast<std::size_t>(row & 1)];
    int& held = groupSumsRow_[static_cast<std::size_t>(row & 1)];
    if (held != row) {
      vector_rows::sumRow(groups_.data(), static_cast<int>(groups_.size()),
                          indices + static_cast<std::size_t>(row) * kScreenWidth, tables,
                          sums.data());
      held = row;
    }
    return sums.data();
  };
  int copySource = -1;
  const std::uint32_t* copyFrom = nullptr;
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Tap tap = rows_[y];
    std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * pitch;
    if (tap.share != 0) {
      vector_rows::writeMixedSums(sumsOf(tap.first), sumsOf(tap.first + 1), tap.share, width, out);
      continue;
    }
    if (tap.first == copySource) {
      std::memcpy(out, copyFrom, static_cast<std::size_t>(width) * sizeof *out);
      continue;
    }
    if (mixedRead_[tap.first]) {
      vector_rows::writeSummedRow(sumsOf(tap.first), width, out);
    } else {
      vector_rows::writeOneRow(groups_.data(), 0, width,
                               indices + static_cast<std::size_t>(tap.first) * kScreenWidth, tables,
                               out);
    }
    copySource = tap.first;
    copyFrom = out;
  }
}

}  // namespace spin
