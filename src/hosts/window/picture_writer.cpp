/*
 * Turns rows of palette indices into rows of 32-bit pixels, either as repeated blocks or with
 * neighbouring source rows mixed. Both write methods first call compareRows, which marks the
 * source rows that differ from the last picture, and then produce just the output rows that depend
 * on a marked one. Colours go in through setColours before a write; a generation counter it
 * advances makes the mixed-colour tables and the row comparison stale together.
 */
#include "hosts/window/picture_writer.h"

#include <algorithm>
#include <cstring>

#include "hosts/window/window_fit.h"

namespace spin {

// weight runs from 0 to 256, so that 256 gives a exactly and 0 gives b. Bytes 200 and 100 at
// weight 64 give (200 * 64 + 100 * 192) >> 8 = 125.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // Two bytes at a time, each in a 16-bit lane that its product fits in.
  const std::uint32_t rest = 256 - weight;
  const std::uint32_t low =
      (((a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
  // These bytes were moved down by 8 before multiplying, so the products already lie in the upper
  // byte of each lane and need no shift back.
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
      // The multiplication puts the same pixel in both halves, so byte order does not matter;
      // memcpy stores it because out need not be aligned for eight bytes.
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

template <typename PixelAt>
void spreadRow(int width, int scale, const PixelAt& pixelAt, std::uint8_t* out) {
  auto* pixels = reinterpret_cast<std::uint32_t*>(out);
  // The scale becomes a compile-time constant for 1 to 4, which lets the inner copy loop be
  // unrolled; larger factors take the plain loop.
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

std::uint8_t* rowAt(std::uint8_t* out, int pitch, int row) {
  return out + static_cast<std::ptrdiff_t>(row) * pitch;
}

}  // namespace

// No table counts as made at first: the marks start at 0 while generation_ starts at 1.
PictureWriter::PictureWriter()
    : mixes_(static_cast<std::size_t>(kWeights) * kPairs), mixesMade_(kWeights, 0) {
  // The largest picture, so that no frame allocates.
  last_.reserve(640 * 480);
  rowChanged_.reserve(480);
}

void PictureWriter::setColours(const std::array<std::uint32_t, 16>& colours) {
  if (colours == colours_) return;
  colours_ = colours;
  // When the counter wraps to 0 it would match the mark for a table never made, so the marks are
  // cleared and counting resumes at 1.
  if (++generation_ == 0) {
    std::fill(mixesMade_.begin(), mixesMade_.end(), 0);
    generation_ = 1;
  }
}

const std::uint32_t* PictureWriter::mixTable(int weight) {
  std::uint32_t* table = mixes_.data() + static_cast<std::ptrdiff_t>(weight) * kPairs;
  std::uint32_t& made = mixesMade_[static_cast<std::size_t>(weight)];
  // A table is refilled only if it was made under other colours, so a colour change costs nothing
  // for weights that are not used again.
  if (made != generation_) {
    for (std::size_t pair = 0; pair < kPairs; ++pair) {
      table[pair] =
          mixPixel(colours_[pair >> 4], colours_[pair & 15], static_cast<std::uint32_t>(weight));
    }
    made = generation_;
  }
  return table;
}

void PictureWriter::compareRows(const std::uint8_t* indices, const Shape& shape,
                                bool keepUnchanged) {
  const auto width = static_cast<std::size_t>(shape.width);
  const auto count = width * static_cast<std::size_t>(shape.height);
  // The old indices can stand for what out holds only if the size, scaling, kind of write and
  // colours all match; otherwise each row is marked as changed.
  const bool comparable = keepUnchanged && shape == lastShape_ && generation_ == lastGeneration_ &&
                          last_.size() == count;
  rowChanged_.resize(static_cast<std::size_t>(shape.height));
  for (std::size_t y = 0; y < rowChanged_.size(); ++y) {
    rowChanged_[y] =
        !comparable || std::memcmp(last_.data() + y * width, indices + y * width, width) != 0;
  }
  // The indices are stored after the comparison, which still needs the old ones, and even when
  // nothing could be compared, so that the next picture can be.
  last_.assign(indices, indices + count);
  lastShape_ = shape;
  lastGeneration_ = generation_;
}

RowSpan PictureWriter::writeScaled(const std::uint8_t* indices, int width, int height, int scaleX,
                                   int scaleY, std::uint8_t* out, int pitch, bool keepUnchanged) {
  compareRows(indices, {width, height, scaleX, height * scaleY, false}, keepUnchanged);
  const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(scaleX) * 4;
  // An empty span whose top is past the last row, so the first changed row sets both ends. With
  // scaleY 3 and source rows 2 and 5 changed the result is [6, 18), which includes the untouched
  // rows between them.
  RowSpan span{height * scaleY, 0};
  for (int y = 0; y < height; ++y) {
    if (!rowChanged_[static_cast<std::size_t>(y)]) continue;
    const std::uint8_t* in = indices + static_cast<std::ptrdiff_t>(y) * width;
    std::uint8_t* first = rowAt(out, pitch, y * scaleY);
    spreadRow(
        width, scaleX, [&](int x) { return colours_[in[x] & 15]; }, first);
    // Colours are looked up for the first output row of a block only; the others are copies of it.
    for (int copy = 1; copy < scaleY; ++copy) {
      std::memcpy(rowAt(out, pitch, y * scaleY + copy), first, rowBytes);
    }
    span.top = std::min(span.top, y * scaleY);
    span.bottom = (y + 1) * scaleY;
  }
  return span.empty() ? RowSpan{} : span;
}

RowSpan PictureWriter::writeBlended(const std::uint8_t* indices, int width, int height, int scaleX,
                                    int outRows, std::uint8_t* out, int pitch, bool keepUnchanged) {
  compareRows(indices, {width, height, scaleX, outRows, true}, keepUnchanged);
  const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(scaleX) * 4;
  RowSpan span{outRows, 0};
  const std::uint8_t* previous = nullptr;
  RowMix previousMix;
  for (int y = 0; y < outRows; ++y) {
    const RowMix mix = rowMix(y, outRows, height);
    // The last source row has no row below to mix with, so it is written plain. This also keeps
    // first + 1 within rowChanged_ and the indices.
    const bool blended = mix.weight < 256 && mix.first + 1 < height;
    const auto first = static_cast<std::size_t>(mix.first);
    // A mixed output row is out of date when either of its two source rows changed.
    if (!rowChanged_[first] && !(blended && rowChanged_[first + 1])) continue;
    std::uint8_t* row = rowAt(out, pitch, y);
    span.top = std::min(span.top, y);
    span.bottom = y + 1;
    // A source row stretched over several output rows is looked up once.
    if (previous != nullptr && mix == previousMix) {
      std::memcpy(row, previous, rowBytes);
      continue;
    }
    const std::uint8_t* a = indices + static_cast<std::ptrdiff_t>(mix.first) * width;
    if (!blended) {
      spreadRow(
          width, scaleX, [&](int x) { return colours_[a[x] & 15]; }, row);
    } else {
      const std::uint8_t* b = a + width;
      const std::uint32_t* table = mixTable(mix.weight);
      // The key matches the order in mixTable: upper index 2 over lower index 5 reads entry 37.
      spreadRow(
          width, scaleX, [&](int x) { return table[(a[x] & 15) << 4 | (b[x] & 15)]; }, row);
    }
    previous = row;
    previousMix = mix;
  }
  return span.empty() ? RowSpan{} : span;
}

}  // namespace spin
