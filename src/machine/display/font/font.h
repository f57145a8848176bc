// Bitmap glyphs of the text cells, 8 pixels wide, indexed by code page 437
// byte values. Each glyph is one byte per row, top row first, the leftmost
// pixel in the top bit.
#pragma once

#include <cstdint>

namespace spin {

// 16 rows: the text mode and mode 12.
const std::uint8_t* glyph8x16(unsigned char c);
// 14 rows: mode 9.
const std::uint8_t* glyph8x14(unsigned char c);

}  // namespace spin
