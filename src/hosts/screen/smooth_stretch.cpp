/*
 * Stretches a picture of palette indices to an arbitrary output size by mixing neighbouring
 * pixels. The sampling positions are worked out once per fit as one tap per output column and row;
 * each run then walks the output rows, uses the taps to find the columns near drawn pixels, mixes
 * those and fills the rest with background. The columns written are remembered per row, so a later
 * run can erase just what the last one left. prepare must come before run.
 */
#include "hosts/screen/smooth_stretch.h"

#include <algorithm>

#include "hosts/screen/picture_writer.h"

namespace spin {

// For 4 source pixels over 3 outputs, position 0 has its centre at 42, giving {0, 214}, and
// position 1 at 384, giving {1, 128}.
SmoothStretch::Sample SmoothStretch::sampleOf(int at, int outSize, int sourceSize) {
  // The output pixel's centre in source pixels, in 256ths:
  // (at + 0.5) * source / out - 0.5.
  const long long centre = ((2LL * at + 1) * sourceSize * 256 / outSize - 256) / 2;
  // Centres outside the outermost pixel centres take the edge pixel whole, which also keeps the
  // division and remainder below from seeing a negative value.
  if (centre <= 0) return {0, 256};
  const long long last = static_cast<long long>(sourceSize - 1) * 256;
  if (centre >= last) return {sourceSize - 1, 256};
  const auto first = static_cast<int>(centre / 256);
  return {first, static_cast<std::uint32_t>(256 - centre % 256)};
}

// At scale 2, scaled pixels 3 and 4 belong to source pixels 1 and 2 and keep their weight, while 2
// and 3 both belong to pixel 1.
void SmoothStretch::makeTaps(int sourceSize, int scale, int outSize, std::vector<Tap>& taps) {
  const int scaledSize = sourceSize * scale;
  taps.resize(static_cast<std::size_t>(outSize));
  for (int at = 0; at < outSize; ++at) {
    const Sample sample = sampleOf(at, outSize, scaledSize);
    const int first = sample.first / scale;
    const int next = std::min(sample.first + 1, scaledSize - 1) / scale;
    // Two whole-factor pixels of one source pixel mix to that pixel.
    taps[at] = {first, next, first == next ? 256u : sample.weight};
  }
}

void SmoothStretch::prepare(int sourceWidth, int sourceHeight, int scaleX, int scaleY, int outWidth,
                            int outHeight) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && scaleX == scaleX_ &&
      scaleY == scaleY_ && outWidth == outWidth_ && outHeight == outHeight_) {
    return;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  outWidth_ = outWidth;
  outHeight_ = outHeight;
  makeTaps(sourceWidth, scaleX, outWidth, columns_);
  makeTaps(sourceHeight, scaleY, outHeight, rows_);
  // Empty spans say that nothing but background is there, so the first run after a new fit needs
  // keep false.
  written_.assign(static_cast<std::size_t>(outHeight), Span{});
}

// When shrinking, a span may fall between taps; begin then equals end.
void SmoothStretch::outputRange(const Span& span, int& begin, int& end) const {
  if (span.empty()) {
    begin = end = 0;
    return;
  }
  // Taps run forward: the first output column that reads the span, and the
  // first after it that reads nothing of it.
  const auto from = std::partition_point(columns_.begin(), columns_.end(),
                                         [&](const Tap& t) { return t.next < span.first; });
  const auto to = std::partition_point(from, columns_.end(),
                                       [&](const Tap& t) { return t.first <= span.last; });
  begin = static_cast<int>(from - columns_.begin());
  end = static_cast<int>(to - columns_.begin());
}

void SmoothStretch::run(const std::uint8_t* indices, const Span* spans,
                        const std::array<std::uint32_t, 16>& colours, std::uint8_t* out, int pitch,
                        bool keep) {
  const std::uint32_t background = colours[0];
  // Other colours may change freely, since every column in [begin, end) is written again anyway.
  keep = keep && background == writtenBackground_;
  writtenBackground_ = background;
  const Tap* columns = columns_.data();
  for (int y = 0; y < outHeight_; ++y) {
    const Tap row = rows_[y];
    const Span& a = spans[row.first];
    const Span& b = spans[row.next];
    const Span both = a.empty()   ? b
                      : b.empty() ? a
                                  : Span{std::min(a.first, b.first), std::max(a.last, b.last)};
    int begin = 0, end = 0;
    outputRange(both, begin, end);
    auto* line = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
    // Background where nothing is near: only where something was before,
    // or everywhere when what is there is not known.
    const Span before = keep ? written_[y] : Span{0, outWidth_ - 1};
    if (!before.empty()) {
      // With 10 to 20 written before and [14, 18) now, this clears 10 to 13, and the second fill
      // 18 to 20.
      const int left = std::min(begin, before.last + 1);
      if (before.first < left) std::fill(line + before.first, line + left, background);
      const int right = std::max(end, before.first);
      if (right <= before.last) std::fill(line + right, line + before.last + 1, background);
    }
    written_[y] = begin < end ? Span{begin, end - 1} : Span{};
    const std::uint8_t* upper = indices + static_cast<std::ptrdiff_t>(row.first) * sourceWidth_;
    const std::uint8_t* lower = indices + static_cast<std::ptrdiff_t>(row.next) * sourceWidth_;
    for (int x = begin; x < end; ++x) {
      const Tap column = columns[x];
      const std::uint8_t p = upper[column.first], q = upper[column.next];
      const std::uint8_t r = lower[column.first], s = lower[column.next];
      if (p == q && r == s && p == r) {
        line[x] = colours[p];
        continue;
      }
      const std::uint32_t top =
          p == q ? colours[p] : mixPixel(colours[p], colours[q], column.weight);
      const std::uint32_t bottom =
          r == s ? colours[r] : mixPixel(colours[r], colours[s], column.weight);
      // Where both taps name one source row, top equals bottom and the second mix is skipped.
      line[x] = top == bottom ? top : mixPixel(top, bottom, row.weight);
    }
  }
}

}  // namespace spin
