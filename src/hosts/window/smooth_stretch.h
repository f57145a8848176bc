// A picture of 32-bit pixels (one byte a channel) stretched smoothly to
// another size, up or down, each output pixel mixed from the four source
// pixels around its centre. For windows whose size is no whole factor of
// the picture, where no renderer does the stretch.
#pragma once

#include <cstdint>
#include <vector>

namespace spin {

class SmoothStretch {
 public:
  // Makes the tables for one pair of sizes; allocates only when they change.
  void prepare(int sourceWidth, int sourceHeight, int outWidth, int outHeight);
  // Columns [first, last] of a source row that hold more than background;
  // first > last for none.
  struct Span {
    int first = 0, last = -1;
  };
  // source: sourceWidth x sourceHeight pixels, rows sourceWidth apart;
  // spans: one per source row, background outside it; out: outWidth x
  // outHeight pixels, rows pitch bytes apart. Only what lies near a span is
  // mixed: the rest of the picture is one colour.
  void run(const std::uint32_t* source, const Span* spans, std::uint32_t background,
           std::uint8_t* out, int pitch);

  // Where output position at of outSize samples a source of sourceSize:
  // the first of two neighbours and its share in 256ths.
  struct Sample {
    int first = 0;
    std::uint32_t weight = 256;
    bool operator==(const Sample&) const = default;
  };
  static Sample sampleOf(int at, int outSize, int sourceSize);

 private:
  // The output columns [begin, end) that read a source column of span.
  void outputRange(const Span& span, int& begin, int& end) const;

  int sourceWidth_ = 0, sourceHeight_ = 0, outWidth_ = 0, outHeight_ = 0;
  std::vector<Sample> columns_, rows_;
  std::vector<std::uint32_t> upper_, lower_;  // source rows mixed across
};

}  // namespace spin
