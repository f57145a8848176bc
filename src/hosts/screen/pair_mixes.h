// Every pair of the 16 colours mixed by each of a size's few shares,
// worked out again only when the colours change: most output pixels of
// the small parts become one look-up, and the rest start from two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace spin {

class PairMixes {
 public:
  // Sizes with more shares than this (a scale by an odd factor) mix
  // pixel by pixel: the tables would cost more to make than they save.
  static constexpr int kMaxShares = 16;

  // One pair by one share: first * (256 - share) + second * share for each
  // channel, unrounded (red at bit 32 and blue at bit 0 of one word, green
  // on its own), and the output pixel it rounds to.
  struct Mix {
    std::uint64_t redBlue = 0;
    std::uint32_t green = 0;
    std::uint32_t pixel = 0;
  };

  // Takes the shares (in 256ths) that the taps use; false, and no tables,
  // where there are more than kMaxShares. The next update makes them.
  bool prepare(std::span<const std::uint16_t> shares);
  // Where the mixes by share start: that pair's entry is at that plus
  // first index * 16 + second index.
  std::uint16_t tableOf(std::uint16_t share) const;

  // Makes the tables for these colours, unless they are made already.
  void update(const std::array<std::uint32_t, 16>& colours);
  const Mix* mixes() const { return mixes_.data(); }

 private:
  std::vector<std::uint16_t> shares_;
  std::vector<Mix> mixes_;
  std::array<std::uint32_t, 16> colours_{};
  bool made_ = false;
};

}  // namespace spin
