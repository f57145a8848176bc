#include "hosts/wayland/wayland_screen.h"

#include <wayland-client.h>

namespace spin {
namespace {

void onFrameDone(void* data, wl_callback* /*callback*/, std::uint32_t /*time*/) {
  static_cast<WaylandScreen*>(data)->frameCallbackDone();
}

constexpr wl_callback_listener kFrameListener{onFrameDone};

}  // namespace

WaylandScreen::~WaylandScreen() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
}

void WaylandScreen::resize(int width, int height, int scale) {
  scale_ = scale;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Buffers of the old size are dropped as they are next wanted.
}

void WaylandScreen::frameCallbackDone() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
}

ShmBuffer* WaylandScreen::freeBuffer() {
  for (ShmBuffer& buffer : buffers_) {
    if (!buffer.busy) return &buffer;
  }
  return nullptr;
}

bool WaylandScreen::wantsPicture() const {
  if (frame_ != nullptr || width_ <= 0 || height_ <= 0) return false;
  for (const ShmBuffer& buffer : buffers_) {
    if (!buffer.busy) return true;
  }
  return false;
}

bool WaylandScreen::present(const EmulatedDisplay& display, wl_shm* shm, wl_surface* surface,
                            std::string& error) {
  if (!wantsPicture()) return true;
  ShmBuffer* buffer = freeBuffer();
  const PixelBuffer pixels = buffer->pixels();
  if (pixels.width != width_ || pixels.height != height_) {
    if (!buffer->make(shm, width_, height_, error)) return false;
  }
  // A new scale is handed on with a whole picture.
  if (scale_ != shownScale_) handedOn_ = {};
  if (!painter_.paint(display, buffer->pixels(), buffer->painted, handedOn_, damage_)) {
    return true;
  }
  handedOn_ = buffer->painted;
  // The scale changes with a buffer of its size, in one commit.
  if (scale_ != shownScale_) {
    wl_surface_set_buffer_scale(surface, scale_);
    shownScale_ = scale_;
  }
  wl_surface_attach(surface, buffer->buffer(), 0, 0);
  for (const PixelRect& rect : damage_) {
    wl_surface_damage_buffer(surface, rect.x, rect.y, rect.w, rect.h);
    counts_.pixels += static_cast<std::uint64_t>(rect.w) * static_cast<std::uint64_t>(rect.h);
  }
  counts_.rectangles += damage_.size();
  ++counts_.shown;
  frame_ = wl_surface_frame(surface);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  buffer->busy = true;
  wl_surface_commit(surface);
  return true;
}

}  // namespace spin
