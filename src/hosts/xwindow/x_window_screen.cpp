#include "hosts/xwindow/x_window_screen.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "hosts/x11/x_errors.h"
#include "machine/display/screen_size.h"

namespace spin {
namespace {

std::string hexId(unsigned long id) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "0x%lx", id);
  return text.data();
}

}  // namespace

struct XWindowScreen::X {
  ::Display* display = nullptr;
  Window window = 0;
};

XWindowScreen::XWindowScreen(std::size_t mostFills)
    : x_(std::make_unique<X>()), mostFills_(mostFills) {}

XWindowScreen::~XWindowScreen() {
  close();
}

bool XWindowScreen::open(const ForeignWindowTarget& target, std::string& error) {
  x_->display = XOpenDisplay(nullptr);
  if (x_->display == nullptr) {
    const char* name = XDisplayName(nullptr);
    error = std::string("cannot open the display \"") + (name == nullptr ? "" : name) + "\"";
    return false;
  }
  noteXErrors();
  x_->window = target.rootWindow ? DefaultRootWindow(x_->display) : target.id;
  XWindowAttributes attributes{};
  const Status got = XGetWindowAttributes(x_->display, x_->window, &attributes);
  if (syncAndTakeXError(x_->display) != Success || got == 0) {
    error = "there is no window " + hexId(x_->window);
    return false;
  }
  if (!image_.open(x_->display, x_->window)) {
    error = "cannot draw in window " + hexId(x_->window) + ": its visual is not 24-bit true colour";
    return false;
  }
  // Its size and its end; keys and buttons stay with the owner.
  XSelectInput(x_->display, x_->window, StructureNotifyMask | ExposureMask);
  width_ = attributes.width;
  height_ = attributes.height;
  if (syncAndTakeXError(x_->display) != Success) {
    error = "cannot draw in window " + hexId(x_->window);
    return false;
  }
  if (!image_.resize(width_, height_)) {
    error = "cannot draw in window " + hexId(x_->window) + ": no image of its size";
    return false;
  }
  dirty_ = true;
  indices_.reserve(kScreenWidth * kScreenHeight);
  // Without a 24-bit visual, every picture goes as an image.
  fills_.open(x_->display, x_->window, mostFills_);
  return true;
}

void XWindowScreen::close() {
  if (x_->display == nullptr) return;
  fills_.close();
  image_.close();
  XCloseDisplay(x_->display);
  x_->display = nullptr;
}

void XWindowScreen::pump(int timeoutMs) {
  if (x_->display == nullptr || gone_) return;
  if (timeoutMs > 0 && XPending(x_->display) == 0) {
    pollfd connection{ConnectionNumber(x_->display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
  }
  while (XPending(x_->display) > 0) {
    XEvent event;
    XNextEvent(x_->display, &event);
    switch (event.type) {
      case ConfigureNotify:
        if (event.xconfigure.window == x_->window &&
            (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
          width_ = event.xconfigure.width;
          height_ = event.xconfigure.height;
          dirty_ = true;
        }
        break;
      case Expose:
        dirty_ = true;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == x_->window) gone_ = true;
        break;
      default:
        break;
    }
  }
  if (lastXError() == BadWindow || lastXError() == BadDrawable) gone_ = true;
}

void XWindowScreen::show(const EmulatedDisplay& display) {
  if (x_->display == nullptr || gone_) return;
  if (!image_.ready() || image_.width() != width_ || image_.height() != height_) {
    if (!image_.resize(width_, height_) || !image_.ready()) return;
    dirty_ = true;
  }
  const ScreenFit fit = fitScreen(width_, height_, display.width(), display.height());
  const bool wholeWindow = dirty_ || !shownOnce_ || !(fit == shownFit_);
  const auto palette = display.shownPalette();
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = image_.pixelOf(palette[i]);
  const bool collected = changes_.collect(display, colours, wholeWindow);
  Presentation presentation = policy_.decide(collected, changes_, !fit.smooth && fills_.ready());
  if (presentation == Presentation::kNothing) return;
  writer_.startPicture(colours, policy_.keep());
  const IndexPicture picture = indexPictureOf(display, indices_);
  if (presentation == Presentation::kFills &&
      !fills_.fillChanged(writer_, picture, changes_.blocks(), palette, fit)) {
    presentation = policy_.fillsRefused();
  }
  const ScreenCounts before = counts_;
  if (presentation != Presentation::kFills) {
    putImage(picture, fit, colours, wholeWindow, presentation);
  }
  if (!finishPuts()) {
    counts_ = before;
    changes_.forget();
    dirty_ = true;
    return;
  }
  policy_.presented(presentation);
  if (presentation == Presentation::kFills) {
    counts_.countFilled(fills_.lastFilled());
    return;
  }
  shownOnce_ = true;
  shownFit_ = fit;
  dirty_ = false;
}

void XWindowScreen::putImage(const IndexPicture& picture, const ScreenFit& fit,
                             const std::array<std::uint32_t, 16>& colours, bool wholeWindow,
                             Presentation presentation) {
  std::uint8_t* pixels = image_.pixels();
  const int pitch = image_.pitch();
  if (wholeWindow) std::memset(pixels, 0, static_cast<std::size_t>(pitch) * height_);
  auto* area = pixels + static_cast<std::ptrdiff_t>(fit.area.y) * pitch +
               static_cast<std::ptrdiff_t>(fit.area.x) * 4;
  // What to hand over: the whole window the first time (its margins), the
  // whole area after a stretch or a change of everything, else the parts.
  const FitRect whole = wholeWindow ? FitRect{0, 0, width_, height_} : fit.area;
  if (fit.smooth && !fit.blendRows) {
    // A stretch is worked out whole whenever anything changed.
    stretchSmoothly(picture, fit, colours, area, pitch, !wholeWindow);
    image_.put(whole);
    counts_.countWhole();
  } else if (presentation == Presentation::kWhole) {
    writePart(picture, picture.whole(), fit, area, pitch);
    image_.put(whole);
    counts_.countWhole();
  } else {
    counts_.countPartial();
    for (const FitRect& part : policy_.rects(changes_)) {
      const FitRect out = writePart(picture, part, fit, area, pitch);
      image_.put({fit.area.x + out.x, fit.area.y + out.y, out.w, out.h});
      counts_.countPart(out.w, out.h);
    }
  }
}

FitRect XWindowScreen::writePart(const IndexPicture& picture, const FitRect& part,
                                 const ScreenFit& fit, std::uint8_t* out, int pitch) {
  return fit.blendRows ? writer_.writeBlended(picture, part, fit.scaleX, fit.area.h, out, pitch)
                       : writer_.writeScaled(picture, part, fit.scaleX, fit.scaleY, out, pitch);
}

void XWindowScreen::stretchSmoothly(const IndexPicture& picture, const ScreenFit& fit,
                                    const std::array<std::uint32_t, 16>& colours,
                                    std::uint8_t* area, int pitch, bool keep) {
  // Whole factors first, then the smooth rest of the way, worked out only
  // near the rows' ink.
  const int width = picture.width, height = picture.height;
  spans_.resize(static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* line = picture.indices + static_cast<std::ptrdiff_t>(row) * width;
    int first = 0, last = width - 1;
    while (first < width && line[first] == 0) ++first;
    while (last > first && line[last] == 0) --last;
    spans_[row] = first == width ? SmoothStretch::Span{} : SmoothStretch::Span{first, last};
  }
  stretch_.prepare(width, height, fit.scaleX, fit.scaleY, fit.area.w, fit.area.h);
  stretch_.run(picture.indices, spans_.data(), colours, area, pitch, keep);
}

bool XWindowScreen::finishPuts() {
  // The server has read the image before it is written again.
  const int error = syncAndTakeXError(x_->display);
  if (error == BadWindow || error == BadDrawable) gone_ = true;
  return error == Success;
}

}  // namespace spin
