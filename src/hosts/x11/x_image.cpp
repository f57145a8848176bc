#include "hosts/x11/x_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "hosts/x11/x_errors.h"

namespace spin {
namespace {

// Images are written in pixels of two or four bytes (not the packed three
// of some servers' depth 24).
bool twoOrFourBytes(::Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) {
      found = formats[i].bits_per_pixel == 16 || formats[i].bits_per_pixel == 32;
    }
  }
  if (formats != nullptr) XFree(formats);
  return found;
}

// Pages are taken by up to this many threads, each given this much at
// least (fewer pages are not worth a thread's start).
constexpr unsigned kMostThreads = 4;
constexpr std::size_t kBytesAThread = std::size_t{2} << 20;

// Writes a byte of every page from `from` for `size` bytes (of pixels not
// set yet): a write takes the page at once, where a read first would map a
// page of zeros and take another at the write.
void touchPages(char* from, std::size_t size, std::size_t page) {
  auto* bytes = static_cast<volatile char*>(from);
  for (std::size_t at = 0; at < size; at += page) bytes[at] = 0;
}

}  // namespace

struct XImageBuffer::X {
  ::Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  VisualPixels layout;
  int depth = 0;
  GC gc = nullptr;
  bool shared = false;  // the server can map our memory (it is local)
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  bool backed = false;                  // the window has backing store
  int completionEvent = -1;             // the type of the server's word that it read an image
  bool reading = false;                 // puts of the image the server may not have read yet
  unsigned long lastPut = 0;            // the request number of the last of them
  std::unique_ptr<char[]> plainPixels;  // the image's pixels without shared memory
  bool fresh = false;                   // the pixels' memory not taken yet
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
  // SDL takes a direct colour visual where there is one, with a colour
  // map that gives each pixel value its own colour, as true colour does.
  const bool direct = visual->c_class == TrueColor || visual->c_class == DirectColor;
  const VisualPixels layout(visual->red_mask, visual->green_mask, visual->blue_mask);
  if (!direct || !layout.valid() || !twoOrFourBytes(display, attributes.depth)) return false;
  x_->layout = layout;
  x_->display = display;
  x_->window = window;
  x_->visual = attributes.visual;
  x_->depth = attributes.depth;
  x_->gc = XCreateGC(display, window, 0, nullptr);
  x_->shared = XShmQueryExtension(display) == True;
  x_->completionEvent = x_->shared ? XShmGetEventBase(display) + ShmCompletion : -1;
  x_->reading = false;
  x_->backed = attributes.backing_store != NotUseful;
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
    // Not written here: the first picture written into it is whole.
    x_->plainPixels = std::make_unique_for_overwrite<char[]>(
        static_cast<std::size_t>(x_->image->bytes_per_line) * x_->image->height);
    x_->image->data = x_->plainPixels.get();
  }
  if (x_->image->bits_per_pixel != 32 && x_->image->bits_per_pixel != 16) {
    freeImage();
    return false;
  }
  x_->fresh = true;
  return true;
}

void XImageBuffer::takeMemory() {
  if (x_->image == nullptr || !x_->fresh) return;
  x_->fresh = false;
  char* pixels = x_->image->data;
  const std::size_t size = static_cast<std::size_t>(x_->image->bytes_per_line) * x_->image->height;
  const auto page = static_cast<std::size_t>(std::max(4096L, sysconf(_SC_PAGESIZE)));
  const std::size_t most =
      std::min(kMostThreads, std::max(1u, std::thread::hardware_concurrency()));
  const std::size_t threads = std::clamp<std::size_t>(size / kBytesAThread, 1, most);
  // Shares of whole pages, the first for this thread.
  const std::size_t share = (size / threads + page - 1) / page * page;
  std::array<std::thread, kMostThreads> helpers;
  for (std::size_t i = 1; i < threads; ++i) {
    const std::size_t from = i * share;
    if (from >= size) break;
    const std::size_t length = std::min(share, size - from);
    try {
      helpers[i] = std::thread(touchPages, pixels + from, length, page);
    } catch (const std::system_error&) {
      touchPages(pixels + from, length, page);  // no thread to be had
    }
  }
  touchPages(pixels, std::min(share, size), page);
  for (std::thread& helper : helpers) {
    if (helper.joinable()) helper.join();
  }
}

void XImageBuffer::freeImage() {
  if (x_->image == nullptr) return;
  if (x_->shared) {
    XShmDetach(x_->display, &x_->segment);
    XSync(x_->display, False);
    shmdt(x_->segment.shmaddr);
    x_->reading = false;
  }
  x_->image->data = nullptr;  // ours, not Xlib's to free
  XDestroyImage(x_->image);
  x_->image = nullptr;
}

int XImageBuffer::bytesPerPixel() const {
  return x_->image == nullptr ? 4 : x_->image->bits_per_pixel / 8;
}

const VisualPixels& XImageBuffer::layout() const {
  return x_->layout;
}

bool XImageBuffer::backedWindow() const {
  return x_->backed;
}

void XImageBuffer::put(const FitRect& rect, int atX, int atY, bool last) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const auto w = static_cast<unsigned>(rect.w);
  const auto h = static_cast<unsigned>(rect.h);
  if (x_->shared) {
    x_->lastPut = NextRequest(x_->display);
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, rect.x, rect.y, rect.x + atX,
                 rect.y + atY, w, h, last ? True : False);
    x_->reading = true;
  } else {
    XPutImage(x_->display, x_->window, x_->gc, x_->image, rect.x, rect.y, rect.x + atX,
              rect.y + atY, w, h);
  }
}

}  // namespace spin

namespace spin {

bool XImageBuffer::noteEvent(const XEvent& event) {
  if (!x_->shared || event.type != x_->completionEvent) return false;
  const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
  if (completion.drawable != x_->window || completion.shmseg != x_->segment.shmseg) return false;
  // The server answers requests in order: it has read every put up to
  // this one (a word about an earlier picture says nothing of later puts).
  if (completion.serial >= x_->lastPut) x_->reading = false;
  return true;
}

void XImageBuffer::awaitPuts() {
  if (!x_->reading) return;
  // A put the server refused (its window gone) is never reported read.
  XSync(x_->display, False);
  x_->reading = false;
}

}  // namespace spin
