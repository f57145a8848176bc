/*
 * Paints the emulated display into one of two shared-memory buffers and commits it to a Wayland
 * surface. show goes ahead only while wantsPicture holds; each commit asks for a frame callback,
 * and until that arrives no further picture is made. resize only records the new size and scale,
 * which the next picture applies together with a buffer that fits.
 */
#include "hosts/wayland/wayland_screen.h"

#include <viewporter-client-protocol.h>
#include <wayland-client.h>

namespace spin {
namespace {

void onFrameDone(void* data, wl_callback* /*callback*/, std::uint32_t /*time*/) {
  static_cast<WaylandScreen*>(data)->frameCallbackDone();
}

constexpr wl_callback_listener kFrameListener{onFrameDone};

}  // namespace

WaylandScreen::~WaylandScreen() {
  // A pending callback holds a pointer to this object, so it must not fire later.
  if (frame_ != nullptr) wl_callback_destroy(frame_);
}

void WaylandScreen::resize(int width, int height, int scale, int shownWidth, int shownHeight) {
  scale_ = scale;
  destination_ = {shownWidth, shownHeight};
  // Buffers of the old size are made again as they are next wanted.
  width_ = width;
  height_ = height;
}

// A frame callback fires once and is then spent. A null frame_ is what lets wantsPicture say yes
// again.
void WaylandScreen::frameCallbackDone() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
}

int WaylandScreen::freeBuffer() const {
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    if (!buffers_[i].busy) return static_cast<int>(i);
  }
  return -1;
}

bool WaylandScreen::wantsPicture() const {
  // A failure stays set, so after one no more pictures are tried.
  return frame_ == nullptr && width_ > 0 && height_ > 0 && freeBuffer() >= 0 && failure_.empty();
}

void WaylandScreen::show(const EmulatedDisplay& display) {
  if (!wantsPicture() || surface_ == nullptr) return;
  const int which = freeBuffer();
  ShmBuffer& buffer = buffers_[static_cast<std::size_t>(which)];
  if (buffer.pixels().width != width_ || buffer.pixels().height != height_) {
    if (!buffer.make(shm_, width_, height_, failure_)) return;
    // The new buffer has none of the old pixels, so the painter must not build on what it painted
    // there before.
    painter_.forget(which);
  }
  // The other of the two: 0 ^ 1 is 1, 1 ^ 1 is 0.
  const ShmBuffer& other = buffers_[static_cast<std::size_t>(which ^ 1)];
  // Leaving before any surface request means no frame callback is pending, so the next show can
  // try again at once.
  if (!painter_.paint(display, which, buffer.pixels(), other.pixels(), damage_)) return;
  // The scale changes with a buffer of its size, in one commit.
  if (scale_ != shownScale_) {
    wl_surface_set_buffer_scale(surface_, scale_);
    shownScale_ = scale_;
  }
  if (viewport_ != nullptr && destination_ != shownDestination_) {
    // A destination of -1 by -1 unsets it in the viewporter protocol, and the buffer's own size
    // applies.
    const bool none = destination_[0] <= 0 || destination_[1] <= 0;
    wp_viewport_set_destination(viewport_, none ? -1 : destination_[0],
                                none ? -1 : destination_[1]);
    shownDestination_ = destination_;
  }
  wl_surface_attach(surface_, buffer.buffer(), 0, 0);
  if (painter_.paintedWhole()) {
    counts_.countWhole();
  } else {
    counts_.countPartial();
  }
  for (const FitRect& rect : damage_) {
    wl_surface_damage_buffer(surface_, rect.x, rect.y, rect.w, rect.h);
    if (!painter_.paintedWhole()) counts_.countPart(rect.w, rect.h);
  }
  // The request belongs to the state that the commit applies, so it has to come before it.
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  // From the commit on the compositor may read this buffer, so freeBuffer must pass it over.
  buffer.busy = true;
  wl_surface_commit(surface_);
}

}  // namespace spin
