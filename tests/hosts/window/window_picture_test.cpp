/*
 * Checks the pixels PictureWriter produces against values worked out one at a time from the source
 * indices and the colours. The writer draws into a Canvas, whose border reveals writes outside the
 * picture. The blended test takes its expected mixes from rowMix too, so it checks how the writer
 * applies a mix, not the mix itself. The last test carries one writer and one canvas through a
 * sequence of steps and compares them after each with a new writer's full picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hosts/window/picture_writer.h"
#include "hosts/window/window_fit.h"

namespace spin {
namespace {

// No test colour can equal this: they all have 0xFF as their top byte, also after a mix or a salt.
constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

// Distinct colours with every byte in use, as in a four-byte pixel layout.
std::array<std::uint32_t, 16> testColours(std::uint32_t salt = 0) {
  std::array<std::uint32_t, 16> colours{};
  for (std::uint32_t i = 0; i < 16; ++i) {
    // The red part, i * 17, differs for each i, so no two colours are equal, and one salt for all
    // keeps them distinct. Colour 10 without salt is 0xFFAA7D22: 170, 255 - 130 = 125 and 290 %
    // 256 = 34.
    colours[i] = (0xFF000000u | (i * 17u) << 16 | (255 - i * 13u) << 8 | (i * 29u % 256)) ^ salt;
  }
  return colours;
}

// A fixed seed gives the same picture on every run. The index comes from bits 16 to 19, as the
// lowest bits of such a generator repeat after a few steps.
std::vector<std::uint8_t> testIndices(int width, int height, unsigned seed) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width * height));
  for (auto& index : indices) {
    seed = seed * 1103515245u + 12345u;
    index = static_cast<std::uint8_t>(seed >> 16 & 15);
  }
  return indices;
}

// A picture buffer with a margin of untouched pixels on every side.
struct Canvas {
  static constexpr int kMargin = 3;
  Canvas(int across, int down)
      : width(across),
        height(down),
        stride(across + 2 * kMargin),
        pixels(static_cast<std::size_t>(stride * (down + 2 * kMargin)), kUntouched) {}
  // Position 0,0 of the picture, past the margin rows and columns. A 7 x 5 canvas has a stride of
  // 13, so this is pixel 3 * 13 + 3 = 42.
  std::uint8_t* origin() {
    return reinterpret_cast<std::uint8_t*>(pixels.data() + kMargin * stride + kMargin);
  }
  // In bytes, as the writer takes it, while stride counts pixels.
  int pitch() const { return stride * 4; }
  // Takes margin positions too: x from -kMargin to width + kMargin - 1, and y likewise with
  // height.
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>((y + kMargin) * stride + x + kMargin)];
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // stride must stay declared before pixels: members are initialised in this order, and the
  // constructor sizes pixels by stride.
  int width, height, stride;
  std::vector<std::uint32_t> pixels;
};

// Byte by byte: weight / 256 of a and the rest of b, rounded down.
std::uint32_t expectedMix(std::uint32_t a, std::uint32_t b, int weight) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
    // The division drops the fraction: 255 over 0 at weight 77 gives 19635 / 256 = 76. Each
    // channel is worked out alone, so nothing carries into its neighbour.
    out |= static_cast<std::uint32_t>((ca * weight + cb * (256 - weight)) / 256) << shift;
  }
  return out;
}

TEST(WindowPicture, MixIsPerByteAndExactAtTheEnds) {
  // Some bytes are larger in a and others in b, so a carry or borrow between neighbouring channels
  // would show.
  const std::uint32_t a = 0xFF10E0A0u, b = 0x00F02001u;
  for (const int weight : {0, 1, 77, 128, 255, 256}) {
    EXPECT_EQ(mixPixel(a, b, static_cast<std::uint32_t>(weight)), expectedMix(a, b, weight))
        << weight;
  }
  EXPECT_EQ(mixPixel(a, b, 256), a);
  EXPECT_EQ(mixPixel(a, b, 0), b);
}

// Every k x l block repeats its source pixel; nothing around the block
// (the letterbox margins) is touched.
TEST(WindowPicture, WholeFactorsRepeatEachSourcePixelInItsBlock) {
  const int width = 7, height = 5;
  const auto indices = testIndices(width, height, 1);
  const auto colours = testColours();
  // The unequal pair 2 x 3 catches a mix-up of the two factors, which equal ones would hide.
  for (const auto& [sx, sy] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {2, 3}}) {
    PictureWriter writer;
    writer.setColours(colours);
    Canvas canvas(width * sx, height * sy);
    const RowSpan span = writer.writeScaled(indices.data(), width, height, sx, sy, canvas.origin(),
                                            canvas.pitch(), false);
    EXPECT_EQ(span, (RowSpan{0, height * sy})) << sx << "x" << sy;
    for (int y = -Canvas::kMargin; y < canvas.height + Canvas::kMargin; ++y) {
      for (int x = -Canvas::kMargin; x < canvas.width + Canvas::kMargin; ++x) {
        // The source is looked up only inside the picture, as margin positions would give wrong
        // indices. At 2 x 3, output pixel 5,4 comes from column 2 of row 1, index 1 * 7 + 2 = 9.
        const std::uint32_t expected =
            canvas.inside(x, y)
                ? colours[indices[static_cast<std::size_t>(y / sy * width + x / sx)]]
                : kUntouched;
        ASSERT_EQ(canvas.at(x, y), expected) << sx << "x" << sy << " at " << x << "," << y;
      }
    }
  }
}

// Mode 9 and the text mode stretched to 4:3 rows, at one and two across.
TEST(WindowPicture, StretchedRowsMixTheirSourceRows) {
  const int width = 9;
  const auto colours = testColours();
  // The last case keeps the number of rows and only widens the picture.
  for (const auto& [height, scaleX, outRows] :
       {std::tuple{350, 1, 480}, {350, 2, 960}, {400, 1, 480}, {400, 2, 960}, {7, 3, 7}}) {
    const auto indices = testIndices(width, height, 2);
    PictureWriter writer;
    writer.setColours(colours);
    Canvas canvas(width * scaleX, outRows);
    writer.writeBlended(indices.data(), width, height, scaleX, outRows, canvas.origin(),
                        canvas.pitch(), false);
    for (int y = -Canvas::kMargin; y < outRows + Canvas::kMargin; ++y) {
      // Margin rows are clamped so that rowMix gets only rows of the picture; their mix is then
      // not used.
      const RowMix mix = rowMix(std::max(0, std::min(y, outRows - 1)), outRows, height);
      for (int x = -Canvas::kMargin; x < canvas.width + Canvas::kMargin; ++x) {
        std::uint32_t expected = kUntouched;
        if (canvas.inside(x, y)) {
          const auto at = [&](int row) {
            return colours[indices[static_cast<std::size_t>(row * width + x / scaleX)]];
          };
          // A weight of 256 is the first row alone. The row after it is then not read, as it may
          // lie beyond the source's last.
          expected = mix.weight == 256 ? at(mix.first)
                                       : expectedMix(at(mix.first), at(mix.first + 1), mix.weight);
        }
        ASSERT_EQ(canvas.at(x, y), expected)
            << height << " rows to " << outRows << " at " << x << "," << y;
      }
    }
  }
}

// Kept pixels plus the rows written again must be the picture written
// afresh, and only the rows that changed are written.
TEST(WindowPicture, OnlyChangedRowsAreWrittenAgain) {
  const int width = 8, height = 350, outRows = 480;
  struct Step {
    const char* name;
    bool blended;
    int changedRow;  // -1: none
    bool newColours;
    bool keep;
    // The end is exclusive, and {} means no row written. Source row 100 reaches from 100 * 480 /
    // 350 = 137.1 to 101 * 480 / 350 = 138.5, hence {137, 139} when blended.
    RowSpan expected;
  };
  // Row 100 of 350 covers output rows 137 (mixed with row 99) and 138
  // (mixed with row 101) of 480; at twice down, rows 200 and 201.
  const Step steps[] = {
      {"scaled, first picture", false, -1, false, true, {0, 700}},
      {"scaled, nothing changed", false, -1, false, true, {}},
      {"scaled, one row", false, 100, false, true, {200, 202}},
      {"scaled, new colours", false, -1, true, true, {0, 700}},
      {"scaled, not kept", false, -1, false, false, {0, 700}},
      {"blended, new shape", true, -1, false, true, {0, outRows}},
      {"blended, one row", true, 100, false, true, {137, 139}},
      {"blended, nothing changed", true, -1, false, true, {}},
      {"blended, new colours", true, 100, true, true, {0, outRows}},
  };
  // This writer and the kept canvas live through all the steps, so their order matters: each
  // expected span depends on what the step before left behind.
  PictureWriter writer;
  auto indices = testIndices(width, height, 3);
  std::uint32_t salt = 0;
  writer.setColours(testColours(salt));
  // Large enough for both shapes: 16 x 700 scaled and 8 x 480 blended.
  Canvas kept(width * 2, 700);
  for (const Step& step : steps) {
    // Flipping bits 0 and 3 always changes the index and keeps it below 16: 5 becomes 12. One
    // pixel is enough to make its row count as changed.
    if (step.changedRow >= 0) indices[static_cast<std::size_t>(step.changedRow * width + 5)] ^= 9;
    if (step.newColours) writer.setColours(testColours(salt += 0x010101u));
    // The reference has no earlier picture and passes false for keep, so it writes every row with
    // the same indices and colours.
    PictureWriter fresh;
    fresh.setColours(testColours(salt));
    Canvas expected(width * 2, 700);
    RowSpan span;
    if (step.blended) {
      span = writer.writeBlended(indices.data(), width, height, 1, outRows, kept.origin(),
                                 kept.pitch(), step.keep);
      fresh.writeBlended(indices.data(), width, height, 1, outRows, expected.origin(),
                         expected.pitch(), false);
    } else {
      span = writer.writeScaled(indices.data(), width, height, 2, 2, kept.origin(), kept.pitch(),
                                step.keep);
      fresh.writeScaled(indices.data(), width, height, 2, 2, expected.origin(), expected.pitch(),
                        false);
    }
    EXPECT_EQ(span, step.expected) << step.name;
    // Only the current shape's area is compared. After the change to blended, the kept canvas
    // still holds scaled pixels beyond it, where the new one is untouched.
    const int rows = step.blended ? outRows : 700, across = step.blended ? width : 2 * width;
    for (int y = 0; y < rows; ++y) {
      ASSERT_EQ(std::memcmp(&kept.pixels[static_cast<std::size_t>((y + 3) * kept.stride + 3)],
                            &expected.pixels[static_cast<std::size_t>((y + 3) * kept.stride + 3)],
                            static_cast<std::size_t>(across) * 4),
                0)
          << step.name << " row " << y;
    }
  }
}

}  // namespace
}  // namespace spin
