// The connection to the compositor: the display, the globals the host
// uses (each nullptr when the compositor does not offer it) and the
// outputs, followed as they come and go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;

namespace spin {

class WaylandConnection;

struct WaylandOutput {
  WaylandConnection* owner = nullptr;
  std::uint32_t globalName = 0;
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  std::string name;        // "HEADLESS-1", "DP-2"; empty until the compositor says
  int scale = 1;           // buffer pixels per surface pixel that stay sharp there
  bool done = false;       // the compositor sent its first batch
  bool announced = false;  // outputAdded was called
};

class WaylandConnection {
 public:
  WaylandConnection() = default;
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  // Connects and reads the globals and the outputs' names. False with a
  // one-line reason.
  bool open(std::string& error);
  // Outputs that appeared (named) or left since the last time.
  std::function<void(WaylandOutput&)> outputAdded;
  std::function<void(WaylandOutput&)> outputRemoved;

  // Reads and handles what the compositor sent, first waiting up to
  // timeoutMs for it (0: not at all, -1: without limit). False when the
  // connection is lost.
  bool dispatch(int timeoutMs);
  // Sends what is queued; false when the connection is lost.
  bool flush();
  // Waits until the compositor has handled every request sent.
  bool roundTrip();

  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  zxdg_output_manager_v1* outputManager = nullptr;
  ext_idle_notifier_v1* idleNotifier = nullptr;
  org_kde_kwin_idle* kdeIdle = nullptr;
  // Both or neither are used: a fractional scale needs the viewport.
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  const std::vector<std::unique_ptr<WaylandOutput>>& outputs() const { return outputs_; }
  // The output of a wl_output, or nullptr.
  WaylandOutput* outputOf(const wl_output* output) const;

  // Registry callbacks (C callbacks reach the object through these).
  void globalAdded(std::uint32_t name, const char* interface, std::uint32_t version);
  void globalRemoved(std::uint32_t name);
  void outputNamed(WaylandOutput& output, const char* name);
  void outputDone(WaylandOutput& output);

 private:
  void watchOutput(std::uint32_t name, std::uint32_t version);
  void askOutputName(WaylandOutput& output);
  wl_registry* registry_ = nullptr;
  std::uint32_t outputVersion_ = 0;
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
};

}  // namespace spin
