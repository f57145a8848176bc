// Eight palette indices at a time, as one 64-bit word: which of them
// differ from the last picture's, or show a colour that changed, as one bit
// each (bit k for byte k in memory order), with no per-pixel loop.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace spin {

namespace changed_bytes {

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHigh = ~kLow7;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// The top bit of each byte of x set where that byte is not zero (exact:
// no carry crosses from one byte into the next).
inline std::uint64_t nonZeroTops(std::uint64_t x) {
  return (((x & kLow7) + kLow7) | x) & kHigh;
}

// The top bits of each byte gathered into bits 0..7, byte k into bit k.
inline unsigned gatherTops(std::uint64_t tops) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>(((tops >> 7) * 0x0102040810204080ull) >> 56);
  } else {
    return static_cast<unsigned>(((tops >> 7) * 0x8040201008040201ull) >> 56);
  }
}

}  // namespace changed_bytes

// Bit k set where byte k of x (in memory order) is not zero.
inline unsigned nonZeroBytes(std::uint64_t x) {
  return changed_bytes::gatherTops(changed_bytes::nonZeroTops(x));
}

// Which indices show a changed colour, tested bytewise against the shorter
// list: the indices that changed, or those that kept their colour.
class ColourChangeTest {
 public:
  // Bit i of changedColours: index i shows another colour now.
  explicit ColourChangeTest(std::uint16_t changedColours) {
    background_ = (changedColours & 1u) != 0 ? 0xFFu : 0u;
    const int changed = std::popcount(changedColours);
    others_ = changed > 8;
    for (unsigned index = 0; index < 16; ++index) {
      if (((changedColours >> index & 1u) != 0) != others_) {
        patterns_[static_cast<std::size_t>(count_++)] = index * changed_bytes::kOnes;
      }
    }
  }

  // The pixels of a row of background, as it was: all or none.
  unsigned background() const { return background_; }

  // The pixels of now (eight indices; only the low four bits of each
  // count) or whose index differs from before's, as bits.
  unsigned changed(std::uint64_t now, std::uint64_t before) const {
    using namespace changed_bytes;
    const std::uint64_t low = now & (kOnes * 0x0F);
    std::uint64_t equal = 0;  // top bits of the bytes equal to a listed index
    for (int i = 0; i < count_; ++i) {
      equal |= ~nonZeroTops(low ^ patterns_[static_cast<std::size_t>(i)]) & kHigh;
    }
    const std::uint64_t coloured = others_ ? ~equal & kHigh : equal;
    return gatherTops(nonZeroTops(now ^ before) | coloured);
  }

 private:
  std::array<std::uint64_t, 8> patterns_{};
  int count_ = 0;
  unsigned background_ = 0;
  bool others_ = false;
};

}  // namespace spin
