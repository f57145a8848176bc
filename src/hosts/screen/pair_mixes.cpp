/*
 * Keeps one table of 256 colour pairs for each distinct share. prepare collects the shares and
 * sizes the tables, update fills them for the current colours, and tableOf gives the offset of a
 * share's table within mixes(). The tables are valid only after an update that follows the last
 * successful prepare.
 */
#include "hosts/screen/pair_mixes.h"

#include <algorithm>

namespace spin {

bool PairMixes::prepare(std::span<const std::uint16_t> shares) {
  shares_.clear();
  for (const std::uint16_t share : shares) {
    // Repeated shares use one table; tables stand in the order the shares first appear.
    if (std::find(shares_.begin(), shares_.end(), share) != shares_.end()) continue;
    if (static_cast<int>(shares_.size()) == kMaxShares) {
      shares_.clear();
      mixes_.clear();
      return false;
    }
    shares_.push_back(share);
  }
  mixes_.resize(shares_.size() * 256);
  made_ = false;
  return true;
}

std::uint16_t PairMixes::tableOf(std::uint16_t share) const {
  const auto at = std::find(shares_.begin(), shares_.end(), share) - shares_.begin();
  // The last table starts at 15 * 256 = 3840, which fits 16 bits. A share not given to prepare
  // yields an offset past the tables.
  return static_cast<std::uint16_t>(at * 256);
}

// The same sums as every other writer of the scaler: each channel by its
// share, rounded half up once.
void PairMixes::update(const std::array<std::uint32_t, 16>& colours) {
  if (made_ && colours == colours_) return;
  made_ = true;
  colours_ = colours;
  std::array<std::uint64_t, 16> redBlue{};
  std::array<std::uint32_t, 16> green{};
  for (std::size_t i = 0; i < 16; ++i) {
    // Red and blue sums reach at most 255 * 256 = 65280, so blue never carries into red.
    redBlue[i] = std::uint64_t{colours[i] >> 16 & 0xFFu} << 32 | (colours[i] & 0xFFu);
    green[i] = colours[i] >> 8 & 0xFFu;
  }
  Mix* mix = mixes_.data();
  for (const std::uint32_t share : shares_) {
    const std::uint32_t keep = 256 - share;
    for (std::size_t first = 0; first < 16; ++first) {
      const std::uint64_t firstRedBlue = redBlue[first] * keep;
      const std::uint32_t firstGreen = green[first] * keep;
      for (std::size_t second = 0; second < 16; ++second, ++mix) {
        mix->redBlue = firstRedBlue + redBlue[second] * share;
        mix->green = firstGreen + green[second] * share;
        const auto red = static_cast<std::uint32_t>(((mix->redBlue >> 32) + 0x80u) >> 8);
        const auto blue = static_cast<std::uint32_t>(((mix->redBlue & 0xFFFFFFFFu) + 0x80u) >> 8);
        // Mixing 0 with 255 by share 64 gives 16320; adding 128 and shifting by 8 makes 64.
        mix->pixel = red << 16 | ((mix->green + 0x80u) >> 8) << 8 | blue;
      }
    }
  }
}

}  // namespace spin
