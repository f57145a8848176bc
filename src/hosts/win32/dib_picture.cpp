#include "hosts/win32/dib_picture.h"

#include <algorithm>
#include <cstring>

#include "hosts/screen/screen_fit.h"

namespace spin {
namespace {

void fillBlack(HDC dc, int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

DibPicture::DibPicture() : memory_(CreateCompatibleDC(nullptr)) {}

DibPicture::~DibPicture() {
  if (original_ != nullptr) SelectObject(memory_, original_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (memory_ != nullptr) DeleteDC(memory_);
}

bool DibPicture::resize(int width, int height) {
  if (original_ != nullptr) SelectObject(memory_, original_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  original_ = nullptr;
  bits_ = nullptr;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
  } info = {};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // rows top down, as the display keeps them
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 16;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(memory_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                             nullptr, 0);
  if (bitmap_ == nullptr || memory_ == nullptr) return false;
  original_ = SelectObject(memory_, bitmap_);
  bits_ = static_cast<std::uint8_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

DibPicture::Change DibPicture::update(const EmulatedDisplay& display) {
  Change change;
  const bool resized = !ready() || display.width() != width_ || display.height() != height_;
  if (resized && !resize(display.width(), display.height())) return change;
  const std::array<Rgb, 16> colours = display.shownPalette();
  const bool recoloured = resized || colours != colours_;
  if (recoloured) {
    colours_ = colours;
    RGBQUAD table[16] = {};
    for (int i = 0; i < 16; ++i) {
      table[i].rgbRed = colours[static_cast<std::size_t>(i)].r;
      table[i].rgbGreen = colours[static_cast<std::size_t>(i)].g;
      table[i].rgbBlue = colours[static_cast<std::size_t>(i)].b;
    }
    SetDIBColorTable(memory_, 0, 16, table);
  }
  if (!changes_.collect(display, packedColours(colours), resized)) return change;
  display.renderIndices(indices_);
  GdiFlush();  // GDI may still be reading the bits
  // The blocks whose pixels were written; a new colour table redraws all.
  change.all = changes_.whole() || recoloured;
  change.left = width_;
  change.top = height_;
  if (change.all) {
    change.left = 0;
    change.top = 0;
    change.right = width_;
    change.bottom = height_;
  } else {
    const std::vector<std::uint8_t>& blocks = changes_.blocks();
    for (int by = 0; by < changes_.blockRows(); ++by) {
      for (int bx = 0; bx < EmulatedDisplay::kBlockColumns; ++bx) {
        const std::size_t at = static_cast<std::size_t>(by) * EmulatedDisplay::kBlockColumns +
                               static_cast<std::size_t>(bx);
        if (blocks[at] != EmulatedDisplay::kPixelsWritten) continue;
        const int x = bx * EmulatedDisplay::kBlockSize, y = by * EmulatedDisplay::kBlockSize;
        change.left = std::min(change.left, x);
        change.right = std::max(change.right, x + EmulatedDisplay::kBlockSize);
        change.top = std::min(change.top, y);
        change.bottom = std::max(change.bottom, std::min(height_, y + EmulatedDisplay::kBlockSize));
      }
    }
  }
  const auto columns = static_cast<std::size_t>(std::max(0, change.right - change.left));
  for (int y = change.top; y < change.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(change.left);
    std::memcpy(bits_ + at, indices_.data() + at, columns);
  }
  return change;
}

void DibPicture::draw(HDC window, int windowWidth, int windowHeight, const Change& change) const {
  if (!ready()) {
    fillBlack(window, 0, 0, windowWidth, windowHeight);
    return;
  }
  const ScreenFit screenFit = fitScreen(windowWidth, windowHeight, width_, height_);
  const FitRect& fit = screenFit.area;
  // Whole factors fill the area exactly.
  const bool sharp = !screenFit.smooth;
  if (change.all || !sharp) {
    fillBlack(window, 0, 0, windowWidth, fit.y);
    fillBlack(window, 0, fit.y + fit.h, windowWidth, windowHeight);
    fillBlack(window, 0, fit.y, fit.x, fit.y + fit.h);
    fillBlack(window, fit.x + fit.w, fit.y, windowWidth, fit.y + fit.h);
  }
  if (fit.w <= 0 || fit.h <= 0) return;
  if (sharp) {
    // Whole factors: every source pixel one block, so a rectangle can be
    // drawn alone.
    const int left = change.all ? 0 : change.left;
    const int top = change.all ? 0 : change.top;
    const int columns = (change.all ? width_ : change.right) - left;
    const int rows = (change.all ? height_ : change.bottom) - top;
    SetStretchBltMode(window, COLORONCOLOR);
    StretchBlt(window, fit.x + left * screenFit.scaleX, fit.y + top * screenFit.scaleY,
               columns * screenFit.scaleX, rows * screenFit.scaleY, memory_, left, top, columns,
               rows, SRCCOPY);
    return;
  }
  // No whole factors fill the area (the 640 x 350 and text screens, wide
  // screens): each source pixel becomes a block of one of two sizes. A
  // smooth (halftone) stretch costs most of a core at 60 frames a second.
  // The whole area is drawn, so the blocks stay where they were.
  SetStretchBltMode(window, COLORONCOLOR);
  StretchBlt(window, fit.x, fit.y, fit.w, fit.h, memory_, 0, 0, width_, height_, SRCCOPY);
}

}  // namespace spin
