/*
 * Stretches a picture of 32-bit pixels to another size by mixing the nearest two columns and the
 * nearest two rows. prepare works out, for each output column and row, which source position it
 * reads and with what weight, and must be called before run. run then mixes source rows sideways
 * into two line buffers and mixes those downwards into the output. The caller's spans, one per
 * source row, limit the mixing to the columns that differ from the background.
 */
#include "hosts/window/smooth_stretch.h"

#include <algorithm>
#include <utility>

#include "hosts/window/picture_writer.h"

namespace spin {

// The weight belongs to the first of the two source pixels. Going from 2 to 4 pixels, output 1 has
// its centre at (3 * 2 * 256 / 4 - 256) / 2 = 64, which gives pixel 0 with weight 192 and leaves
// 64 for pixel 1.
SmoothStretch::Sample SmoothStretch::sampleOf(int at, int outSize, int sourceSize) {
  // The output pixel's centre in source pixels, in 256ths:
  // (at + 0.5) * source / out - 0.5.
  const long long centre = ((2LL * at + 1) * sourceSize * 256 / outSize - 256) / 2;
  // Centres before the first source pixel or past the last one have nothing to mix with and take
  // the edge pixel whole.
  if (centre <= 0) return {0, 256};
  const long long last = static_cast<long long>(sourceSize - 1) * 256;
  if (centre >= last) return {sourceSize - 1, 256};
  const auto first = static_cast<int>(centre / 256);
  return {first, static_cast<std::uint32_t>(256 - centre % 256)};
}

void SmoothStretch::prepare(int sourceWidth, int sourceHeight, int outWidth, int outHeight) {
  // The samples depend on the four sizes alone, so unchanged sizes keep them.
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && outWidth == outWidth_ &&
      outHeight == outHeight_) {
    return;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  outWidth_ = outWidth;
  outHeight_ = outHeight;
  columns_.resize(static_cast<std::size_t>(outWidth));
  rows_.resize(static_cast<std::size_t>(outHeight));
  for (int x = 0; x < outWidth; ++x) columns_[x] = sampleOf(x, outWidth, sourceWidth);
  for (int y = 0; y < outHeight; ++y) rows_[y] = sampleOf(y, outHeight, sourceHeight);
  upper_.resize(static_cast<std::size_t>(outWidth));
  lower_.resize(static_cast<std::size_t>(outWidth));
}

// Finds the output columns that may read a pixel of the span. Sample positions never decrease from
// left to right, which the binary searches rely on. A span of 5 to 7 selects the columns whose
// first is 4 to 7; an empty span, first beyond last, gives an empty range.
void SmoothStretch::outputRange(const Span& span, int& begin, int& end) const {
  if (span.first > span.last) {
    begin = end = 0;
    return;
  }
  // Output column x reads source columns first and first + 1.
  const auto from = std::partition_point(columns_.begin(), columns_.end(),
                                         [&](const Sample& s) { return s.first + 1 < span.first; });
  const auto to = std::partition_point(from, columns_.end(),
                                       [&](const Sample& s) { return s.first <= span.last; });
  begin = static_cast<int>(from - columns_.begin());
  end = static_cast<int>(to - columns_.begin());
}

void SmoothStretch::run(const std::uint32_t* source, const Span* spans, std::uint32_t background,
                        std::uint8_t* out, int pitch) {
  // Locals throughout: the output rows could alias the members otherwise,
  // and the loops below are the hot path of every stretched frame.
  const int outWidth = outWidth_;
  const int lastColumn = sourceWidth_ - 1;
  const Sample* columns = columns_.data();
  const auto across = [&](int row, std::uint32_t* __restrict mixed) {
    const std::uint32_t* __restrict line = source + static_cast<std::ptrdiff_t>(row) * sourceWidth_;
    int begin = 0, end = 0;
    outputRange(spans[row], begin, end);
    std::fill(mixed, mixed + begin, background);
    for (int x = begin; x < end; ++x) {
      const Sample s = columns[x];
      const std::uint32_t here = line[s.first];
      // The last source column has no right neighbour, so it stands in for its own.
      const std::uint32_t next = line[std::min(s.first + 1, lastColumn)];
      // Equal pixels mix to themselves at any weight, so skipping the mix changes only the cost.
      mixed[x] = s.weight == 256 || here == next ? here : mixPixel(here, next, s.weight);
    }
    std::fill(mixed + end, mixed + outWidth, background);
  };
  std::uint32_t* upper = upper_.data();
  std::uint32_t* lower = lower_.data();
  // No buffer is valid at the start of a run, because the source may have changed since the last
  // one.
  int upperRow = -1, lowerRow = -1;
  for (int y = 0; y < outHeight_; ++y) {
    const Sample s = rows_[y];
    const int next = std::min(s.first + 1, sourceHeight_ - 1);
    if (upperRow != s.first) {
      // Moving down by one source row makes the old lower row the new upper one; swapping the
      // pointers saves mixing it sideways again.
      if (lowerRow == s.first) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        across(s.first, upper);
        upperRow = s.first;
      }
    }
    auto* __restrict line =
        reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
    // A full weight needs no second row, so the lower buffer is left unfilled until a row asks for
    // it.
    if (s.weight == 256) {
      std::copy(upper, upper + outWidth, line);
      continue;
    }
    if (lowerRow != next) {
      across(next, lower);
      lowerRow = next;
    }
    const Span& a = spans[s.first];
    const Span& b = spans[next];
    // The range covers both spans and any gap between them. Both buffers hold background in such a
    // gap, so it comes out as background too.
    const Span both = a.first > a.last ? b
                      : b.first > b.last
                          ? a
                          : Span{std::min(a.first, b.first), std::max(a.last, b.last)};
    int begin = 0, end = 0;
    outputRange(both, begin, end);
    std::fill(line, line + begin, background);
    const std::uint32_t* __restrict above = upper;
    const std::uint32_t* __restrict below = lower;
    for (int x = begin; x < end; ++x) {
      line[x] = above[x] == below[x] ? above[x] : mixPixel(above[x], below[x], s.weight);
    }
    std::fill(line + end, line + outWidth, background);
  }
}

}  // namespace spin
