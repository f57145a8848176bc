/*
 * Writes a small picture with writePng and reads it back through libpng's simplified API, so the
 * project's writer is judged by an independent reader. The second test covers refusals: a folder
 * that does not exist, and a pixel count that does not fit the size.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "hosts/capture/png_image.h"

namespace spin {
namespace {

TEST(DisplayPng, WritesPixelsThatReadBackTheSame) {
  const std::vector<std::uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF,
                                          0x123456, 0xFFFFFF, 0x000000};
  const auto path = std::filesystem::temp_directory_path() / "display_png_test.png";
  ASSERT_TRUE(writePng(path.string(), 3, 2, pixels));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.string().c_str()), 0);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // Reading the header fills in the file's own format, so the wanted one is set after it; the
  // buffer then takes 3 * 2 * 3 = 18 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Red comes first in each triple: pixel 3 is bytes 9 to 11, where 0x12, 0x34 and 0x56 join to
    // 0x123456.
    const std::uint32_t back = (std::uint32_t{read[3 * i]} << 16) |
                               (std::uint32_t{read[3 * i + 1]} << 8) | read[3 * i + 2];
    EXPECT_EQ(back, pixels[i]) << i;
  }
  std::filesystem::remove(path);
}

TEST(DisplayPng, ReportsFilesItCannotWrite) {
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", 1, 1, {0}));
  // A 2 x 2 picture needs four pixels and gets three.
  EXPECT_FALSE(
      writePng((std::filesystem::temp_directory_path() / "short.png").string(), 2, 2, {0, 0, 0}));
}

}  // namespace
}  // namespace spin
