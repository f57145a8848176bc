#include "hosts/win32/dib_picture.h"

#include <algorithm>
#include <cstring>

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
  if (ready() && display.changeCount() == shownChange_ && display.height() == height_) {
    return change;
  }
  shownChange_ = display.changeCount();
  if (!ready() || display.width() != width_ || display.height() != height_) {
    if (!resize(display.width(), display.height())) return change;
    change.all = true;
    colours_ = {};
  }
  const std::array<Rgb, 16> colours = display.shownPalette();
  if (change.all || colours != colours_) {
    colours_ = colours;
    RGBQUAD table[16] = {};
    for (int i = 0; i < 16; ++i) {
      table[i].rgbRed = colours[static_cast<std::size_t>(i)].r;
      table[i].rgbGreen = colours[static_cast<std::size_t>(i)].g;
      table[i].rgbBlue = colours[static_cast<std::size_t>(i)].b;
    }
    SetDIBColorTable(memory_, 0, 16, table);
    change.all = true;
  }
  display.renderIndices(indices_);
  GdiFlush();  // GDI may still be reading the bits
  const auto rowBytes = static_cast<std::size_t>(width_);
  change.left = width_;
  change.top = height_;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* source = indices_.data() + static_cast<std::size_t>(y) * rowBytes;
    std::uint8_t* row = bits_ + static_cast<std::size_t>(y) * rowBytes;
    if (std::memcmp(source, row, rowBytes) == 0) continue;
    // The columns too: the rings keep to the middle of the screen.
    const auto first = std::mismatch(source, source + rowBytes, row).first - source;
    const auto last = std::mismatch(std::make_reverse_iterator(source + rowBytes),
                                    std::make_reverse_iterator(source),
                                    std::make_reverse_iterator(row + rowBytes))
                          .first.base() -
                      source;
    std::memcpy(row, source, rowBytes);
    change.left = std::min(change.left, static_cast<int>(first));
    change.right = std::max(change.right, static_cast<int>(last));
    change.top = std::min(change.top, y);
    change.bottom = y + 1;
  }
  if (change.all) {
    change.left = 0;
    change.top = 0;
    change.right = width_;
    change.bottom = height_;
  }
  return change;
}

void DibPicture::draw(HDC window, int windowWidth, int windowHeight, const Change& change) const {
  if (!ready()) {
    fillBlack(window, 0, 0, windowWidth, windowHeight);
    return;
  }
  const PictureFit fit = fitPicture(windowWidth, windowHeight, width_, height_);
  if (change.all || !fit.sharp) {
    fillBlack(window, 0, 0, windowWidth, fit.y);
    fillBlack(window, 0, fit.y + fit.h, windowWidth, windowHeight);
    fillBlack(window, 0, fit.y, fit.x, fit.y + fit.h);
    fillBlack(window, fit.x + fit.w, fit.y, windowWidth, fit.y + fit.h);
  }
  if (fit.w <= 0 || fit.h <= 0) return;
  if (fit.sharp) {
    // Whole factors: every source pixel one block, so a rectangle can be
    // drawn alone.
    const int left = change.all ? 0 : change.left;
    const int top = change.all ? 0 : change.top;
    const int columns = (change.all ? width_ : change.right) - left;
    const int rows = (change.all ? height_ : change.bottom) - top;
    SetStretchBltMode(window, COLORONCOLOR);
    StretchBlt(window, fit.x + left * fit.scaleX, fit.y + top * fit.scaleY, columns * fit.scaleX,
               rows * fit.scaleY, memory_, left, top, columns, rows, SRCCOPY);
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
