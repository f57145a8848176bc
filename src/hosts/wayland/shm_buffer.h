// A picture buffer in memory shared with the compositor (wl_shm, 32-bit
// XRGB): mapped here, painted in place, busy from its commit until the
// compositor releases it.
#pragma once

#include <cstddef>
#include <string>

#include "hosts/wayland/double_buffer_painter.h"

struct wl_buffer;
struct wl_shm;

namespace spin {

class ShmBuffer {
 public:
  ShmBuffer() = default;
  ~ShmBuffer() { release(); }
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  // A buffer of width x height; false with a reason when no memory could
  // be shared.
  bool make(wl_shm* shm, int width, int height, std::string& error);
  void release();

  wl_buffer* buffer() const { return buffer_; }
  PixelBuffer pixels() const { return pixels_; }
  bool busy = false;

 private:
  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  std::size_t size_ = 0;
  PixelBuffer pixels_;
};

}  // namespace spin
