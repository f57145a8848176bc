#include "hosts/capture/video_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace spin {
namespace {

// A screen of 640 x rows whose every pixel names its own row and column:
// index (row * 3 + column) % 16.
ScreenPicture numbered(int rows) {
  ScreenPicture picture;
  picture.height = rows;
  picture.indices.resize(static_cast<std::size_t>(640) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < 640; ++x) {
      picture.indices[static_cast<std::size_t>(y) * 640 + x] =
          static_cast<std::uint8_t>((y * 3 + x) % 16);
    }
  }
  return picture;
}

std::vector<std::uint8_t> laid(PictureLayout& layout, const ScreenPicture& picture) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(layout.width()) * layout.height());
  layout.lay(picture, frame.data(), layout.width());
  return frame;
}

TEST(PictureLayout, TheModesOwnRowsAreCopiedAsTheyAre) {
  for (const int rows : {480, 350, 400}) {
    PictureLayout layout(640, rows);
    const ScreenPicture picture = numbered(rows);
    EXPECT_EQ(laid(layout, picture), picture.indices) << rows;
  }
}

TEST(PictureLayout, ScaleTwoRepeatsEveryPixelTwiceEachWay) {
  PictureLayout layout(1280, 960);
  const ScreenPicture picture = numbered(480);
  const auto frame = laid(layout, picture);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1279, 959}, {641, 333}, {2, 3}}) {
    EXPECT_EQ(frame[static_cast<std::size_t>(y) * 1280 + x], (y / 2 * 3 + x / 2) % 16)
        << x << "," << y;
  }
}

TEST(PictureLayout, OtherModesAreStretchedToTheFrameByTheNearestRow) {
  // 350 rows onto 480: frame row y shows the source row under its centre,
  // floor((y + 0.5) * 350 / 480).
  PictureLayout layout(640, 480);
  const auto stretched = laid(layout, numbered(350));
  for (const int y : {0, 1, 2, 3, 100, 240, 478, 479}) {
    const int source = static_cast<int>((y + 0.5) * 350 / 480);
    EXPECT_EQ(stretched[static_cast<std::size_t>(y) * 640 + 5], (source * 3 + 5) % 16) << y;
  }
  // The same layout then takes the 480-row mode unstretched again, and
  // squeezes the 400-row text screen into 350 rows.
  EXPECT_EQ(laid(layout, numbered(480)), numbered(480).indices);
  PictureLayout squeezed(640, 350);
  const auto text = laid(squeezed, numbered(400));
  for (const int y : {0, 6, 7, 349}) {
    const int source = static_cast<int>((y + 0.5) * 400 / 350);
    EXPECT_EQ(text[static_cast<std::size_t>(y) * 640], (source * 3) % 16) << y;
  }
}

}  // namespace
}  // namespace spin
