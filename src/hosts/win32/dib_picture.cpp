/*
 * Keeps a scaled copy of the display in a 32-bit DIB section and copies it to the window. update()
 * comes first: it fits the picture to the window, converts what changed and says how much must be
 * drawn. drawParts() then copies only the rectangles of that last update, while drawAll() repaints
 * picture and margins. A null bits_ means there is no picture, and both drawing methods check for
 * it.
 */
#include "hosts/win32/dib_picture.h"

#include "hosts/screen/picture_writer.h"

namespace spin {
namespace {

// Takes edges, not sizes. Empty rectangles are skipped, so a margin of no width needs no check by
// the caller. The stock brush belongs to the system and is not deleted.
void fillBlack(HDC dc, int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// A 32-bit DIB's pixels are blue, green, red and a spare byte in memory:
// 0x00RRGGBB read as one little-endian word.
std::array<std::uint32_t, 16> dibColours(const std::array<Rgb, 16>& palette) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Red 0x12, green 0x34 and blue 0x56 give 0x00123456.
    colours[i] = static_cast<std::uint32_t>(palette[i].r) << 16 |
                 static_cast<std::uint32_t>(palette[i].g) << 8 | palette[i].b;
  }
  return colours;
}

}  // namespace

DibPicture::DibPicture(ScaleMode mode) : mode_(mode), memory_(CreateCompatibleDC(nullptr)) {}

DibPicture::~DibPicture() {
  dropBitmap();
  if (memory_ != nullptr) DeleteDC(memory_);
}

// The DC's first bitmap is selected back before the deletion, because GDI cannot delete a bitmap
// still selected into a DC. The pixel memory goes with the bitmap, so bits_ is cleared too.
// Calling this again does nothing.
void DibPicture::dropBitmap() {
  if (original_ != nullptr) SelectObject(memory_, original_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  original_ = nullptr;
  bits_ = nullptr;
}

// The old bitmap is gone even when this fails; bits_ then stays null, which makes the next
// update() refit.
bool DibPicture::makeBitmap(int width, int height) {
  dropBitmap();
  if (memory_ == nullptr || width <= 0 || height <= 0) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top down, as the scaler writes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) return false;
  original_ = SelectObject(memory_, bitmap_);
  bits_ = static_cast<std::uint32_t*>(bits);
  return true;
}

DibPicture::Change DibPicture::update(const EmulatedDisplay& display, int windowWidth,
                                      int windowHeight) {
  // Cleared before any return, so drawParts() cannot repeat rectangles of an earlier update.
  parts_ = {};
  // The display's height counts as well: it changes the fit even in an unchanged window.
  const bool refit = bits_ == nullptr || windowWidth != windowWidth_ ||
                     windowHeight != windowHeight_ || display.height() != sourceHeight_;
  if (refit) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    sourceHeight_ = display.height();
    scaler_.prepare(mode_, sourceHeight_, windowWidth, windowHeight);
    area_ = scaler_.area();
    if (!makeBitmap(area_.w, area_.h)) {
      // Too small to show anything: the margins are the whole window.
      windowWidth_ = 0;
      return Change::kWhole;
    }
  }
  const std::array<std::uint32_t, 16> colours = dibColours(display.shownPalette());
  if (!changes_.collect(display, colours, refit)) return Change::kNothing;
  const IndexPicture picture = indexPictureOf(display, indices_);
  GdiFlush();  // GDI may still be reading the bits
  // Rows of 32-bit pixels need no padding, so the picture's width is also the distance between
  // rows in bits_.
  parts_ = scaler_.convert(picture.indices, colours,
                           changes_.whole() ? nullptr : changes_.blocks().data(), bits_, area_.w);
  // After a refit the margins may have moved too, so the changed parts alone would not do.
  if (refit) return Change::kWhole;
  return parts_.empty() ? Change::kNothing : Change::kParts;
}

void DibPicture::drawParts(HDC window) const {
  if (bits_ == nullptr) return;
  for (const FitRect& part : parts_) {
    // Parts are relative to the picture: with area_.x 40, a part at x 16 is read at 16 and drawn
    // at 56.
    BitBlt(window, area_.x + part.x, area_.y + part.y, part.w, part.h, memory_, part.x, part.y,
           SRCCOPY);
  }
}

void DibPicture::drawAll(HDC window, int windowWidth, int windowHeight) const {
  if (bits_ == nullptr || windowWidth != windowWidth_ || windowHeight != windowHeight_) {
    // Not yet drawn at this size: black until the next frame.
    fillBlack(window, 0, 0, windowWidth, windowHeight);
    return;
  }
  const FitRect& a = area_;
  // The top and bottom strips span the window and the side strips only the picture's rows, so no
  // pixel is filled twice. An 800 x 600 picture at x 100 in a 1000 x 600 window leaves just the
  // sides, 0 to 100 and 900 to 1000.
  fillBlack(window, 0, 0, windowWidth, a.y);
  fillBlack(window, 0, a.y + a.h, windowWidth, windowHeight);
  fillBlack(window, 0, a.y, a.x, a.y + a.h);
  fillBlack(window, a.x + a.w, a.y, windowWidth, a.y + a.h);
  BitBlt(window, a.x, a.y, a.w, a.h, memory_, 0, 0, SRCCOPY);
}

}  // namespace spin
