// The emulated screen on one Wayland surface: two shared-memory buffers
// taken in turn, each brought up to date by what changed since it was
// painted, only the changed rectangles damaged, and the next picture held
// back until the compositor's frame callback asks for it (so a hidden
// surface costs nothing).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/wayland/letterbox_painter.h"
#include "hosts/wayland/shm_buffer.h"
#include "machine/display/emulated_display.h"

struct wl_callback;
struct wl_shm;
struct wl_surface;

namespace spin {

class WaylandScreen {
 public:
  WaylandScreen() = default;
  ~WaylandScreen();
  WaylandScreen(const WaylandScreen&) = delete;
  WaylandScreen& operator=(const WaylandScreen&) = delete;

  // The surface's size in buffer pixels, as the compositor configured it
  // times scale, the buffer pixels of one surface pixel.
  void resize(int width, int height, int scale);
  // Whether the compositor wants a picture and a buffer is free for it.
  bool wantsPicture() const;
  // Shows the display on surface when it changed since the last picture;
  // false with a reason when no buffer could be made.
  bool present(const EmulatedDisplay& display, wl_shm* shm, wl_surface* surface,
               std::string& error);
  // The compositor asked for the next picture.
  void frameCallbackDone();

  struct Counts {
    std::uint64_t shown = 0, rectangles = 0, pixels = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  ShmBuffer* freeBuffer();

  int width_ = 0, height_ = 0;
  int scale_ = 1, shownScale_ = 1;
  std::array<ShmBuffer, 2> buffers_;
  LetterboxPainter painter_;
  PaintedPicture handedOn_;
  std::vector<PixelRect> damage_;
  wl_callback* frame_ = nullptr;
  Counts counts_;
};

}  // namespace spin
