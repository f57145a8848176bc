/*
 * Gives one wl_surface its role and turns the compositor's events into buffer sizes for screen_.
 * The constructor sets up the layer-shell or the xdg-shell branch and commits; the compositor
 * answers with a configure, and until acknowledge() or layerConfigured() has confirmed it,
 * present() draws nothing. Size and scale come by separate events, so acknowledge(),
 * layerConfigured(), entered() and preferredScale() each store their part and let resizeScreen()
 * work out the buffer from all the members.
 */
#include "hosts/wayland/show_surface.h"

#include <fractional-scale-v1-client-protocol.h>
#include <viewporter-client-protocol.h>
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-decoration-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

namespace spin {
namespace {

// A new window's size when the compositor leaves it to us: the emulated
// screen twice, 4:3.
constexpr int kWindowWidth = 1280, kWindowHeight = 960;

// The data is the this pointer given when the listener was added, so a ShowSurface has to stay at
// one address as long as its proxies live.
ShowSurface& surfaceOf(void* data) {
  return *static_cast<ShowSurface*>(data);
}

void onXdgConfigure(void* data, xdg_surface* /*surface*/, std::uint32_t serial) {
  surfaceOf(data).acknowledge(serial);
}
constexpr xdg_surface_listener kXdgSurfaceListener{onXdgConfigure};

// The states are packed 32-bit values and size counts bytes, so 8 bytes hold two states. The flag
// has to be stored here, ahead of the xdg_surface configure that closes the sequence, because
// acknowledge() reads it to tell a window's size from a full-screen one.
void onToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                         std::int32_t height, wl_array* states) {
  bool fullscreen = false;
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
    fullscreen |= state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN;
  }
  surfaceOf(data).toplevelFullscreen(fullscreen);
  surfaceOf(data).configureSize(width, height);
}
void onToplevelClose(void* data, xdg_toplevel* /*toplevel*/) {
  surfaceOf(data).close();
}
// WaylandConnection binds xdg_wm_base at version 2 at most, while these two events belong to
// versions 4 and 5. They fill the listener's last slots.
void onToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void onToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
constexpr xdg_toplevel_listener kToplevelListener{onToplevelConfigure, onToplevelClose,
                                                  onToplevelBounds, onToplevelCapabilities};

void onLayerConfigure(void* data, zwlr_layer_surface_v1* /*surface*/, std::uint32_t serial,
                      std::uint32_t width, std::uint32_t height) {
  surfaceOf(data).layerConfigured(serial, static_cast<int>(width), static_cast<int>(height));
}
void onLayerClosed(void* data, zwlr_layer_surface_v1* /*surface*/) {
  surfaceOf(data).close();
}
constexpr zwlr_layer_surface_v1_listener kLayerListener{onLayerConfigure, onLayerClosed};

void onEnter(void* data, wl_surface* /*surface*/, wl_output* output) {
  surfaceOf(data).entered(output);
}
void onLeave(void*, wl_surface*, wl_output*) {}
// Later wl_surface events need version 6; the compositor global is bound at 4 at most, so slots
// left null are not called.
constexpr wl_surface_listener kSurfaceListener{onEnter, onLeave};

void onPreferredScale(void* data, wp_fractional_scale_v1* /*scale*/, std::uint32_t scale120) {
  surfaceOf(data).preferredScale(static_cast<int>(scale120));
}
constexpr wp_fractional_scale_v1_listener kFractionalScaleListener{onPreferredScale};

}  // namespace

ShowSurface::ShowSurface(WaylandConnection& connection, const SurfaceRequest& request)
    : connection_(connection), request_(request), screen_(request.scale) {
  surface_ = wl_compositor_create_surface(connection_.compositor);
  if (connection_.viewporter != nullptr && connection_.fractionalScale != nullptr) {
    viewport_ = wp_viewporter_get_viewport(connection_.viewporter, surface_);
    fractional_ =
        wp_fractional_scale_manager_v1_get_fractional_scale(connection_.fractionalScale, surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &kFractionalScaleListener, this);
  }
  // viewport_ is null unless both scaling globals exist, and must be settled before it is passed
  // on here.
  screen_.attach(connection_.shm, surface_, viewport_);
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  // Sharp on a scaled output from the first picture on, where it is known.
  if (request_.output != nullptr) scale_ = request_.output->scale;
  wl_output* output = request_.output == nullptr ? nullptr : request_.output->output;
  if (request_.role == SurfaceRole::kLayer) {
    layerSurface_ = zwlr_layer_shell_v1_get_layer_surface(connection_.layerShell, surface_, output,
                                                          request_.layer, request_.title.c_str());
    zwlr_layer_surface_v1_add_listener(layerSurface_, &kLayerListener, this);
    zwlr_layer_surface_v1_set_anchor(
        layerSurface_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                           ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Zero leaves both dimensions to the compositor, which the protocol allows only with opposite
    // edges anchored, as just done.
    zwlr_layer_surface_v1_set_size(layerSurface_, 0, 0);
    // Over the panels too: no room kept for anything else.
    zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, -1);
    // Layers 2 and 3 (top, overlay) take the keyboard for themselves; 0 and 1 lie below the
    // windows and take none.
    const bool saver = request_.layer >= ZWLR_LAYER_SHELL_V1_LAYER_TOP;
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layerSurface_, saver ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                             : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    if (!saver) {
      // A wallpaper lets the pointer through to what is below.
      wl_region* none = wl_compositor_create_region(connection_.compositor);
      // The compositor copies the region, so it can be destroyed at once. An empty one accepts no
      // input anywhere, unlike a null region, which accepts it everywhere.
      wl_surface_set_input_region(surface_, none);
      wl_region_destroy(none);
    }
  } else {
    xdgSurface_ = xdg_wm_base_get_xdg_surface(connection_.wmBase, surface_);
    xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, request_.title.c_str());
    xdg_toplevel_set_app_id(toplevel_, request_.title.c_str());
    if (connection_.decorations != nullptr) {
      decoration_ =
          zxdg_decoration_manager_v1_get_toplevel_decoration(connection_.decorations, toplevel_);
      zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                           ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    if (request_.role == SurfaceRole::kFullscreen) xdg_toplevel_set_fullscreen(toplevel_, output);
  }
  // No buffer may be attached before the first configure; this commit carries only the state set
  // above and asks for that configure.
  wl_surface_commit(surface_);
}

// Extension objects go before what they were made from: decoration before toplevel, toplevel
// before xdg_surface, and the wl_surface last. The protocols treat some other orders as errors.
ShowSurface::~ShowSurface() {
  if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_ != nullptr) xdg_surface_destroy(xdgSurface_);
  if (layerSurface_ != nullptr) zwlr_layer_surface_v1_destroy(layerSurface_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
}

// Only kept until the xdg_surface configure arrives; acknowledge() then applies it. Zero means
// that the size is left to the client.
void ShowSurface::configureSize(int width, int height) {
  pendingWidth_ = width;
  pendingHeight_ = height;
}

// Starting with 0 x 0, the window takes 1280 x 960 and remembers it. A full-screen configure of
// 1920 x 1080 changes width_ and height_ but not the remembered size, so a later 0 x 0 brings 1280
// x 960 back.
void ShowSurface::acknowledge(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  int width = pendingWidth_, height = pendingHeight_;
  if (width <= 0 || height <= 0) {
    // Ours to choose: as before full screen, or the default.
    width = windowWidth_ > 0 ? windowWidth_ : kWindowWidth;
    height = windowHeight_ > 0 ? windowHeight_ : kWindowHeight;
  }
  if (!fullscreen_) {
    windowWidth_ = width;
    windowHeight_ = height;
  }
  width_ = width;
  height_ = height;
  resizeScreen();
  configured_ = true;
}

// At scale120_ 150 a width of 1282 is exactly 1602.5 pixels: (192300 + 60) / 120 gives 1603. The
// viewport then shows it 1282 wide, and the buffer scale stays 1. Without a fractional scale,
// scale_ 2 makes the same width 2564, with no viewport size given.
void ShowSurface::resizeScreen() {
  if (scale120_ > 0) {
    // Rounded half away from zero, as the protocol asks.
    screen_.resize((width_ * scale120_ + 60) / 120, (height_ * scale120_ + 60) / 120, 1, width_,
                   height_);
  } else {
    screen_.resize(width_ * scale_, height_ * scale_, scale_, 0, 0);
  }
}

// From the first positive value on, the integer scale no longer sets the buffer's size, since
// scale120_ does not return to zero.
void ShowSurface::preferredScale(int scale120) {
  if (scale120 <= 0 || scale120 == scale120_) return;
  scale120_ = scale120;
  resizeScreen();
}

// An output the connection does not know, or one with the same scale, changes nothing.
void ShowSurface::entered(const wl_output* output) {
  const WaylandOutput* shown = connection_.outputOf(output);
  if (shown == nullptr || shown->scale == scale_) return;
  scale_ = shown->scale;
  resizeScreen();
}

// The size is taken as sent, with no default of its own; a zero in either dimension keeps
// configured_ false and so holds back pictures.
void ShowSurface::layerConfigured(std::uint32_t serial, int width, int height) {
  zwlr_layer_surface_v1_ack_configure(layerSurface_, serial);
  width_ = width;
  height_ = height;
  resizeScreen();
  configured_ = width > 0 && height > 0;
}

// This only asks: fullscreen_ changes when the compositor's next configure reports the state. A
// null output leaves the choice to the compositor, and a layer surface has no toplevel_ to ask
// with.
void ShowSurface::toggleFullscreen() {
  if (toplevel_ == nullptr) return;
  if (fullscreen_) {
    xdg_toplevel_unset_fullscreen(toplevel_);
  } else {
    xdg_toplevel_set_fullscreen(toplevel_, nullptr);
  }
}

// True also when no picture was wanted, so a caller can offer the display to every surface; an
// empty failure text means success.
bool ShowSurface::present(const EmulatedDisplay& display, std::string& error) {
  if (!wantsPicture()) return true;
  screen_.show(display);
  error = screen_.failure();
  return error.empty();
}

}  // namespace spin
