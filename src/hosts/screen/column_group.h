// Output columns sixteen at a time, as the vector row writers read them:
// per group the first source column it reads, and per column the offset
// of its own first source column from there and the share of the next.
#pragma once

#include <array>
#include <cstdint>

namespace spin {

struct ColumnGroup {
  static constexpr int kColumns = 16;
  // In output order, one 16-bit lane a column: the low byte the offset
  // from base (at most 15), the high byte 0x80 (a byte shuffle's zero).
  std::array<std::uint8_t, 2 * kColumns> picks{};
  // The next source column's share in 256ths (0: the first alone).
  std::array<std::uint16_t, kColumns> shares{};
  int base = 0;
};

// The 16 colours' channels, a table of 16 bytes each.
struct ChannelTables {
  std::array<std::uint8_t, 16> red{}, green{}, blue{};
};

}  // namespace spin
