#include "hosts/screen/two_tap_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hosts/screen/full_conversion.h"

namespace spin {
namespace {

constexpr std::uint32_t kUntouched = 0xFF123456u;  // no pixel written has a top byte

struct Case {
  ScaleMode mode;
  int sourceHeight, width, height;
};

// Sizes that fit no whole factor (the mixed columns fall anywhere in the
// groups of sixteen, and the last groups are cut by the right edge), a
// whole factor, and the picture's own size.
constexpr Case kCases[] = {
    {ScaleMode::kSharp, 480, 1001, 751},  {ScaleMode::kSharp, 350, 1283, 997},
    {ScaleMode::kSharp, 400, 2003, 1517}, {ScaleMode::kSharp, 480, 1280, 960},
    {ScaleMode::kSharp, 480, 643, 481},   {ScaleMode::kSmooth, 480, 1366, 768},
    {ScaleMode::kSmooth, 350, 1283, 997}, {ScaleMode::kSmooth, 480, 640, 480},
};

// The portable code mixes two rows either from the indices or from each
// row's column sums; the vector code always from the indices.
enum class Way { kPortable, kPortableSums, kVector };

std::string nameOf(const Case& c, Way way) {
  const char* names[] = {" (portable)", " (portable, from sums)", " (vector)"};
  return std::string(scaleModeName(c.mode)) + " " + std::to_string(c.sourceHeight) + " rows to " +
         std::to_string(c.width) + "x" + std::to_string(c.height) + names[static_cast<int>(way)];
}

// Every output row written the way the scaler writes it, run by run: runs
// of random length from 1 to 80 columns, every second one left out when
// `gaps` (marked in `written`).
std::vector<std::uint32_t> writeRows(TwoTapRows& rows, const Case& c,
                                     const std::vector<std::uint8_t>& indices,
                                     const std::array<std::uint32_t, 16>& colours, Way way,
                                     bool gaps, std::mt19937& random, std::vector<bool>& written) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(c.width) * c.height, kUntouched);
  written.assign(out.size(), false);
  for (int y = 0; y < c.height; ++y) {
    const TwoTapRows::Tap tap = rows.row(y);
    const std::uint8_t* source = indices.data() + static_cast<std::size_t>(tap.first) * 640;
    std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * c.width;
    bool skip = false;
    for (int begin = 0; begin < c.width; skip = gaps && !skip) {
      const int end = std::min(c.width, begin + 1 + static_cast<int>(random() % 80));
      for (int x = begin; x < end; ++x) written[static_cast<std::size_t>(y) * c.width + x] = !skip;
      if (!skip && tap.share == 0) {
        rows.writeOneRow(source, colours, begin, end, row);
      } else if (!skip && way == Way::kPortableSums) {
        rows.startPicture();
        rows.sumColumns(indices.data(), tap.first, colours, begin, end);
        rows.sumColumns(indices.data(), tap.first + 1, colours, begin, end);
        rows.writeTwoRows(tap.first, tap.share, begin, end, row);
      } else if (!skip) {
        rows.writeTwoRowsByColumns(source, tap.share, colours, begin, end, row);
      }
      begin = end;
    }
  }
  return out;
}

// Both ways of writing the rows against the modes' definitions, with
// indices that have bits above the four that pick a colour; runs left out
// stay untouched (the vector code writes a group in part where a run
// starts or ends inside it).
TEST(TwoTapRows, EveryWayEqualsFullConversion) {
  std::mt19937 random(3);
  for (const Case& c : kCases) {
    std::vector<std::uint8_t> indices(640 * static_cast<std::size_t>(c.sourceHeight));
    for (auto& index : indices) index = static_cast<std::uint8_t>(random());
    std::array<std::uint32_t, 16> colours{};
    for (auto& colour : colours) colour = random() & 0xFFFFFFu;
    const auto expected =
        test::fullConversion(c.mode, indices, c.sourceHeight, colours, c.width, c.height);
    AxisTaps columns, rowTaps;
    if (c.mode == ScaleMode::kSmooth) {
      columns.makeSmooth(640, c.width);
      rowTaps.makeSmooth(c.sourceHeight, c.height);
    } else {
      columns.makeSharp(640, c.width);
      rowTaps.makeSharp(c.sourceHeight, c.height);
    }
    TwoTapRows rows;
    ASSERT_TRUE(rows.prepare(columns, rowTaps)) << nameOf(c, Way::kPortable);
    for (const Way way : {Way::kPortable, Way::kPortableSums, Way::kVector}) {
      const bool vector = way == Way::kVector;
      if (rows.useVectorCode(vector) != vector) continue;  // no vector code here
      for (const bool gaps : {false, true}) {
        std::vector<bool> written;
        const auto got = writeRows(rows, c, indices, colours, way, gaps, random, written);
        std::size_t wrong = 0, first = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
          const bool right = got[i] == (written[i] ? expected[i] : kUntouched);
          if (!right && wrong++ == 0) first = i;
        }
        EXPECT_EQ(wrong, 0u) << nameOf(c, way) << (gaps ? " in runs with gaps" : "")
                             << ", first at " << first % c.width << "," << first / c.width << ": "
                             << std::hex << got[first] << ", expected " << expected[first];
      }
    }
    // A whole picture at once, into rows wider than the area.
    if (!rows.useVectorCode(true)) continue;
    const int pitch = c.width + 5;
    std::vector<std::uint32_t> got(static_cast<std::size_t>(pitch) * c.height, kUntouched);
    rows.writeWhole(indices.data(), colours, got.data(), pitch);
    std::size_t wrong = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const std::uint32_t want =
            x < c.width ? expected[static_cast<std::size_t>(y) * c.width + x] : kUntouched;
        if (got[static_cast<std::size_t>(y) * pitch + x] != want && wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    EXPECT_EQ(wrong, 0u) << nameOf(c, Way::kVector) << " whole, first at " << firstX << ","
                         << firstY;
  }
}

}  // namespace
}  // namespace spin
