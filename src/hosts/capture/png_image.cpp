/*
 * Packs 32-bit pixels into 8-bit RGB rows and has libpng write them one by one to a stdio file. A
 * libpng error jumps back to the setjmp in writePng, which then skips the writing, so success and
 * failure share the same cleanup: free the structs, then close the file.
 */
#include "hosts/capture/png_image.h"

#include <png.h>

#include <cstdio>

namespace spin {
namespace {

// libpng's complaints go to the caller's message, not to standard error.
void keepError(png_structp png, png_const_charp message) {
  // The error pointer is the caller's why, which may be null. The handler has to jump, because
  // libpng does not expect it to return.
  if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = message;
  png_longjmp(png, 1);
}

void dropWarning(png_structp /*png*/, png_const_charp /*message*/) {}

}  // namespace

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string* why) {
  // Both factors are widened before the product, so a large picture cannot overflow int. Surplus
  // pixels are ignored.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, keepError, dropWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  bool ok = false;
  // libpng reports errors by longjmp; nothing with a destructor is created
  // between here and the end of the writing.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* source = pixels.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        // The casts keep the low byte and drop the top one: 0x00FF8040 gives FF, 80, 40.
        row[3 * x] = static_cast<png_byte>(source[x] >> 16);
        row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
        row[3 * x + 2] = static_cast<png_byte>(source[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info == nullptr ? nullptr : &info);
  // Closing flushes what stdio still buffers, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  return ok && closed;
}

}  // namespace spin
