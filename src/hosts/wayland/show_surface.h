// One surface that shows the picture, in one of its roles: a window
// (xdg toplevel, server-side decorations where offered), a full-screen
// window on an output, or a layer surface covering an output.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/screen/scale_mode.h"
#include "hosts/wayland/wayland_connection.h"
#include "hosts/wayland/wayland_screen.h"

struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zxdg_toplevel_decoration_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace spin {

enum class SurfaceRole { kWindow, kFullscreen, kLayer };

struct SurfaceRequest {
  SurfaceRole role = SurfaceRole::kWindow;
  std::uint32_t layer = 0;          // kLayer: background 0 .. overlay 3
  WaylandOutput* output = nullptr;  // kFullscreen, kLayer: nullptr for any
  std::string title;                // also the app id and the layer's namespace
  ScaleMode scale = kDefaultScaleMode;
};

class ShowSurface {
 public:
  ShowSurface(WaylandConnection& connection, const SurfaceRequest& request);
  ~ShowSurface();
  ShowSurface(const ShowSurface&) = delete;
  ShowSurface& operator=(const ShowSurface&) = delete;

  WaylandOutput* output() const { return request_.output; }
  // The user (or the compositor) closed it.
  bool closed() const { return closed_; }
  // Alt+Enter in a window.
  void toggleFullscreen();
  // Shows the display when the compositor wants a picture; false with a
  // reason when it cannot.
  bool present(const EmulatedDisplay& display, std::string& error);
  bool wantsPicture() const { return configured_ && screen_.wantsPicture(); }
  const ScreenCounts& counts() const { return screen_.counts(); }

  // The role's listeners.
  void configureSize(int width, int height);
  void acknowledge(std::uint32_t serial);
  void layerConfigured(std::uint32_t serial, int width, int height);
  void close() { closed_ = true; }
  void toplevelFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
  // The surface is shown on output (wl_surface.enter): its scale is taken.
  void entered(const wl_output* output);
  // The compositor's preferred scale, in 120ths (1.25: 150).
  void preferredScale(int scale120);

 private:
  WaylandConnection& connection_;
  SurfaceRequest request_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  zwlr_layer_surface_v1* layerSurface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  WaylandScreen screen_;
  // Sizes in surface pixels; buffers have scale_ times as many, or, once
  // the compositor prefers a fractional scale, scale120_ / 120 times as
  // many, shown at the surface's size through the viewport.
  void resizeScreen();
  int width_ = 0, height_ = 0;
  int scale_ = 1;
  int scale120_ = 0;
  int pendingWidth_ = 0, pendingHeight_ = 0;
  // The window's size before it went full screen.
  int windowWidth_ = 0, windowHeight_ = 0;
  bool configured_ = false;
  bool closed_ = false;
  bool fullscreen_ = false;
};

}  // namespace spin
