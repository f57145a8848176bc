#include "hosts/screen/changed_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace spin {
namespace {

// Pixel by pixel: changed where the index differs, or where its low four
// bits name a colour that changed.
unsigned expectedChanges(const std::uint8_t* now, const std::uint8_t* before,
                         std::uint16_t changedColours) {
  unsigned changed = 0;
  for (int k = 0; k < 8; ++k) {
    if (now[k] != before[k] || (changedColours >> (now[k] & 15) & 1u) != 0) changed |= 1u << k;
  }
  return changed;
}

// Sets of changed colours on both sides of the shorter list (eight changed,
// nine changed), none, all, the background alone or all but it, and random
// ones; indices that repeat, border on each other, or carry high bits.
TEST(ColourChangeTest, EqualsPixelByPixel) {
  const std::uint16_t sets[] = {0x0000, 0xFFFF, 0x0001, 0xFFFE, 0x00FF, 0x01FF,
                                0xFF00, 0x8001, 0x7FFF, 0x5555, 0xAAAA, 0x0100};
  std::mt19937 random(3);
  for (int round = 0; round < 400; ++round) {
    const std::uint16_t changedColours =
        round < 12 * 20 ? sets[round % 12] : static_cast<std::uint16_t>(random());
    const ColourChangeTest test(changedColours);
    for (int sample = 0; sample < 50; ++sample) {
      std::uint8_t now[8], before[8];
      for (int k = 0; k < 8; ++k) {
        // Mostly small indices and background, now and then a high bit.
        const auto value = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 16 : 0);
        now[k] = static_cast<std::uint8_t>(random() % 16 == 0 ? value | 0x30 : value);
        before[k] = random() % 3 == 0 ? static_cast<std::uint8_t>(random() % 16) : now[k];
      }
      std::uint64_t nowBytes = 0, beforeBytes = 0;
      std::memcpy(&nowBytes, now, 8);
      std::memcpy(&beforeBytes, before, 8);
      ASSERT_EQ(test.changed(nowBytes, beforeBytes), expectedChanges(now, before, changedColours))
          << std::hex << "colours " << changedColours << " now " << nowBytes << " before "
          << beforeBytes;
    }
    EXPECT_EQ(test.background(), (changedColours & 1u) != 0 ? 0xFFu : 0u);
  }
}

}  // namespace
}  // namespace spin
