#include "hosts/x11/x_scaled_window.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "hosts/screen/changed_rects.h"
#include "hosts/x11/x_errors.h"
#include "machine/display/screen_size.h"

namespace spin {
namespace {

// What a put into a backed window costs the server beyond its pixels, in
// pixels: parts join into one put while that adds fewer (at 1920 x 1080 in
// the daemon's window, 1024 to 16384 cost about the same, 512 clearly more).
constexpr std::int64_t kBackedRequestPixels = 4096;

static_assert(PaletteScaler::kBlockSize == EmulatedDisplay::kBlockSize &&
                  PaletteScaler::kBlockColumns == EmulatedDisplay::kBlockColumns,
              "the scaler reads the display's blocks");

}  // namespace

XScaledWindow::XScaledWindow(std::size_t mostFills) : fillsMost_(mostFills) {
  indices_.reserve(kScreenWidth * kScreenHeight);
  allBlocks_.reserve(EmulatedDisplay::kMaxBlocks);
  // The scaler gives at most a part a block.
  joined_.reserve(EmulatedDisplay::kMaxBlocks);
}

bool XScaledWindow::open(::Display* display, unsigned long window, ScaleMode mode) {
  close();
  noteXErrors();
  if (!image_.open(display, window)) return false;
  display_ = display;
  window_ = window;
  mode_ = mode;
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XCreateGC(display, window, GCGraphicsExposures, &values);
  // Fills only where their colours are the images' (true colour).
  fills_.open(display, window, fillsMost_);
  dirty_ = marginsDue_ = true;
  return true;
}

void XScaledWindow::close() {
  if (display_ == nullptr) return;
  fills_.close();
  image_.close();
  if (gc_ != nullptr) XFreeGC(display_, static_cast<GC>(gc_));
  gc_ = nullptr;
  display_ = nullptr;
}

void XScaledWindow::resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  dirty_ = marginsDue_ = true;
}

FitRect XScaledWindow::shownArea() const {
  const FitRect area = scaler_.area();
  return {outX_ + area.x, outY_ + area.y, area.w, area.h};
}

int XScaledWindow::show(const EmulatedDisplay& display) {
  if (display_ == nullptr) return Success;
  // The image is written again only once the server has read it; what
  // the last picture's requests caused shows now.
  image_.awaitPuts();
  if (const int error = takeXError(); error != Success) {
    changes_.forget();
    dirty_ = marginsDue_ = true;
    return error;
  }
  if (width_ <= 0 || height_ <= 0) return Success;
  const int outWidth = std::min(width_, kLargestWidth);
  const int outHeight = std::min(height_, kLargestHeight);
  scaler_.prepare(mode_, display.height(), outWidth, outHeight);
  const FitRect area = scaler_.area();
  if (area.w <= 0 || area.h <= 0) return Success;
  outX_ = (width_ - outWidth) / 2;
  outY_ = (height_ - outHeight) / 2;
  if (image_.width() != area.w || image_.height() != area.h) {
    if (!image_.resize(area.w, area.h) || !image_.ready()) return BadAlloc;
    dirty_ = marginsDue_ = true;
  }
  const VisualPixels& layout = image_.layout();
  const bool direct = image_.bytesPerPixel() == 4 && layout.byteChannels();
  const auto palette = display.shownPalette();
  std::array<std::uint32_t, 16> colours = packedColours(palette);
  if (direct) {
    for (std::uint32_t& colour : colours) colour = layout.fromRgb(colour);
  }
  const bool collected = changes_.collect(display, colours, dirty_);
  const bool wholeFactor = mode_ != ScaleMode::kSmooth && area.w % display.width() == 0 &&
                           area.h % display.height() == 0;
  Presentation presentation =
      policy_.decide(collected, changes_, wholeFactor && fills_.ready() && !marginsDue_);
  if (presentation == Presentation::kNothing) return Success;
  writer_.startPicture(colours, true);
  const IndexPicture picture = indexPictureOf(display, indices_);
  const std::vector<std::uint8_t>& blocks =
      presentation == Presentation::kWhole ? allBlocksOf(display) : changes_.blocks();
  if (presentation == Presentation::kFills) {
    const ScreenFit fit{{outX_ + area.x, outY_ + area.y, area.w, area.h},
                        area.w / display.width(),
                        area.h / display.height()};
    if (fills_.fillChanged(writer_, picture, blocks, palette, fit)) {
      counts_.countFilled(fills_.lastFilled());
    } else {
      presentation = policy_.fillsRefused();
    }
  }
  if (presentation != Presentation::kFills) {
    const bool whole = presentation == Presentation::kWhole;
    // A whole picture mostly black goes onto the window filled black, and
    // only its lit parts are put.
    const bool onBlack = whole && lit_.find(picture, packedColours(palette), area.w, area.h);
    if (onBlack || marginsDue_) {
      fillBlack(onBlack, marginsDue_);
      // The server fills while the picture is scaled.
      XFlush(display_);
    }
    image_.takeMemory();
    putImage(picture, colours, whole, onBlack);
    // The record of what was shown serves only the fills, which need a
    // whole factor; every way into one starts with a whole picture.
    if (wholeFactor) writer_.takeChanged(picture, blocks);
  }
  // Sent without waiting for the server: the next picture waits, if the
  // server has not told by then that it read the image.
  XFlush(display_);
  // Except the first, which is taken as shown once the server has drawn it.
  if (counts_.shown == 1) XSync(display_, False);
  policy_.presented(presentation);
  if (presentation != Presentation::kFills) dirty_ = marginsDue_ = false;
  return Success;
}

const std::vector<std::uint8_t>& XScaledWindow::allBlocksOf(const EmulatedDisplay& display) {
  allBlocks_.assign(static_cast<std::size_t>(EmulatedDisplay::kBlockColumns) * display.blockRows(),
                    EmulatedDisplay::kPixelsWritten);
  return allBlocks_;
}

void XScaledWindow::putImage(const IndexPicture& picture,
                             const std::array<std::uint32_t, 16>& colours, bool whole,
                             bool onBlack) {
  const FitRect area = scaler_.area();
  const VisualPixels& layout = image_.layout();
  const int bytes = image_.bytesPerPixel();
  const bool direct = bytes == 4 && layout.byteChannels();
  std::uint32_t* target = nullptr;
  std::ptrdiff_t pitch = 0;
  if (direct) {
    target = reinterpret_cast<std::uint32_t*>(image_.pixels());
    pitch = image_.pitch() / 4;
  } else {
    // Scaled in 8-bit channels, then put into the window's layout.
    rgb_.resize(static_cast<std::size_t>(area.w) * area.h);
    target = rgb_.data();
    pitch = area.w;
  }
  const auto parts = scaler_.convert(picture.indices, colours,
                                     whole ? nullptr : changes_.blocks().data(), target, pitch);
  if (whole) {
    counts_.countWhole();
  } else {
    counts_.countPartial();
  }
  const int atX = outX_ + area.x, atY = outY_ + area.y;
  for (const FitRect& part : parts) {
    if (!direct) layout.convert(rgb_.data(), pitch, part, image_.pixels(), image_.pitch(), bytes);
  }
  // The image holds the whole area up to date, so a box over several parts
  // shows them exactly.
  std::span<const FitRect> boxes = onBlack ? lit_.parts() : parts;
  if ((!whole || onBlack) && image_.backedWindow()) {
    joinParts(boxes, kBackedRequestPixels, joined_);
    boxes = joined_;
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const FitRect& box = boxes[i];
    image_.put(box, atX, atY, i + 1 == boxes.size());
    if (!whole) counts_.countPart(box.w, box.h);
  }
}

// Black over the area, around it in at most four rectangles, or both in
// one.
void XScaledWindow::fillBlack(bool overArea, bool aroundArea) {
  XSetForeground(display_, static_cast<GC>(gc_), image_.layout().pixelOf(0, 0, 0));
  const FitRect area = shownArea();
  if (overArea) {
    const FitRect box = aroundArea ? FitRect{0, 0, width_, height_} : area;
    XFillRectangle(display_, window_, static_cast<GC>(gc_), box.x, box.y,
                   static_cast<unsigned>(box.w), static_cast<unsigned>(box.h));
    return;
  }
  const int right = area.x + area.w, bottom = area.y + area.h;
  const XRectangle margins[] = {
      {0, 0, static_cast<unsigned short>(width_), static_cast<unsigned short>(area.y)},
      {0, static_cast<short>(bottom), static_cast<unsigned short>(width_),
       static_cast<unsigned short>(height_ - bottom)},
      {0, static_cast<short>(area.y), static_cast<unsigned short>(area.x),
       static_cast<unsigned short>(area.h)},
      {static_cast<short>(right), static_cast<short>(area.y),
       static_cast<unsigned short>(width_ - right), static_cast<unsigned short>(area.h)},
  };
  for (const XRectangle& margin : margins) {
    if (margin.width == 0 || margin.height == 0) continue;
    XFillRectangle(display_, window_, static_cast<GC>(gc_), margin.x, margin.y, margin.width,
                   margin.height);
  }
}

}  // namespace spin
