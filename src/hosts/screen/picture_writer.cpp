/*
 * Turns rows of palette indices into 32-bit pixels, either repeated by whole factors or stretched
 * vertically by mixing neighbouring rows, or lists the changed pixels as runs of one index.
 * startPicture comes first for each picture: it takes the colours, notes which differ from the
 * last ones and says whether the output still holds the last picture. The scaled and blended
 * writers then skip unchanged pixels where the output was kept, and record the indices they wrote
 * in shown_. The run path splits this in two: collectChanged only compares with shown_, and
 * takeChanged brings it up to date afterwards.
 */
#include "hosts/screen/picture_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "hosts/screen/screen_fit.h"
#include "machine/display/emulated_display.h"
#include "machine/display/screen_size.h"

namespace spin {

// Outside text mode the result points at the display's own pixels and the vector is left alone. In
// text mode it points into the vector, so the picture holds only until that vector is resized or
// destroyed.
IndexPicture indexPictureOf(const EmulatedDisplay& display, std::vector<std::uint8_t>& indices) {
  if (!display.isTextMode()) return {display.shownPixels(), display.width(), display.height()};
  display.renderIndices(indices);
  return {indices.data(), display.width(), display.height()};
}

// Weight runs from 0 to 256: 256 gives a exactly and 0 gives b. Fractions are dropped, so a
// channel of 255 mixed with 0 at weight 128 gives 255 * 128 >> 8 = 127.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // Two bytes at a time, each in a 16-bit lane that its product fits in.
  const std::uint32_t rest = 256 - weight;
  // The two weights add up to 256, so a lane holds at most 255 * 256 = 65280 and never carries
  // into the next one.
  const std::uint32_t low =
      (((a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
  // These bytes are shifted down before multiplying, so their results already sit in the upper
  // byte of each lane and need masking but no shift back.
  const std::uint32_t high =
      (((a >> 8) & 0x00FF00FFu) * weight + ((b >> 8) & 0x00FF00FFu) * rest) & 0xFF00FF00u;
  return low | high;
}

namespace {

// One row: pixelAt(x) for x in [0, width), each repeated kScale times.
template <int kScale, typename PixelAt>
void spreadRow(int width, const PixelAt& pixelAt, std::uint32_t* out) {
  if constexpr (kScale == 2) {
    // Both copies in one store.
    for (int x = 0; x < width; ++x) {
      // The multiplication puts the pixel in both halves of the word: 0x00112233 becomes
      // 0x0011223300112233. As the halves are equal, byte order does not matter.
      const std::uint64_t pair = std::uint64_t{pixelAt(x)} * 0x0000000100000001u;
      std::memcpy(out + 2 * x, &pair, sizeof pair);
    }
  } else {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixelAt(x);
      for (int copy = 0; copy < kScale; ++copy) out[kScale * x + copy] = pixel;
    }
  }
}

// Picks a loop with the scale fixed at compile time for 1 to 4. Larger scales take the general
// loop, and a scale of zero writes nothing.
template <typename PixelAt>
void spreadRow(int width, int scale, const PixelAt& pixelAt, std::uint8_t* out) {
  auto* pixels = reinterpret_cast<std::uint32_t*>(out);
  switch (scale) {
    case 1:
      spreadRow<1>(width, pixelAt, pixels);
      return;
    case 2:
      spreadRow<2>(width, pixelAt, pixels);
      return;
    case 3:
      spreadRow<3>(width, pixelAt, pixels);
      return;
    case 4:
      spreadRow<4>(width, pixelAt, pixels);
      return;
    default:
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = pixelAt(x);
        for (int copy = 0; copy < scale; ++copy) *pixels++ = pixel;
      }
  }
}

// Bit i set where byte i of eight (in memory order on a little-endian
// machine) is not 0.
unsigned nonzeroBytes(std::uint64_t eight) {
  // Adding 0x7F to the low seven bits reaches the top bit unless they are all zero: 0x03 gives
  // 0x82, 0x00 gives 0x7F. The sum is at most 0xFE, so no byte carries into its neighbour; a byte
  // of 0x80 is caught by the OR with the input.
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  // The top bit of each byte: set when any bit of it is.
  std::uint64_t top = (((eight & kLow7) + kLow7) | eight) & ~kLow7;
  // Gathered into the top byte, the lowest byte's bit lowest.
  return static_cast<unsigned>(((top >> 7) * 0x0102040810204080ull) >> 56);
}

// Colours sliding: every index but the background's changes.
constexpr unsigned kAllButBackground = 0xFFFEu;

// The pitch is in bytes. Widening before the multiplication keeps the offset from overflowing an
// int.
std::uint8_t* rowAt(std::uint8_t* out, int pitch, int row) {
  return out + static_cast<std::ptrdiff_t>(row) * pitch;
}

}  // namespace

// shown_ has room for a full screen, so pictures must not be larger. A zero in mixesMade_ stands
// for a table not yet made, which is why startPicture never leaves the generation at 0 after a
// change.
PictureWriter::PictureWriter()
    : shown_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0),
      mixes_(static_cast<std::size_t>(kWeights) * kPairs),
      mixesMade_(kWeights, 0),
      runStartingAt_(kScreenWidth, 0) {}

// With keep set, the writers leave pixels alone whose index and colour are unchanged, so the
// output must still hold what was last written there. Without it they write every pixel of the
// part.
void PictureWriter::startPicture(const std::array<std::uint32_t, 16>& colours, bool keep) {
  changedIndices_ = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Compared before colours_ is overwritten below. If only colours 1 and 4 differ, the mask is
    // 0x12.
    if (colours[i] != colours_[i]) changedIndices_ |= 1u << i;
  }
  keep_ = keep;
  if (changedIndices_ == 0) return;
  colours_ = colours;
  // A new generation makes every mix table stale at once without touching any. When the counter
  // wraps to 0, old stamps could match again, so all are cleared and counting restarts at 1.
  if (++generation_ == 0) {
    std::fill(mixesMade_.begin(), mixesMade_.end(), 0);
    generation_ = 1;
  }
}

// Compares a row in groups of eight and rewrites a group when any of its pixels changed index or
// shows a changed colour. The new indices go into shown as the group is written.
void PictureWriter::writeScaledRow(const std::uint8_t* in, std::uint8_t* shown, int width,
                                   int scaleX, int scaleY, std::uint8_t* out, int pitch) const {
  constexpr int kGroup = 8;
  // The quick test below looks at indices alone, so it holds only while colour 0 is the same as
  // before.
  const bool backgroundKept = (changedIndices_ & 1u) == 0;
  for (int x = 0; x < width; x += kGroup) {
    const int count = std::min(kGroup, width - x);
    // Background as it was, eight pixels at a time.
    if (backgroundKept && count == kGroup) {
      std::uint64_t now = 0, before = 0;
      std::memcpy(&now, in + x, kGroup);
      std::memcpy(&before, shown + x, kGroup);
      if ((now | before) == 0) continue;
    }
    bool changed = false;
    for (int i = 0; i < count; ++i) {
      const unsigned index = in[x + i] & 15u;
      changed |= index != shown[x + i] || (changedIndices_ >> index & 1u) != 0;
    }
    if (!changed) continue;
    // A group is written whole: its pixels share the same few cache lines.
    std::memcpy(shown + x, in + x, static_cast<std::size_t>(count));
    // The offset is in bytes, four to an output pixel.
    std::uint8_t* first = out + static_cast<std::ptrdiff_t>(x) * scaleX * 4;
    spreadRow(
        count, scaleX, [&](int i) { return colours_[in[x + i] & 15]; }, first);
    const auto bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(scaleX) * 4;
    // The other output rows of this source row are copies of the first, limited to the group's
    // bytes so that skipped groups stay untouched.
    for (int row = 1; row < scaleY; ++row) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(row) * pitch, first, bytes);
    }
  }
}

// Mixed colours for every pair of indices at one weight, made on first use after a colour change.
// The upper index sits in the high four bits: entry 0x3A mixes colour 3, at the given weight, with
// colour 10.
const std::uint32_t* PictureWriter::mixTable(int weight) {
  std::uint32_t* table = mixes_.data() + static_cast<std::ptrdiff_t>(weight) * kPairs;
  std::uint32_t& made = mixesMade_[static_cast<std::size_t>(weight)];
  if (made != generation_) {
    for (std::size_t pair = 0; pair < kPairs; ++pair) {
      table[pair] =
          mixPixel(colours_[pair >> 4], colours_[pair & 15], static_cast<std::uint32_t>(weight));
    }
    made = generation_;
  }
  return table;
}

// Works out which source rows each output row mixes, and the reverse: the first and last output
// row that shows each source row. The tables are kept until either height changes.
void PictureWriter::prepareStretch(int sourceRows, int outRows) {
  if (sourceRows == stretchFrom_ && outRows == stretchTo_) return;
  stretchFrom_ = sourceRows;
  stretchTo_ = outRows;
  rowMixes_.resize(static_cast<std::size_t>(outRows));
  // The ranges start out empty, the first past the end and the last at -1, so that the min and max
  // below take the first output row found.
  firstShowing_.assign(static_cast<std::size_t>(sourceRows), outRows);
  lastShowing_.assign(static_cast<std::size_t>(sourceRows), -1);
  for (int y = 0; y < outRows; ++y) {
    const RowMix mix = rowMix(y, outRows, sourceRows);
    rowMixes_[static_cast<std::size_t>(y)] = mix;
    // Weight 256 shows the first row alone, and the bottom source row has none below it to mix in.
    // Otherwise the output row counts for both: a mix of rows 2 and 3 at output row 5 widens both
    // their ranges to include 5.
    const int last = mix.weight < 256 && mix.first + 1 < sourceRows ? mix.first + 1 : mix.first;
    for (int row = mix.first; row <= last; ++row) {
      const auto at = static_cast<std::size_t>(row);
      firstShowing_[at] = std::min(firstShowing_[at], y);
      lastShowing_[at] = std::max(lastShowing_[at], y);
    }
  }
}

// The part is in source pixels and the result in output pixels: {8, 16, 8, 8} at scales 2 and 3
// gives {16, 48, 16, 24}. The result covers the whole part even where unchanged groups were
// skipped.
FitRect PictureWriter::writeScaled(const IndexPicture& picture, const FitRect& part, int scaleX,
                                   int scaleY, std::uint8_t* out, int pitch) {
  const auto rowBytes = static_cast<std::size_t>(part.w) * static_cast<std::size_t>(scaleX) * 4;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * picture.width + part.x;
    const std::uint8_t* in = picture.indices + at;
    std::uint8_t* shown = shown_.data() + at;
    std::uint8_t* first = rowAt(out, pitch, y * scaleY) + part.x * scaleX * 4;
    if (keep_) {
      writeScaledRow(in, shown, part.w, scaleX, scaleY, first, pitch);
      continue;
    }
    // Recorded even when nothing is compared, since a later picture that keeps the output is
    // compared with these indices.
    std::memcpy(shown, in, static_cast<std::size_t>(part.w));
    spreadRow(
        part.w, scaleX, [&](int x) { return colours_[in[x] & 15]; }, first);
    for (int copy = 1; copy < scaleY; ++copy) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * pitch, first, rowBytes);
    }
  }
  return {part.x * scaleX, part.y * scaleY, part.w * scaleX, part.h * scaleY};
}

// Columns are repeated and rows mixed. Changing one source row alters every output row it is mixed
// into, so the rows written reach from the first that shows the part's top row to the last that
// shows its bottom row. The edge ones may also read a source row just outside the part.
FitRect PictureWriter::writeBlended(const IndexPicture& picture, const FitRect& part, int scaleX,
                                    int outRows, std::uint8_t* out, int pitch) {
  if (part.w <= 0 || part.h <= 0) return {};
  prepareStretch(picture.height, outRows);
  const int top = firstShowing_[static_cast<std::size_t>(part.y)];
  const int bottom = lastShowing_[static_cast<std::size_t>(part.y + part.h - 1)] + 1;
  const auto rowBytes = static_cast<std::size_t>(part.w) * static_cast<std::size_t>(scaleX) * 4;
  const std::uint8_t* previous = nullptr;
  RowMix previousMix;
  for (int y = top; y < bottom; ++y) {
    const RowMix mix = rowMixes_[static_cast<std::size_t>(y)];
    // Only the part's columns are touched, so the byte offset of its left edge is added here and
    // copies are rowBytes long.
    std::uint8_t* row = rowAt(out, pitch, y) + part.x * scaleX * 4;
    // A source row stretched over several output rows is looked up once.
    if (previous != nullptr && mix == previousMix) {
      std::memcpy(row, previous, rowBytes);
      continue;
    }
    const auto at = static_cast<std::ptrdiff_t>(mix.first) * picture.width + part.x;
    const std::uint8_t* a = picture.indices + at;
    const bool mixed = mix.weight < 256 && mix.first + 1 < picture.height;
    // A single row is its own next row.
    const std::uint8_t* b = mixed ? a + picture.width : a;
    // With a single row both indices are equal and weight 256 returns its colour unmixed, so one
    // lookup serves both cases.
    const std::uint32_t* table = mixTable(mixed ? mix.weight : 256);
    if (keep_) {
      const std::uint8_t* shownA = shown_.data() + at;
      const std::uint8_t* shownB = mixed ? shownA + picture.width : shownA;
      auto* pixels = reinterpret_cast<std::uint32_t*>(row);
      for (int x = 0; x < part.w; ++x) {
        const unsigned ia = a[x] & 15u, ib = b[x] & 15u;
        // A mixed pixel depends on two indices and two colours, and stays as it is only when all
        // four are unchanged.
        if (ia == shownA[x] && ib == shownB[x] && (changedIndices_ >> ia & 1u) == 0 &&
            (changedIndices_ >> ib & 1u) == 0) {
          continue;
        }
        const std::uint32_t pixel = table[ia << 4 | ib];
        for (int copy = 0; copy < scaleX; ++copy) pixels[x * scaleX + copy] = pixel;
      }
    } else {
      spreadRow(
          part.w, scaleX, [&](int x) { return table[(a[x] & 15) << 4 | (b[x] & 15)]; }, row);
    }
    previous = row;
    previousMix = mix;
  }
  // Every output row that shows the rows of part was written: they are
  // shown as they are now.
  for (int y = part.y; y < part.y + part.h; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * picture.width + part.x;
    std::memcpy(shown_.data() + at, picture.indices + at, static_cast<std::size_t>(part.w));
  }
  return {part.x * scaleX, top, part.w * scaleX, bottom - top};
}

// Lists the changed pixels of the marked blocks as rectangles of one index. The caller's reserved
// capacity is the limit: when it is full the result is false and the list is incomplete. Neither
// outcome alters shown_, so the picture can still be compared or written another way.
bool PictureWriter::collectChanged(const IndexPicture& picture,
                                   const std::vector<std::uint8_t>& blocks,
                                   std::vector<IndexRun>& runs) {
  constexpr int kSize = EmulatedDisplay::kBlockSize, kColumns = EmulatedDisplay::kBlockColumns;
  static_assert(kSize == 8, "a row of a block is read as one word");
  const bool backgroundKept = (changedIndices_ & 1u) == 0;
  // A run of row y from column x, w wide: grows the equal run that ends
  // just above it, or is a run of its own.
  const auto put = [&](int x, int y, int w, unsigned index) {
    // The latest run that started in this column. The entry may be left from an earlier call, so
    // it counts only if it lies within the list and the run there matches in position, width and
    // index and ends at this row.
    std::uint32_t& at = runStartingAt_[static_cast<std::size_t>(x)];
    if (at < runs.size()) {
      IndexRun& above = runs[at];
      if (above.x == x && above.w == w && above.index == index && above.y + above.h == y) {
        ++above.h;
        return true;
      }
    }
    // Stopping at the capacity means the list never reallocates, and bounds the work on a busy
    // picture.
    if (runs.size() == runs.capacity()) return false;
    at = static_cast<std::uint32_t>(runs.size());
    runs.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::int16_t>(w), 1, static_cast<std::uint8_t>(index)});
    return true;
  };
  const int rows = static_cast<int>(blocks.size()) / kColumns;
  // The marked columns are gathered once per block row, as each of its up to eight pixel rows
  // walks them again.
  std::array<int, kColumns> marked{};
  for (int by = 0; by < rows; ++by) {
    const std::uint8_t* marks = blocks.data() + static_cast<std::ptrdiff_t>(by) * kColumns;
    int count = 0;
    for (int bx = 0; bx < kColumns; ++bx) {
      if (marks[bx] != 0) marked[static_cast<std::size_t>(count++)] = bx;
    }
    if (count == 0) continue;
    // The last block row is cut short when the height is not a multiple of eight.
    const int top = by * kSize, bottom = std::min(top + kSize, picture.height);
    for (int y = top; y < bottom; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(y) * picture.width;
      const std::uint8_t* in = picture.indices + row;
      const std::uint8_t* shown = shown_.data() + row;
      // Kept across blocks, so a run can pass from one marked block into the next: with blocks 2
      // and 3 marked, pixels 20 to 27 of one index make a single run.
      int start = -1;  // of the run being followed, which reaches up to next
      int next = 0;
      unsigned runIndex = 0;
      for (int i = 0; i < count; ++i) {
        const int bx = marked[static_cast<std::size_t>(i)], x = bx * kSize;
        // A block not written since holds the indices shown: only their
        // colours can have changed, and its shown indices are not read.
        const bool written = marks[bx] == EmulatedDisplay::kPixelsWritten;
        std::uint64_t now = 0, before = 0;
        std::memcpy(&now, in + x, kSize);
        if (written) std::memcpy(&before, shown + x, kSize);
        unsigned changed = 0;
        if (std::endian::native == std::endian::little && !written &&
            changedIndices_ == kAllButBackground) {
          // With every colour but 0 changed and the indices as before, the changed pixels are just
          // those with a non-zero index, found without a loop. Bit i has to mean pixel i, hence
          // the byte order test.
          changed = nonzeroBytes(now);
        } else if (!backgroundKept || (now | before) != 0) {
          for (int p = 0; p < kSize; ++p) {
            const unsigned index = in[x + p] & 15u;
            const bool moved = written && index != shown[x + p];
            changed |= static_cast<unsigned>(moved || (changedIndices_ >> index & 1u)) << p;
          }
        }
        // Only the changed pixels, one after another.
        for (; changed != 0; changed &= changed - 1) {
          // The lowest set bit is the leftmost changed pixel, so pixels come in ascending order
          // and next can detect a gap.
          const int at = x + std::countr_zero(changed);
          const unsigned index = in[at] & 15u;
          // An unchanged pixel in between or a different index ends the run. Indices 5 5 7, all
          // changed, give a run of two and a run of one.
          if (start >= 0 && (at != next || index != runIndex)) {
            if (!put(start, y, next - start, runIndex)) return false;
            start = -1;
          }
          if (start < 0) {
            start = at;
            runIndex = index;
          }
          next = at + 1;
        }
      }
      // The last run has no later pixel to end it. Closing it here also keeps runs from passing
      // into the next row, where start begins again at -1.
      if (start >= 0 && !put(start, y, next - start, runIndex)) return false;
    }
  }
  return true;
}

// Copies the indices of the written blocks into shown_, so it must follow collectChanged: run
// before it, the two would be equal and index changes would be lost. Blocks marked only for their
// colours are skipped, as their indices are already there.
void PictureWriter::takeChanged(const IndexPicture& picture,
                                const std::vector<std::uint8_t>& blocks) {
  constexpr int kSize = EmulatedDisplay::kBlockSize, kColumns = EmulatedDisplay::kBlockColumns;
  const int rows = static_cast<int>(blocks.size()) / kColumns;
  for (int by = 0; by < rows; ++by) {
    const std::uint8_t* marks = blocks.data() + static_cast<std::ptrdiff_t>(by) * kColumns;
    const int top = by * kSize, bottom = std::min(top + kSize, picture.height);
    // Each run of written blocks in the row a row of pixels at a time: a
    // busy picture has all of them written.
    for (int first = 0; first < kColumns;) {
      if (marks[first] != EmulatedDisplay::kPixelsWritten) {
        ++first;
        continue;
      }
      // Neighbouring written blocks are joined so that each pixel row takes one copy: blocks 4 to
      // 6 make 24 bytes from column 32.
      int end = first + 1;
      while (end < kColumns && marks[end] == EmulatedDisplay::kPixelsWritten) ++end;
      const auto bytes = static_cast<std::size_t>(end - first) * kSize;
      for (int y = top; y < bottom; ++y) {
        const auto at = static_cast<std::ptrdiff_t>(y) * picture.width + first * kSize;
        std::memcpy(shown_.data() + at, picture.indices + at, bytes);
      }
      first = end;
    }
  }
}

}  // namespace spin
