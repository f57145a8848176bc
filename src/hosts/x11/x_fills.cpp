/*
 * Draws runs of palette-indexed pixels as solid X rectangles, with one colour change and one fill
 * request for each colour in use. Opening checks that the window's pixels suit this and sets up a
 * graphics context, whose presence is what marks the object ready. A picture's runs are then
 * collected through the writer, sorted by colour into a buffer sized at opening, and sent. The
 * writer is told they are drawn only after that, so a refused picture can still be drawn another
 * way.
 */
#include "hosts/x11/x_fills.h"

#include <X11/Xlib.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace spin {
namespace {

bool isByteLane(unsigned long mask) {
  return mask == 0xFFul || mask == 0xFF00ul || mask == 0xFF0000ul || mask == 0xFF000000ul;
}

}  // namespace

struct XFills::X {
  ::Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  int redShift = 0, greenShift = 0, blueShift = 0;
  std::vector<XRectangle> rectangles;  // grouped by colour
};

XFills::XFills() : x_(std::make_unique<X>()) {}

XFills::~XFills() {
  close();
}

bool XFills::open(::Display* display, unsigned long window, std::size_t most) {
  // Closing first means a failed open leaves nothing of the previous window, and ready() is false.
  close();
  XWindowAttributes attributes{};
  if (display == nullptr || XGetWindowAttributes(display, window, &attributes) == 0) {
    return false;
  }
  const Visual* visual = attributes.visual;
  // SDL takes a direct colour visual where there is one, with a colour
  // map that gives each pixel value its own colour, as true colour does.
  const bool direct = visual->c_class == TrueColor || visual->c_class == DirectColor;
  if (attributes.depth != 24 || !direct || !isByteLane(visual->red_mask) ||
      !isByteLane(visual->green_mask) || !isByteLane(visual->blue_mask)) {
    return false;
  }
  x_->display = display;
  x_->window = window;
  x_->redShift = std::countr_zero(visual->red_mask);
  x_->greenShift = std::countr_zero(visual->green_mask);
  x_->blueShift = std::countr_zero(visual->blue_mask);
  XGCValues values{};
  values.graphics_exposures = False;
  x_->gc = XCreateGC(x_->display, x_->window, GCGraphicsExposures, &values);
  // Sized, not just reserved: fill writes by position, and this size is the limit it checks.
  x_->rectangles.resize(most);
  runs_.reserve(most);
  return x_->gc != nullptr;
}

void XFills::close() {
  // Needs the connection still open, so it comes before the display is forgotten.
  if (x_->gc != nullptr) XFreeGC(x_->display, x_->gc);
  x_->gc = nullptr;
  x_->display = nullptr;
  x_->window = 0;
}

bool XFills::ready() const {
  return x_->gc != nullptr;
}

void XFills::fill(const std::vector<IndexRun>& runs, const std::array<Rgb, 16>& palette,
                  const ScreenFit& fit) {
  if (!ready() || runs.size() > x_->rectangles.size()) return;
  // Each colour's rectangles together, in the order they came.
  std::array<std::size_t, 17> first{};
  // Counting sort: each count goes one place up, so the sums below turn first[i] into colour i's
  // start. Runs of colours 2, 0, 2 give starts 0, 1, 1, 3: colour 0 takes place 0, colour 2 places
  // 1 and 2.
  for (const IndexRun& run : runs) ++first[run.index + 1u];
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  // A copy to advance while placing; first must stay intact for the counts below.
  std::array<std::size_t, 16> next{};
  std::memcpy(next.data(), first.data(), sizeof next);
  for (const IndexRun& run : runs) {
    x_->rectangles[next[run.index]++] =
        XRectangle{static_cast<short>(fit.area.x + run.x * fit.scaleX),
                   static_cast<short>(fit.area.y + run.y * fit.scaleY),
                   static_cast<unsigned short>(run.w * fit.scaleX),
                   static_cast<unsigned short>(run.h * fit.scaleY)};
  }
  for (std::size_t index = 0; index < 16; ++index) {
    const auto count = static_cast<int>(first[index + 1] - first[index]);
    if (count == 0) continue;
    const Rgb& rgb = palette[index];
    // With a red mask of 0xFF0000 and blue lowest, (255, 128, 0) becomes 0xFF8000.
    XSetForeground(x_->display, x_->gc,
                   static_cast<unsigned long>(rgb.r) << x_->redShift |
                       static_cast<unsigned long>(rgb.g) << x_->greenShift |
                       static_cast<unsigned long>(rgb.b) << x_->blueShift);
    XFillRectangles(x_->display, x_->window, x_->gc, x_->rectangles.data() + first[index], count);
  }
  XFlush(x_->display);
}

bool XFills::fillChanged(PictureWriter& writer, const IndexPicture& picture,
                         const std::vector<std::uint8_t>& blocks,
                         const std::array<Rgb, 16>& palette, const ScreenFit& fit) {
  runs_.clear();
  // Readiness is tested first, so the writer is not asked when nothing could be drawn.
  if (!ready() || !writer.collectChanged(picture, blocks, runs_) ||
      runs_.size() > x_->rectangles.size()) {
    return false;
  }
  fill(runs_, palette, fit);
  writer.takeChanged(picture, blocks);
  return true;
}

}  // namespace spin
