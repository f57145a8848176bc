#include "hosts/x11/x_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <vector>

#include "hosts/x11/x_errors.h"

namespace spin {
namespace {

bool isByteLane(unsigned long mask) {
  return mask == 0xFFul || mask == 0xFF00ul || mask == 0xFF0000ul || mask == 0xFF000000ul;
}

}  // namespace

struct XImageBuffer::X {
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

XImageBuffer::XImageBuffer() : x_(std::make_unique<X>()) {}

XImageBuffer::~XImageBuffer() {
  close();
}

bool XImageBuffer::open(::Display* display, unsigned long window) {
  close();
  XWindowAttributes attributes{};
  if (display == nullptr || XGetWindowAttributes(display, window, &attributes) == 0) return false;
  const Visual* visual = attributes.visual;
  if (visual->c_class != TrueColor || !isByteLane(visual->red_mask) ||
      !isByteLane(visual->green_mask) || !isByteLane(visual->blue_mask)) {
    return false;
  }
  x_->display = display;
  x_->window = window;
  x_->visual = attributes.visual;
  x_->depth = attributes.depth;
  x_->gc = XCreateGC(display, window, 0, nullptr);
  x_->shared = XShmQueryExtension(display) == True;
  return true;
}

void XImageBuffer::close() {
  if (x_->display == nullptr) return;
  freeImage();
  if (x_->gc != nullptr) XFreeGC(x_->display, x_->gc);
  x_->gc = nullptr;
  x_->display = nullptr;
}

bool XImageBuffer::ready() const {
  return x_->image != nullptr;
}

int XImageBuffer::width() const {
  return x_->image == nullptr ? 0 : x_->image->width;
}

int XImageBuffer::height() const {
  return x_->image == nullptr ? 0 : x_->image->height;
}

std::uint8_t* XImageBuffer::pixels() {
  return reinterpret_cast<std::uint8_t*>(x_->image->data);
}

int XImageBuffer::pitch() const {
  return x_->image->bytes_per_line;
}

bool XImageBuffer::resize(int width, int height) {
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
        attached = syncAndTakeXError(x_->display) == 0;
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
  return true;
}

void XImageBuffer::freeImage() {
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

std::uint32_t XImageBuffer::pixelOf(const Rgb& rgb) const {
  const auto shift = [](unsigned long mask) { return std::countr_zero(mask); };
  return static_cast<std::uint32_t>(
      (static_cast<unsigned long>(rgb.r) << shift(x_->visual->red_mask)) |
      (static_cast<unsigned long>(rgb.g) << shift(x_->visual->green_mask)) |
      (static_cast<unsigned long>(rgb.b) << shift(x_->visual->blue_mask)));
}

void XImageBuffer::put(const FitRect& rect) {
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

}  // namespace spin
