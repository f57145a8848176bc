/*
 * Checks the pixels PictureWriter puts into a buffer, and what it remembers of them, against
 * values worked out separately. Pictures of palette indices come from fixed seeds and go through
 * startPicture, which sets the colours, before a scaled or blended write into a Canvas. The canvas
 * surrounds the picture with sentinel pixels, so a write past an edge shows up. Later tests reuse
 * one writer for a second picture, where the order of starting, writing and taking changes
 * matters.
 */
#include "hosts/screen/picture_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hosts/screen/picture_expectations.h"
#include "hosts/screen/screen_fit.h"

namespace spin::test {
namespace {

// Cannot be mistaken for a picture pixel: its top byte is 0xDE, while testColours() without a salt
// gives 0xFF there, and mixing two such colours keeps it.
constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

// The same seed gives the same picture on each run, so a failure can be repeated.
std::vector<std::uint8_t> testIndices(int width, int height, unsigned seed) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width * height));
  for (auto& index : indices) {
    // Unsigned arithmetic wraps, which the generator relies on. Bits 16 to 19 become the index, so
    // it stays in 0..15, the range of the colour table; seed 1 gives 6 first.
    seed = seed * 1103515245u + 12345u;
    index = static_cast<std::uint8_t>(seed >> 16 & 15);
  }
  return indices;
}

// A picture buffer with a margin of untouched pixels on every side.
struct Canvas {
  // The comparison with the earlier pixels in the parts test writes this margin as a plain 3, so
  // change both together.
  static constexpr int kMargin = 3;
  Canvas(int across, int down)
      : width(across),
        height(down),
        stride(across + 2 * kMargin),
        pixels(static_cast<std::size_t>(stride * (down + 2 * kMargin)), kUntouched) {}
  // Skips the margin rows and then the left margin: a canvas 7 across has a stride of 13, so
  // picture pixel (0, 0) is element 3 * 13 + 3 = 42.
  std::uint8_t* origin() {
    return reinterpret_cast<std::uint8_t*>(pixels.data() + kMargin * stride + kMargin);
  }
  // In bytes and with both side margins included, 52 for a canvas 7 across, so stepping by it
  // lands in the same column one row down.
  int pitch() const { return stride * 4; }
  // Coordinates are relative to the picture, so -3 up to width + 2 or height + 2 reach the
  // margins; anything beyond leaves the row or the buffer.
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>((y + kMargin) * stride + x + kMargin)];
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Members are initialised in this order, and the size of pixels is computed from stride, so
  // stride has to stay declared before it.
  int width, height, stride;
  std::vector<std::uint32_t> pixels;
};

TEST(WindowPicture, MixIsPerByteAndExactAtTheEnds) {
  const std::uint32_t a = 0xFF10E0A0u, b = 0x00F02001u;
  // At 128 the lowest bytes 0xA0 and 0x01 give (160 * 128 + 1 * 128) / 256 = 80.5, so 80: rounding
  // down is part of what is compared.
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
  // The uneven pair 2 x 3 is the one that tells the two axes apart.
  for (const auto& [sx, sy] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {2, 3}}) {
    PictureWriter writer;
    writer.startPicture(colours, false);
    Canvas canvas(width * sx, height * sy);
    const IndexPicture picture{indices.data(), width, height};
    const FitRect written =
        writer.writeScaled(picture, picture.whole(), sx, sy, canvas.origin(), canvas.pitch());
    EXPECT_EQ(written, (FitRect{0, 0, width * sx, height * sy})) << sx << "x" << sy;
    for (int y = -Canvas::kMargin; y < canvas.height + Canvas::kMargin; ++y) {
      for (int x = -Canvas::kMargin; x < canvas.width + Canvas::kMargin; ++x) {
        // The divisions run only for pixels inside, so negative margin coordinates never become an
        // index. At 2 x 3, output pixel (5, 7) shows source pixel (2, 2), which is index 2 * 7 + 2
        // = 16.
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
  for (const auto& [height, scaleX, outRows] :
       {std::tuple{350, 1, 480}, {350, 2, 960}, {400, 1, 480}, {400, 2, 960}, {7, 3, 7}}) {
    const auto indices = testIndices(width, height, 2);
    PictureWriter writer;
    writer.startPicture(colours, false);
    Canvas canvas(width * scaleX, outRows);
    const IndexPicture picture{indices.data(), width, height};
    writer.writeBlended(picture, picture.whole(), scaleX, outRows, canvas.origin(), canvas.pitch());
    for (int y = -Canvas::kMargin; y < outRows + Canvas::kMargin; ++y) {
      // Margin rows are clamped only to give rowMix a valid row; their mix is not used, since they
      // expect kUntouched.
      const RowMix mix = rowMix(std::max(0, std::min(y, outRows - 1)), outRows, height);
      for (int x = -Canvas::kMargin; x < canvas.width + Canvas::kMargin; ++x) {
        std::uint32_t expected = kUntouched;
        if (canvas.inside(x, y)) {
          const auto at = [&](int row) {
            return colours[indices[static_cast<std::size_t>(row * width + x / scaleX)]];
          };
          // A weight of 256 means a single source row. The last output row has that weight, so
          // testing it first also keeps first + 1 from reading past the last source row.
          expected = mix.weight == 256 ? at(mix.first)
                                       : expectedMix(at(mix.first), at(mix.first + 1), mix.weight);
        }
        ASSERT_EQ(canvas.at(x, y), expected)
            << height << " rows to " << outRows << " at " << x << "," << y;
      }
    }
  }
}

// A part written over the last picture, with one index given a new colour
// and a few pixels changed inside the part, leaves the same pixels as the
// whole picture written afresh; nothing outside the rectangle it returns
// is touched.
TEST(WindowPicture, PartsOverTheLastPictureEqualAFreshPicture) {
  const int width = 24, height = 350;
  struct Case {
    const char* name;
    bool blended;
    int scale, outRows;
    // In source pixels, while expected is in output pixels: 8 columns from 16 at twice across
    // become 16 columns from 32.
    FitRect part;
    FitRect expected;
  };
  // Rows 100..107 of 350 are shown by output rows 137 (mixed with row 99)
  // to 148 (mixed with row 108) of 480; the last 8 rows by the last 11.
  const Case cases[] = {
      {"twice", false, 2, 700, {8, 100, 8, 8}, {16, 200, 16, 16}},
      {"three times", false, 3, 1050, {0, 0, 24, 1}, {0, 0, 72, 3}},
      {"rows mixed", true, 1, 480, {8, 100, 8, 8}, {8, 137, 8, 12}},
      {"rows mixed, twice across", true, 2, 480, {16, 342, 8, 8}, {32, 469, 16, 11}},
  };
  for (const Case& c : cases) {
    auto indices = testIndices(width, height, 3);
    // Index 5 only inside the part, so that a new colour for it changes
    // nothing outside.
    for (auto& index : indices) index = index == 5 ? 6 : index;
    // Refers to the storage of indices, which is edited below and written again through this same
    // picture, so the vector must not be resized.
    const IndexPicture picture{indices.data(), width, height};
    PictureWriter writer;
    Canvas kept(width * c.scale, c.outRows);
    const auto write = [&](PictureWriter& w, const FitRect& part, Canvas& canvas) {
      return c.blended
                 ? w.writeBlended(picture, part, c.scale, c.outRows, canvas.origin(),
                                  canvas.pitch())
                 : w.writeScaled(picture, part, c.scale, c.scale, canvas.origin(), canvas.pitch());
    };
    writer.startPicture(testColours(), false);
    write(writer, picture.whole(), kept);
    // Changes one pixel in every third row, at a column that varies with the row: for the part at
    // (8, 100), pixels (12, 100), (15, 103) and (10, 106).
    for (int y = c.part.y; y < c.part.y + c.part.h; y += 3) {
      indices[static_cast<std::size_t>(y * width + c.part.x + y % c.part.w)] = 5;
    }
    auto colours = testColours();
    colours[5] ^= 0x00102030u;
    // A copy taken after the first whole write and before the part, to show what the part left
    // alone.
    const std::vector<std::uint32_t> before = kept.pixels;
    writer.startPicture(colours, true);
    EXPECT_EQ(write(writer, c.part, kept), c.expected) << c.name;

    PictureWriter fresh;
    fresh.startPicture(colours, false);
    Canvas expected(width * c.scale, c.outRows);
    write(fresh, picture.whole(), expected);
    for (int y = 0; y < kept.height; ++y) {
      for (int x = 0; x < kept.width; ++x) {
        ASSERT_EQ(kept.at(x, y), expected.at(x, y)) << c.name << " at " << x << "," << y;
        const bool inside = x >= c.expected.x && x < c.expected.x + c.expected.w &&
                            y >= c.expected.y && y < c.expected.y + c.expected.h;
        if (!inside) {
          ASSERT_EQ(kept.pixels[static_cast<std::size_t>((y + 3) * kept.stride + x + 3)],
                    before[static_cast<std::size_t>((y + 3) * kept.stride + x + 3)])
              << c.name << " touched " << x << "," << y;
        }
      }
    }
  }
}

// Only the blocks marked written are taken as shown: runs of them at
// either end of a block row, alone, or the whole row; blocks whose colours
// alone changed are not.
TEST(WindowPicture, TakenBlocksAreShownAndNoOthers) {
  constexpr int kColumns = EmulatedDisplay::kBlockColumns, kRows = 4;
  const int width = 640, height = kRows * EmulatedDisplay::kBlockSize;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
  const IndexPicture picture{indices.data(), width, height};
  PictureWriter writer;
  Canvas canvas(width, height);
  writer.startPicture(testColours(), false);
  writer.writeScaled(picture, picture.whole(), 1, 1, canvas.origin(), canvas.pitch());
  // Every pixel now differs from what was written, so a block can count as shown only because
  // takeChanged accepted it.
  for (auto& index : indices) index = 3;
  std::vector<std::uint8_t> marks(static_cast<std::size_t>(kColumns) * kRows, 0);
  for (int bx = 0; bx < kColumns; ++bx) {
    // One pattern per block row: runs at both ends, a single block, the full row, and single
    // blocks with two others between them.
    const bool taken[kRows] = {bx < 3 || bx >= kColumns - 2, bx == 40, true, bx % 3 == 1};
    for (int by = 0; by < kRows; ++by) {
      marks[static_cast<std::size_t>(by * kColumns + bx)] =
          taken[by] ? EmulatedDisplay::kPixelsWritten : EmulatedDisplay::kColoursChanged;
    }
  }
  writer.takeChanged(picture, marks);
  writer.startPicture(testColours(), true);
  // Marks every block for looking at, so what comes back depends on what the writer holds as shown
  // and not on the marks. The colours are the same as before and add no changes.
  const std::vector<std::uint8_t> all(marks.size(), EmulatedDisplay::kPixelsWritten);
  std::vector<IndexRun> runs;
  runs.reserve(marks.size() * EmulatedDisplay::kBlockSize);
  ASSERT_TRUE(writer.collectChanged(picture, all, runs));
  std::vector<bool> changed(indices.size(), false);
  for (const IndexRun& run : runs) {
    for (int y = run.y; y < run.y + run.h; ++y) {
      for (int x = run.x; x < run.x + run.w; ++x)
        changed[static_cast<std::size_t>(y * width + x)] = true;
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Block 120 holds pixel (325, 10): row 1 of 80 columns, column 40, the only block taken in
      // that row.
      const std::size_t block = static_cast<std::size_t>(y / 8 * kColumns + x / 8);
      ASSERT_EQ(changed[static_cast<std::size_t>(y * width + x)],
                marks[block] != EmulatedDisplay::kPixelsWritten)
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace spin::test
