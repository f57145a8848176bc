// The emulated screen on one Wayland surface: two shared-memory buffers
// taken in turn, painted in the chosen scale mode with only the changed
// rectangles damaged, and the next picture held back until the
// compositor's frame callback asks for it (so a hidden surface costs
// nothing).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/wayland/double_buffer_painter.h"
#include "hosts/wayland/shm_buffer.h"
#include "machine/display/emulated_display.h"

struct wl_callback;
struct wl_shm;
struct wl_surface;
struct wp_viewport;

namespace spin {

class WaylandScreen final : public Screen {
 public:
  explicit WaylandScreen(ScaleMode mode) : painter_(mode) {}
  ~WaylandScreen() override;
  WaylandScreen(const WaylandScreen&) = delete;
  WaylandScreen& operator=(const WaylandScreen&) = delete;

  // Where the pictures go, before the first show; viewport may be nullptr.
  void attach(wl_shm* shm, wl_surface* surface, wp_viewport* viewport) {
    shm_ = shm;
    surface_ = surface;
    viewport_ = viewport;
  }
  // The surface's size in buffer pixels: as the compositor configured it
  // times scale, the buffer pixels of one surface pixel; or, with scale 1
  // and a viewport, any size shown at shownWidth x shownHeight surface
  // pixels (0 x 0: the buffer's own size).
  void resize(int width, int height, int scale, int shownWidth, int shownHeight);
  // Whether the compositor wants a picture and a buffer is free for it.
  bool wantsPicture() const;
  // Shows the display when the compositor wants a picture and it changed
  // since the last one; sets failure() when no buffer could be made.
  void show(const EmulatedDisplay& display) override;
  const ScreenCounts& counts() const override { return counts_; }
  const std::string& failure() const { return failure_; }
  // The compositor asked for the next picture.
  void frameCallbackDone();

 private:
  int freeBuffer() const;

  wl_shm* shm_ = nullptr;
  wl_surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  int scale_ = 1, shownScale_ = 1;
  wp_viewport* viewport_ = nullptr;
  std::array<int, 2> destination_{}, shownDestination_{};
  std::array<ShmBuffer, 2> buffers_;
  DoubleBufferPainter painter_;
  std::vector<FitRect> damage_;
  wl_callback* frame_ = nullptr;
  std::string failure_;
  ScreenCounts counts_;
};

}  // namespace spin
