#include "hosts/xwindow/x_window_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>

namespace spin {
namespace {

// The code of the last X error. Xlib reports errors to one process-wide
// handler that takes no context, so the note is kept here; only this
// program's thread talks to the display.
std::atomic<int> last_x_error{Success};

int noteXError(::Display* /*display*/, XErrorEvent* event) {
  last_x_error.store(event->error_code);
  return 0;
}

// Sends what is queued and returns the error it caused, if any.
int syncAndTakeError(::Display* display) {
  XSync(display, False);
  return last_x_error.exchange(Success);
}

bool isByteLane(unsigned long mask) {
  return mask == 0xFFul || mask == 0xFF00ul || mask == 0xFF0000ul || mask == 0xFF000000ul;
}

std::string hexId(unsigned long id) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "0x%lx", id);
  return text.data();
}

}  // namespace

struct XWindowScreen::X {
  ::Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  bool shared = false;  // the server can map our memory (it is local)
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  std::vector<char> plainPixels;  // the image's pixels without shared memory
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
  XSetErrorHandler(noteXError);
  x_->window = target.rootWindow ? DefaultRootWindow(x_->display) : target.id;
  XWindowAttributes attributes{};
  const Status got = XGetWindowAttributes(x_->display, x_->window, &attributes);
  if (syncAndTakeError(x_->display) != Success || got == 0) {
    error = "there is no window " + hexId(x_->window);
    return false;
  }
  x_->visual = attributes.visual;
  x_->depth = attributes.depth;
  if (x_->visual->c_class != TrueColor || !isByteLane(x_->visual->red_mask) ||
      !isByteLane(x_->visual->green_mask) || !isByteLane(x_->visual->blue_mask)) {
    error = "cannot draw in window " + hexId(x_->window) + ": its visual is not 24-bit true colour";
    return false;
  }
  // Its size and its end; keys and buttons stay with the owner.
  XSelectInput(x_->display, x_->window, StructureNotifyMask | ExposureMask);
  x_->gc = XCreateGC(x_->display, x_->window, 0, nullptr);
  x_->shared = XShmQueryExtension(x_->display) == True;
  width_ = attributes.width;
  height_ = attributes.height;
  if (syncAndTakeError(x_->display) != Success) {
    error = "cannot draw in window " + hexId(x_->window);
    return false;
  }
  if (!makeImage(width_, height_)) {
    error = "cannot draw in window " + hexId(x_->window) + ": no image of its size";
    return false;
  }
  indices_.reserve(640 * 480);
  // Without a 24-bit visual, every picture goes as an image.
  fills_.open(x_->display, x_->window, mostFills_);
  return true;
}

void XWindowScreen::close() {
  if (x_->display == nullptr) return;
  fills_.close();
  freeImage();
  if (x_->gc != nullptr) XFreeGC(x_->display, x_->gc);
  x_->gc = nullptr;
  XCloseDisplay(x_->display);
  x_->display = nullptr;
}

bool XWindowScreen::makeImage(int width, int height) {
  freeImage();
  if (width <= 0 || height <= 0) return true;
  if (x_->shared) {
    x_->image =
        XShmCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, nullptr,
                        &x_->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (x_->image != nullptr) {
      x_->segment.shmid = shmget(
          IPC_PRIVATE, static_cast<std::size_t>(x_->image->bytes_per_line) * x_->image->height,
          IPC_CREAT | 0600);
      x_->segment.shmaddr = x_->segment.shmid < 0
                                ? reinterpret_cast<char*>(-1)
                                : static_cast<char*>(shmat(x_->segment.shmid, nullptr, 0));
      bool attached = x_->segment.shmaddr != reinterpret_cast<char*>(-1);
      if (attached) {
        x_->image->data = x_->segment.shmaddr;
        x_->segment.readOnly = False;
        XShmAttach(x_->display, &x_->segment);
        // A server on another machine cannot map the segment.
        attached = syncAndTakeError(x_->display) == Success;
      }
      // Gone with the last detach, even when the program is killed.
      if (x_->segment.shmid >= 0) shmctl(x_->segment.shmid, IPC_RMID, nullptr);
      if (!attached) {
        if (x_->segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(x_->segment.shmaddr);
        x_->image->data = nullptr;
        XDestroyImage(x_->image);
        x_->image = nullptr;
        x_->shared = false;
      }
    }
  }
  if (x_->image == nullptr) {
    x_->image =
        XCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (x_->image == nullptr) return false;
    x_->plainPixels.assign(static_cast<std::size_t>(x_->image->bytes_per_line) * x_->image->height,
                           0);
    x_->image->data = x_->plainPixels.data();
  }
  if (x_->image->bits_per_pixel != 32) {
    freeImage();
    return false;
  }
  dirty_ = true;
  return true;
}

void XWindowScreen::freeImage() {
  if (x_->image == nullptr) return;
  if (x_->shared) {
    XShmDetach(x_->display, &x_->segment);
    XSync(x_->display, False);
    shmdt(x_->segment.shmaddr);
  }
  x_->image->data = nullptr;  // ours, not Xlib's to free
  XDestroyImage(x_->image);
  x_->image = nullptr;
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
  if (last_x_error.load() == BadWindow || last_x_error.load() == BadDrawable) gone_ = true;
}

void XWindowScreen::show(const EmulatedDisplay& display) {
  if (x_->display == nullptr || gone_) return;
  if (x_->image == nullptr || x_->image->width != width_ || x_->image->height != height_) {
    if (!makeImage(width_, height_) || x_->image == nullptr) return;
  }
  const ScreenFit fit = fitScreen(width_, height_, display.width(), display.height());
  const bool wholeWindow = dirty_ || !shownOnce_ || !(fit == shownFit_);
  const auto palette = display.shownPalette();
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = colourOf(palette[i]);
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
  auto* pixels = reinterpret_cast<std::uint8_t*>(x_->image->data);
  const int pitch = x_->image->bytes_per_line;
  if (wholeWindow) std::memset(pixels, 0, static_cast<std::size_t>(pitch) * height_);
  auto* area = pixels + static_cast<std::ptrdiff_t>(fit.area.y) * pitch +
               static_cast<std::ptrdiff_t>(fit.area.x) * 4;
  // What to hand over: the whole window the first time (its margins), the
  // whole area after a stretch or a change of everything, else the parts.
  const FitRect whole = wholeWindow ? FitRect{0, 0, width_, height_} : fit.area;
  if (fit.smooth && !fit.blendRows) {
    // A stretch is worked out whole whenever anything changed.
    stretchSmoothly(picture, fit, colours, area, pitch, !wholeWindow);
    put(whole);
    counts_.countWhole();
  } else if (presentation == Presentation::kWhole) {
    writePart(picture, picture.whole(), fit, area, pitch);
    put(whole);
    counts_.countWhole();
  } else {
    counts_.countPartial();
    for (const FitRect& part : policy_.rects(changes_)) {
      const FitRect out = writePart(picture, part, fit, area, pitch);
      put({fit.area.x + out.x, fit.area.y + out.y, out.w, out.h});
      counts_.countPart(out.w, out.h);
    }
  }
}

FitRect XWindowScreen::writePart(const IndexPicture& picture, const FitRect& part,
                                 const ScreenFit& fit, std::uint8_t* out, int pitch) {
  return fit.blendRows ? writer_.writeBlended(picture, part, fit.scaleX, fit.area.h, out, pitch)
                       : writer_.writeScaled(picture, part, fit.scaleX, fit.scaleY, out, pitch);
}

std::uint32_t XWindowScreen::colourOf(const Rgb& rgb) const {
  const auto shift = [](unsigned long mask) { return std::countr_zero(mask); };
  return static_cast<std::uint32_t>(
      (static_cast<unsigned long>(rgb.r) << shift(x_->visual->red_mask)) |
      (static_cast<unsigned long>(rgb.g) << shift(x_->visual->green_mask)) |
      (static_cast<unsigned long>(rgb.b) << shift(x_->visual->blue_mask)));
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

void XWindowScreen::put(const FitRect& rect) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const auto w = static_cast<unsigned>(rect.w);
  const auto h = static_cast<unsigned>(rect.h);
  if (x_->shared) {
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, rect.x, rect.y, rect.x, rect.y, w, h,
                 False);
  } else {
    XPutImage(x_->display, x_->window, x_->gc, x_->image, rect.x, rect.y, rect.x, rect.y, w, h);
  }
}

bool XWindowScreen::finishPuts() {
  // The server has read the image before it is written again.
  const int error = syncAndTakeError(x_->display);
  if (error == BadWindow || error == BadDrawable) gone_ = true;
  return error == Success;
}

}  // namespace spin
