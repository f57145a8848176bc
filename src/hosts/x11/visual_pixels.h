// A true-colour visual's pixel layout: where each channel sits and how many
// bits it has (5-6-5 at depth 16, 5-5-5 at 15, 8 at 24, 10 at 30), and how
// 8-bit channels become such pixels, the same way for images and fills.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/screen/screen_fit.h"

namespace spin {

class VisualPixels {
 public:
  VisualPixels() = default;
  VisualPixels(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

  // Each mask one run of 1 to 16 bits, none overlapping.
  bool valid() const { return valid_; }
  // Pixels of four bytes whose channels are the low three bytes, one each:
  // 8-bit channels can be mixed in place.
  bool byteChannels() const { return byteChannels_; }
  std::uint32_t pixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
  // 0x00RRGGBB to this layout.
  std::uint32_t fromRgb(std::uint32_t rgb) const {
    return pixelOf(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                   static_cast<std::uint8_t>(rgb));
  }
  // The part of rgb (0x00RRGGBB pixels, rgbPitch pixels a row) written into
  // out at the same place, in pixels of bytesPerPixel (2 or 4) bytes,
  // outPitch bytes a row.
  void convert(const std::uint32_t* rgb, std::ptrdiff_t rgbPitch, const FitRect& part,
               std::uint8_t* out, std::ptrdiff_t outPitch, int bytesPerPixel) const;

 private:
  struct Channel {
    int shift = 0, bits = 8;
    std::uint32_t of(std::uint8_t value) const;
  };
  Channel red_, green_, blue_;
  bool valid_ = false, byteChannels_ = false;
};

}  // namespace spin
