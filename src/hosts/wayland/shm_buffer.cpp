/*
 * Backs a picture with an anonymous memfd that is mapped here and handed to the compositor through
 * a wl_shm pool. make() first drops what the object held, so a failure leaves it empty, and
 * onRelease clears busy when the compositor has finished with the buffer.
 */
#include "hosts/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace spin {
namespace {

void onRelease(void* data, wl_buffer* /*buffer*/) {
  static_cast<ShmBuffer*>(data)->busy = false;
}

constexpr wl_buffer_listener kBufferListener{onRelease};

}  // namespace

bool ShmBuffer::make(wl_shm* shm, int width, int height, std::string& error) {
  release();
  // Four bytes a pixel: 640 x 480 gives a stride of 2560 and a size of 1228800 bytes.
  const int stride = width * 4;
  size_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("spin-picture", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    error = std::string("no shared memory for a picture: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    error = std::string("no shared memory for a picture: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
  buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The wl_buffer keeps the pool's memory alive for the compositor, and a mapping outlives its
  // descriptor, so pool and fd can both go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(buffer_, &kBufferListener, this);
  pixels_ = {static_cast<std::uint32_t*>(memory_), width, height, width};
  busy = false;
  return true;
}

void ShmBuffer::release() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (memory_ != nullptr) munmap(memory_, size_);
  buffer_ = nullptr;
  memory_ = nullptr;
  size_ = 0;
  pixels_ = {};
  busy = false;
}

}  // namespace spin
