// A picture of palette indices scaled up by whole factors and then
// stretched smoothly to another size, up or down: each output pixel mixed
// from the four pixels of the whole-factor picture around its centre. For
// windows whose size is no whole factor of the picture, where no renderer
// does the stretch. Worked out from the indices directly (the whole-factor
// picture is never made), and only near what is drawn: the rest of the
// picture is the background, attribute 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace spin {

class SmoothStretch {
 public:
  // Columns [first, last] of a source row that hold other indices than 0;
  // first > last for none.
  struct Span {
    int first = 0, last = -1;
    bool empty() const { return first > last; }
  };

  // Makes the tables for one fit; allocates only when it changes.
  void prepare(int sourceWidth, int sourceHeight, int scaleX, int scaleY, int outWidth,
               int outHeight);
  // indices: sourceWidth x sourceHeight; spans: one per source row; out:
  // outWidth x outHeight pixels, rows pitch bytes apart. keep: out still
  // holds the last picture this stretch made for the same fit, so pixels
  // that were background then and are now need not be written again.
  void run(const std::uint8_t* indices, const Span* spans,
           const std::array<std::uint32_t, 16>& colours, std::uint8_t* out, int pitch, bool keep);

  // Where output position at of outSize samples a picture of sourceSize:
  // the first of two neighbours and its share in 256ths.
  struct Sample {
    int first = 0;
    std::uint32_t weight = 256;
    bool operator==(const Sample&) const = default;
  };
  static Sample sampleOf(int at, int outSize, int sourceSize);

 private:
  // One axis: the source pixels (not the whole-factor ones) an output
  // pixel mixes, and the first one's share.
  struct Tap {
    int first = 0, next = 0;
    std::uint32_t weight = 256;
  };
  static void makeTaps(int sourceSize, int scale, int outSize, std::vector<Tap>& taps);
  // The output columns [begin, end) that read a source column of span.
  void outputRange(const Span& span, int& begin, int& end) const;

  int sourceWidth_ = 0, sourceHeight_ = 0, scaleX_ = 0, scaleY_ = 0;
  int outWidth_ = 0, outHeight_ = 0;
  std::vector<Tap> columns_, rows_;
  // Per output row, the columns written with more than background last
  // time, and that background.
  std::vector<Span> written_;
  std::uint32_t writtenBackground_ = 0;
};

}  // namespace spin
