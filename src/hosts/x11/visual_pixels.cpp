/*
 * Turns 8-bit colours into pixels laid out by three channel masks. The constructor checks the
 * masks and reduces each to a shift and a bit count; Channel::of scales one value by them, pixelOf
 * joins three, and convert runs a rectangle through fromRgb. Look at valid() first: rejected masks
 * leave the default channels, which all share shift 0.
 */
#include "hosts/x11/visual_pixels.h"

#include <bit>
#include <cstring>

namespace spin {
namespace {

// Zero is refused first, as it has no set bit to shift down to. An unbroken run shares no bit with
// itself plus one: 0xF800 shifts to 0x1F, and 0x1F & 0x20 is 0, while binary 101 & 110 leaves 100.
bool oneRun(unsigned long mask) {
  if (mask == 0) return false;
  const unsigned long shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0 && std::popcount(shifted) <= 16;
}

}  // namespace

VisualPixels::VisualPixels(unsigned long redMask, unsigned long greenMask, unsigned long blueMask) {
  valid_ = oneRun(redMask) && oneRun(greenMask) && oneRun(blueMask) && (redMask & greenMask) == 0 &&
           (redMask & blueMask) == 0 && (greenMask & blueMask) == 0 &&
           ((redMask | greenMask | blueMask) >> 32) == 0;
  if (!valid_) return;
  const auto channel = [](unsigned long mask) {
    return Channel{std::countr_zero(mask), std::popcount(mask)};
  };
  red_ = channel(redMask);
  green_ = channel(greenMask);
  blue_ = channel(blueMask);
  const auto byteLane = [](unsigned long mask) {
    return mask == 0xFFul || mask == 0xFF00ul || mask == 0xFF0000ul;
  };
  byteChannels_ = byteLane(redMask) && byteLane(greenMask) && byteLane(blueMask);
}

// Fewer bits keep the top ones; more repeat the value's top bits below it,
// so that 255 is the channel's brightest.
std::uint32_t VisualPixels::Channel::of(std::uint8_t value) const {
  std::uint32_t scaled = value;
  if (bits < 8) {
    // For 5 bits, 255 >> 3 is 31, the channel's maximum.
    scaled >>= 8 - bits;
  } else if (bits > 8) {
    // For 10 bits, 255 gives 1020 | 3 = 1023; the shift alone would stop at 1020.
    scaled = (scaled << (bits - 8)) | (scaled >> (16 - bits));
  }
  return scaled << shift;
}

std::uint32_t VisualPixels::pixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
  return red_.of(red) | green_.of(green) | blue_.of(blue);
}

void VisualPixels::convert(const std::uint32_t* rgb, std::ptrdiff_t rgbPitch, const FitRect& part,
                           std::uint8_t* out, std::ptrdiff_t outPitch, int bytesPerPixel) const {
  // A picture holds few colours: the last one converted is kept.
  std::uint32_t lastRgb = 0, lastPixel = fromRgb(0);
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint32_t* in = rgb + y * rgbPitch;
    std::uint8_t* row = out + y * outPitch;
    for (int x = part.x; x < part.x + part.w; ++x) {
      // lastPixel starts as the pixel of 0, so the kept pair is right from the first comparison
      // on.
      if (in[x] != lastRgb) {
        lastRgb = in[x];
        lastPixel = fromRgb(lastRgb);
      }
      if (bytesPerPixel == 2) {
        const auto pixel = static_cast<std::uint16_t>(lastPixel);
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 2, &pixel, 2);
      } else {
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &lastPixel, 4);
      }
    }
  }
}

}  // namespace spin
