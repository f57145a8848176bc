#include "hosts/screen/palette_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "hosts/screen/changed_bytes.h"
#include "hosts/screen/colour_mix.h"
#include "machine/display/screen_size.h"

namespace spin {
namespace {

constexpr int kSourceWidth = kScreenWidth;
constexpr int kMaxBlockRows = kScreenHeight / PaletteScaler::kBlockSize;
constexpr int kRowWords = kSourceWidth / 64;  // a source row's pixels as bits
static_assert(kSourceWidth % 64 == 0);
static_assert(kRowWords == MarkedPixels::kWords, "the small parts read the marked rows as kept");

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

// Changed source pixels from one in this many on, the rows are written
// with the row writer; fewer go through the small parts.
constexpr int kDenseShare = 8;

// The set bits of a block row's pixels (the build's baseline instructions
// have no count of its own: the library's would be a call).
inline int bitsSet(unsigned eight) {
  eight -= (eight >> 1) & 0x55u;
  eight = (eight & 0x33u) + ((eight >> 2) & 0x33u);
  return static_cast<int>((eight + (eight >> 4)) & 0x0Fu);
}

static_assert(PaletteScaler::kBlockSize == 8, "a block row is read as one 64-bit word");

// From all but one in this many blocks marked, the whole area is written.
constexpr int kNearlyAllShare = 16;
// From one in this many marked, the vector code writes the whole area.
constexpr int kWholeWrittenShare = 2;

std::ptrdiff_t markedBlocks(const std::uint8_t* changedBlocks, int blocks) {
  return std::count_if(changedBlocks, changedBlocks + blocks,
                       [](std::uint8_t block) { return block != 0; });
}

// Parts at least this wide mix rows before columns (the small parts over
// single changed points go pixel by pixel).
constexpr int kMixColumnsFrom = 32;

// What putting a part costs beyond its pixels, in pixels: a request, its
// clipping and its start. A shared-memory put on a software X server costs
// 0.4 to 0.7 us besides its pixels, and the client about 0.12 us more; a
// pixel costs 0.15 to 0.3 ns on an image of 1366 x 768, 0.6 ns on one of
// 3840 x 2160 (its pixels are seldom in a cache).
constexpr std::int64_t kPartCost = 2048;
constexpr std::int64_t kLargePartCost = 1024;
constexpr std::int64_t kLargeArea = 2048 * 1536;

// The first source column from `from` whose bit is set (or clear), or the
// row's width when there is none.
int findColumn(const std::uint64_t* words, int from, bool set) {
  while (from < kSourceWidth) {
    const int i = from >> 6;
    const std::uint64_t word = (set ? words[i] : ~words[i]) & (~0ull << (from & 63));
    if (word != 0) return (i << 6) + std::countr_zero(word);
    from = (i + 1) << 6;
  }
  return kSourceWidth;
}

std::int64_t pixelsOf(const FitRect& r) {
  return static_cast<std::int64_t>(r.w) * r.h;
}

inline FitRect unite(const FitRect& a, const FitRect& b) {
  if (a.w == 0) return b;
  if (b.w == 0) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

// The box around the output over a block's changed pixels, grown row by
// row; empty while nothing is in it.
struct Bounds {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
  void add(int x, int y, int endX, int endY) {
    if (endX <= x || endY <= y) return;
    if (empty) {
      left = x, top = y, right = endX, bottom = endY;
      empty = false;
      return;
    }
    left = std::min(left, x), right = std::max(right, endX);
    top = std::min(top, y), bottom = std::max(bottom, endY);
  }
  FitRect rect() const {
    return empty ? FitRect{} : FitRect{left, top, right - left, bottom - top};
  }
};

}  // namespace

FitRect PaletteScaler::areaOf(ScaleMode mode, int outputWidth, int outputHeight) {
  const FitRect fitted = letterbox(outputWidth, outputHeight);
  if (mode != ScaleMode::kWhole) return fitted;
  const int factor = std::min(outputWidth / kSourceWidth, outputHeight / kScreenHeight);
  if (factor < 1) return fitted;
  FitRect box;
  box.w = kSourceWidth * factor;
  box.h = kScreenHeight * factor;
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
  partCost_ = pixelsOf(area_) >= kLargeArea ? kLargePartCost : kPartCost;
  smallParts_ = small_.prepare(columns_, rows_);
  // The row writer needs an enlarged picture: a smaller one leaves source
  // pixels that no output pixel reads.
  twoTapsOnly_ = smallParts_ && area_.w >= kSourceWidth && area_.h >= sourceHeight &&
                 twoTaps_.prepare(columns_, rows_);
  // A run costs about as much as this many output pixels worked out again.
  constexpr int kRunCost = 32;
  joinDoublings_ = 1;
  while (joinDoublings_ < 5 && ((2 << joinDoublings_) - 1) * area_.w <= kRunCost * kSourceWidth) {
    ++joinDoublings_;
  }
  // Area-weighted shares leave most of a mixed row's pixels on one source
  // column, which is then mixed once; smooth ones mix nearly every pixel
  // anew, where each source row's column sums are the cheaper start.
  byColumns_ = mode != ScaleMode::kSmooth;
  changedBits_.resize(static_cast<std::size_t>(kMaxBlockRows) * kBlockSize * kRowWords);
  rowChanged_.resize(static_cast<std::size_t>(kMaxBlockRows) * kBlockSize);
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
  // Where nearly every block may have changed (a busy picture), the rows
  // written whole cost less than marking the changed pixels first, and
  // put no more: those pixels' parts cover the area all the same.
  const int blocks = (sourceHeight_ + kBlockSize - 1) / kBlockSize * kBlockColumns;
  const std::ptrdiff_t marked =
      changedBlocks == nullptr ? blocks : markedBlocks(changedBlocks, blocks);
  const bool nearlyAll = changedBlocks != nullptr && twoTapsOnly_ &&
                         marked * kNearlyAllShare >= blocks * (kNearlyAllShare - 1);
  if (changedBlocks != nullptr && !wholeDue_ && !nearlyAll && twoTapsOnly_ &&
      twoTaps_.vectorCode() && marked * kWholeWrittenShare >= blocks) {
    // The vector code writes a whole picture for less than the changed
    // pixels of this many blocks cost to find and write one by one; only
    // the marked blocks' output is put.
    writeRows(true, indices, colours, target, pitch);
    partsOfBlocks(changedBlocks);
    shown_.assign(indices, indices + static_cast<std::size_t>(kSourceWidth) * sourceHeight_);
  } else if (changedBlocks == nullptr || wholeDue_ || nearlyAll) {
    rects_.push_back({0, 0, area_.w, area_.h});
    if (twoTapsOnly_) {
      writeRows(true, indices, colours, target, pitch);
    } else {
      convertRect(rects_.back(), indices, colours, target, pitch);
    }
    shown_.assign(indices, indices + static_cast<std::size_t>(kSourceWidth) * sourceHeight_);
    wholeDue_ = false;
  } else if (twoTapsOnly_) {
    // The changed pixels are marked first, then written output row by
    // output row: each output pixel once, its rows in one pass.
    convertChangedRows(indices, colours, changedBlocks, target, pitch);
  } else {
    convertChanged(indices, colours, changedBlocks, target, pitch);
  }
  shownColours_ = colours;
  return rects_;
}

inline unsigned PaletteScaler::takeChangedPixels(int y, int left,
                                                 const ColourChangeTest& changedColours,
                                                 const std::uint8_t* indices) {
  const std::size_t at = static_cast<std::size_t>(y) * kSourceWidth + left;
  const std::uint8_t* now = indices + at;
  std::uint8_t* before = shown_.data() + at;
  std::uint64_t nowBytes = 0, beforeBytes = 0;
  std::memcpy(&nowBytes, now, sizeof nowBytes);
  std::memcpy(&beforeBytes, before, sizeof beforeBytes);
  // Most rows of a marked block are background as before.
  if ((nowBytes | beforeBytes) == 0) return changedColours.background();
  const unsigned changed = changedColours.changed(nowBytes, beforeBytes);
  if (changed != 0) std::memcpy(before, now, kBlockSize);
  return changed;
}

// Blocks with changed pixels side by side in a block row become one part
// where that adds fewer pixels than a part of its own costs to put.
void PaletteScaler::convertChanged(const std::uint8_t* indices,
                                   const std::array<std::uint32_t, 16>& colours,
                                   const std::uint8_t* changedBlocks, std::uint32_t* target,
                                   std::ptrdiff_t pitch) {
  const ColourChangeTest changedColours(coloursChanged(colours));
  const int blockRows = (sourceHeight_ + kBlockSize - 1) / kBlockSize;
  for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
    const std::uint8_t* row = changedBlocks + static_cast<std::size_t>(blockRow) * kBlockColumns;
    FitRect run;
    for (int block = 0; block < kBlockColumns; ++block) {
      if (row[block] == 0) continue;
      joinPart(run, convertBlock(block, blockRow, changedColours, indices, colours, target, pitch));
    }
    if (run.w != 0) rects_.push_back(run);
  }
}

std::uint16_t PaletteScaler::coloursChanged(const std::array<std::uint32_t, 16>& colours) const {
  std::uint16_t changed = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] != shownColours_[i]) changed |= static_cast<std::uint16_t>(1u << i);
  }
  return changed;
}

// Each marked block's output, joined along its block row as the changed
// pixels' parts are.
void PaletteScaler::partsOfBlocks(const std::uint8_t* changedBlocks) {
  const int blockRows = (sourceHeight_ + kBlockSize - 1) / kBlockSize;
  for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
    const std::uint8_t* row = changedBlocks + static_cast<std::size_t>(blockRow) * kBlockColumns;
    const int top = rows_.outBegin(blockRow * kBlockSize);
    const int bottom = rows_.outEnd(std::min(sourceHeight_, (blockRow + 1) * kBlockSize) - 1);
    FitRect run;
    for (int block = 0; block < kBlockColumns; ++block) {
      if (row[block] == 0) continue;
      const int left = columns_.outBegin(block * kBlockSize);
      const int right = columns_.outEnd(block * kBlockSize + kBlockSize - 1);
      joinPart(run, {left, top, right - left, bottom - top});
    }
    if (run.w != 0) rects_.push_back(run);
  }
}

// Blocks without changes between two parts do not end the run: the
// scattered points of a ring leave a few between most of its parts, and the
// image holds their pixels up to date, so a put over them shows them as
// they are.
void PaletteScaler::joinPart(FitRect& run, const FitRect& part) {
  if (part.w == 0) return;
  const FitRect united = unite(run, part);
  if (pixelsOf(united) <= pixelsOf(run) + pixelsOf(part) + partCost_) {
    run = united;
  } else {
    rects_.push_back(run);
    run = part;
  }
}

// The same parts as convertChanged, but the pixels are only marked there
// and then worked out output row by output row, each once.
void PaletteScaler::convertChangedRows(const std::uint8_t* indices,
                                       const std::array<std::uint32_t, 16>& colours,
                                       const std::uint8_t* changedBlocks, std::uint32_t* target,
                                       std::ptrdiff_t pitch) {
  const ColourChangeTest changedColours(coloursChanged(colours));
  std::fill(rowChanged_.begin(), rowChanged_.end(), std::uint8_t{0});
  changedPixels_ = 0;
  const int blockRows = (sourceHeight_ + kBlockSize - 1) / kBlockSize;
  for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
    const std::uint8_t* row = changedBlocks + static_cast<std::size_t>(blockRow) * kBlockColumns;
    if (std::all_of(row, row + kBlockColumns, [](std::uint8_t b) { return b == 0; })) continue;
    const int top = blockRow * kBlockSize;
    const int bottom = std::min(sourceHeight_, top + kBlockSize);
    std::fill(changedBits_.begin() + static_cast<std::ptrdiff_t>(top) * kRowWords,
              changedBits_.begin() + static_cast<std::ptrdiff_t>(bottom) * kRowWords, 0);
    markBlockRow(blockRow, row, changedColours, indices);
  }
  // A few changed points are cheaper on their own; rows pay off where
  // their output pixels would be worked out several times over.
  if (changedPixels_ * kDenseShare >= kSourceWidth * sourceHeight_) {
    writeRows(false, indices, colours, target, pitch);
  } else {
    writeParts(indices, colours, target, pitch);
  }
}

// The output over the marked pixels, output row by output row.
void PaletteScaler::writeParts(const std::uint8_t* indices,
                               const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                               std::ptrdiff_t pitch) {
  small_.writeMarked({changedBits_.data(), rowChanged_.data()}, indices, colours, target, pitch);
}

// Source row by source row, each row's marked blocks in order: the reads
// go along the rows, as the memory holds them, not down each block.
void PaletteScaler::markBlockRow(int blockRow, const std::uint8_t* marks,
                                 const ColourChangeTest& changedColours,
                                 const std::uint8_t* indices) {
  std::array<std::uint8_t, kBlockColumns> blocks{};
  int count = 0;
  for (int block = 0; block < kBlockColumns; ++block) {
    if (marks[block] != 0)
      blocks[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(block);
  }
  // Per marked block: its columns with a changed pixel, its first and last
  // such rows.
  std::array<std::uint8_t, kBlockColumns> columns{};
  std::array<int, kBlockColumns> first{}, last{};
  const int top = blockRow * kBlockSize;
  const int bottom = std::min(sourceHeight_, top + kBlockSize);
  for (int y = top; y < bottom; ++y) {
    std::uint64_t* bits = changedBits_.data() + static_cast<std::size_t>(y) * kRowWords;
    for (int i = 0; i < count; ++i) {
      const int left = blocks[static_cast<std::size_t>(i)] * kBlockSize;
      const unsigned changed = takeChangedPixels(y, left, changedColours, indices);
      if (changed == 0) continue;
      bits[left >> 6] |= std::uint64_t{changed} << (left & 63);
      rowChanged_[static_cast<std::size_t>(y)] = 1;
      changedPixels_ += bitsSet(changed);
      const auto at = static_cast<std::size_t>(i);
      if (columns[at] == 0) first[at] = y;
      columns[at] = static_cast<std::uint8_t>(columns[at] | changed);
      last[at] = y;
    }
  }
  // Output positions grow with source positions, and every source
  // position is read (an enlargement): the outer changed pixels bound
  // the rest.
  FitRect run;
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (columns[at] == 0) continue;
    const int left = blocks[at] * kBlockSize;
    const int x = columns_.outBegin(left + std::countr_zero(unsigned{columns[at]}));
    const int end = columns_.outEnd(left + std::bit_width(unsigned{columns[at]}) - 1);
    const int y = rows_.outBegin(first[at]);
    joinPart(run, {x, y, end - x, rows_.outEnd(last[at]) - y});
  }
  if (run.w != 0) rects_.push_back(run);
}

using RowBits = std::array<std::uint64_t, kRowWords>;

// The changed pixels of source row y (none beyond the picture), or all.
void PaletteScaler::rowBits(bool all, int y, RowBits& bits) const {
  if (all) {
    bits.fill(~0ull);
  } else if (y >= 0 && y < sourceHeight_ && rowChanged_[static_cast<std::size_t>(y)] != 0) {
    const std::uint64_t* row = changedBits_.data() + static_cast<std::size_t>(y) * kRowWords;
    std::copy(row, row + kRowWords, bits.begin());
  } else {
    bits.fill(0);
  }
}

namespace {

// Gaps of fewer than 2^doublings clear bits between set ones are filled:
// a run's start costs more than a few pixels worked out again.
void joinShortGaps(RowBits& bits, int doublings) {
  // Each bit spread up (to higher columns) and down by 2^doublings - 1; a
  // clear bit with set ones on both sides within that lies in a gap.
  RowBits up = bits, down = bits;
  for (int shift = 1; shift < 1 << doublings; shift *= 2) {
    RowBits nextUp = up, nextDown = down;
    for (int i = 0; i < kRowWords; ++i) {
      nextUp[i] |= up[i] << shift | (i > 0 ? up[i - 1] >> (64 - shift) : 0);
      nextDown[i] |= down[i] >> shift | (i + 1 < kRowWords ? down[i + 1] << (64 - shift) : 0);
    }
    up = nextUp;
    down = nextDown;
  }
  for (int i = 0; i < kRowWords; ++i) bits[i] |= up[i] & down[i];
}

}  // namespace

// Calls write(begin, end) for the output columns over each run of set bits.
template <typename Write>
void PaletteScaler::forEachRun(const RowBits& bits, Write write) const {
  for (int first = findColumn(bits.data(), 0, true); first < kSourceWidth;) {
    const int end = findColumn(bits.data(), first, false);
    write(columns_.outBegin(first), columns_.outEnd(end - 1));
    first = findColumn(bits.data(), end, true);
  }
}

// Source row y's column sums, over every column a mixing output row reads
// it for: the changes of the rows above and below too.
void PaletteScaler::sumRow(bool all, int y, const std::uint8_t* indices,
                           const std::array<std::uint32_t, 16>& colours) {
  RowBits bits{}, near{};
  for (int row = y - 1; row <= y + 1; ++row) {
    rowBits(all, row, near);
    for (int i = 0; i < kRowWords; ++i) bits[i] |= near[i];
  }
  joinShortGaps(bits, joinDoublings_);
  forEachRun(bits,
             [&](int begin, int end) { twoTaps_.sumColumns(indices, y, colours, begin, end); });
}

// The runs of changed source columns become output column ranges; an
// output row that reads one source row copies the row above where that
// read the same one.
void PaletteScaler::writeRows(bool all, const std::uint8_t* indices,
                              const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                              std::ptrdiff_t pitch) {
  if (all && twoTaps_.vectorCode()) {
    twoTaps_.writeWhole(indices, colours, target, pitch);
    return;
  }
  twoTaps_.startPicture();
  // The vector code mixes rows straight from the indices in every mode.
  const bool byColumns = byColumns_ || twoTaps_.vectorCode();
  int copyFrom = -1, copySource = -1;
  RowBits bits{}, lower{};
  for (int y = 0; y < area_.h; ++y) {
    const TwoTapRows::Tap tap = twoTaps_.row(y);
    const int upper = tap.first;
    const bool mixed = tap.share != 0;
    if (!all && rowChanged_[upper] == 0 && !(mixed && rowChanged_[upper + 1] != 0)) continue;
    rowBits(all, upper, bits);
    if (mixed) {
      rowBits(all, upper + 1, lower);
      for (int i = 0; i < kRowWords; ++i) bits[i] |= lower[i];
      if (!byColumns) {
        for (const int row : {upper, upper + 1}) {
          if (!twoTaps_.summed(row)) sumRow(all, row, indices, colours);
        }
      }
    }
    if (!all) joinShortGaps(bits, joinDoublings_);  // all: one run, no gaps
    std::uint32_t* out = target + y * pitch;
    const bool copy = !mixed && upper == copySource;
    const std::uint8_t* source = indices + static_cast<std::size_t>(upper) * kSourceWidth;
    forEachRun(bits, [&](int begin, int end) {
      if (copy) {
        std::memcpy(out + begin, target + copyFrom * pitch + begin,
                    static_cast<std::size_t>(end - begin) * sizeof(std::uint32_t));
      } else if (mixed) {
        if (byColumns) {
          twoTaps_.writeTwoRowsByColumns(source, tap.share, colours, begin, end, out);
        } else {
          twoTaps_.writeTwoRows(upper, tap.share, begin, end, out);
        }
      } else {
        twoTaps_.writeOneRow(source, colours, begin, end, out);
      }
    });
    if (!mixed) {
      copyFrom = y;
      copySource = upper;
    }
  }
}

// Each run of changed pixels in a source row of the block: the output
// pixels that read them, worked out again.
FitRect PaletteScaler::convertBlock(int blockColumn, int blockRow,
                                    const ColourChangeTest& changedColours,
                                    const std::uint8_t* indices,
                                    const std::array<std::uint32_t, 16>& colours,
                                    std::uint32_t* target, std::ptrdiff_t pitch) {
  Bounds covered;
  const int left = blockColumn * kBlockSize;
  const int bottom = std::min(sourceHeight_, (blockRow + 1) * kBlockSize);
  for (int y = blockRow * kBlockSize; y < bottom; ++y) {
    unsigned changed = takeChangedPixels(y, left, changedColours, indices);
    if (changed == 0) continue;
    const int top = rows_.outBegin(y), end = rows_.outEnd(y);
    while (changed != 0) {
      const int first = std::countr_zero(changed);
      const int length = std::countr_one(changed >> first);
      changed &= ~(((1u << length) - 1) << first);
      const int x = columns_.outBegin(left + first);
      const FitRect part{x, top, columns_.outEnd(left + first + length - 1) - x, end - top};
      if (part.w <= 0 || part.h <= 0) continue;
      convertRect(part, indices, colours, target, pitch);
      covered.add(part.x, part.y, part.x + part.w, part.y + part.h);
    }
  }
  return covered.rect();
}

void PaletteScaler::convertRect(const FitRect& rect, const std::uint8_t* indices,
                                const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                                std::ptrdiff_t pitch) {
  if (smallParts_) {
    small_.write(rect, indices, colours, target, pitch);
    return;
  }
  const int right = rect.x + rect.w, bottom = rect.y + rect.h;
  for (int y = rect.y; y < bottom; ++y) {
    std::uint32_t* out = target + y * pitch;
    const int rowCount = rows_.count(y);
    const int sourceRow = rows_.first(y);
    if (rowCount == 1) {
      // The output rows below that show the same source row whole get each
      // pixel as it is worked out: most parts are a few pixels wide, where
      // copying rows afterwards costs a call per row.
      int rows = 1;
      while (y + rows < bottom && rows_.count(y + rows) == 1 &&
             rows_.first(y + rows) == sourceRow) {
        ++rows;
      }
      const auto store = [&](int x, std::uint32_t pixel) {
        for (int row = 0; row < rows; ++row) out[row * pitch + x] = pixel;
      };
      const std::uint8_t* source = indices + static_cast<std::size_t>(sourceRow) * kSourceWidth;
      for (int x = rect.x; x < right; ++x) {
        const int column = columns_.first(x);
        const int count = columns_.count(x);
        if (count == 1) {
          store(x, colours[source[column] & 15]);
        } else if (count == 2) {
          const std::uint16_t* shares = columns_.shares(x);
          store(x, mixTwoColours(colours[source[column] & 15], colours[source[column + 1] & 15],
                                 shares[1]));
        } else {
          Sums sums;
          const std::uint16_t* shares = columns_.shares(x);
          for (int k = 0; k < count; ++k) {
            sums.add(colours[source[column + k] & 15], shares[k] * AxisTaps::kWhole);
          }
          store(x, sums.pixel());
        }
      }
      y += rows - 1;
      continue;
    }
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
        out[x] = mixTwoColours(colours[upper[column] & 15],
                               colours[upper[column + kSourceWidth] & 15], rowShares[1]);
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
