/*
 * Pins a 24-bit linear congruential generator to known results: its first outputs from the
 * starting state, one step as an exact fraction, and the state left by a reseed.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "machine/lcg24_random.h"

namespace spin {
namespace {

// Seven significant digits without trailing zeros, which is why one expected text has only six.
std::string sevenDigits(Single value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::general, 7);
  return std::string(buffer, end.ptr);
}

TEST(Lcg24Random, FirstNumbersWithoutReseed) {
  Lcg24Random random;
  EXPECT_EQ(random.state(), 327680u);
  for (const char* expected : {"0.7055475", "0.533424", "0.5795186", "0.2895625"}) {
    EXPECT_EQ(sevenDigits(random.nextRandom()), expected);
  }
}

TEST(Lcg24Random, NextIsTheStateOver2To24) {
  Lcg24Random random;
  // (327680 * 16598013 + 12820163) mod 2^24, by hand: 11837123.
  EXPECT_EQ(random.nextRandom(), 11837123.0f / 16777216.0f);
  EXPECT_EQ(random.state(), 11837123u);
}

TEST(Lcg24Random, ReseedSetsBits8To23AndKeepsTheLowByte) {
  struct Case {
    double value;
    std::uint32_t high16;  // XOR of the two high 16-bit words, by hand
  };
  // 1.0 = 0x3FF0'0000'0000'0000; 43199.98046875 = 0x40E5'17FF'6000'0000.
  for (const Case c : {Case{1.0, 0x3FF0u}, Case{43199.98046875, 0x40E5u ^ 0x17FFu},
                       Case{-2.5, 0xC004u}, Case{0.0, 0}}) {
    Lcg24Random random;
    // Steps once so that the low byte is not zero; otherwise a reseed that cleared it would go
    // unnoticed.
    random.nextRandom();  // state 11837123 = 0xB49EC3: low byte 0xC3
    random.reseed(c.value);
    // For 43199.98046875 the XOR is 0x571A, so the state becomes 0x571AC3; 0.0 leaves just 0xC3.
    EXPECT_EQ(random.state(), (c.high16 << 8) | 0xC3u) << c.value;
  }
}

}  // namespace
}  // namespace spin
