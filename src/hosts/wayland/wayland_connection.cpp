/*
 * Connects to the compositor, binds the globals the host uses and keeps a list of its outputs.
 * Everything arrives through dispatch() or roundTrip(): the C listeners cast their data back to
 * the connection or the output and call its public handlers. An output passes through
 * watchOutput(), outputNamed() and outputDone() until it is announced once through outputAdded,
 * and leaves through globalRemoved(). Because open() already runs these handlers, outputAdded and
 * outputRemoved have to be set before it to hear of the first outputs.
 */
#include "hosts/wayland/wayland_connection.h"

#include <ext-idle-notify-v1-client-protocol.h>
#include <fractional-scale-v1-client-protocol.h>
#include <kde-idle-client-protocol.h>
#include <poll.h>
#include <viewporter-client-protocol.h>
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-decoration-unstable-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace spin {
namespace {

// Binding above the offered version is a protocol error, and binding above the wanted one could
// bring events the listeners do not handle. Offered 9 and wanted 5 binds 5; offered 3 and wanted 4
// binds 3.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

void onGlobal(void* data, wl_registry* /*registry*/, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  static_cast<WaylandConnection*>(data)->globalAdded(name, interface, version);
}

void onGlobalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
  static_cast<WaylandConnection*>(data)->globalRemoved(name);
}

constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// The compositor may take a client that does not answer for a hung one. The pong is only queued
// here, so the loop must keep dispatching and flushing.
void onPing(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

constexpr xdg_wm_base_listener kWmBaseListener{onPing};

WaylandOutput& outputOf(void* data) {
  return *static_cast<WaylandOutput*>(data);
}

// wl_output: only its name (version 4) and the end of a batch matter.
void onGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {}
void onMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void onOutputDone(void* data, wl_output* /*output*/) {
  WaylandOutput& output = outputOf(data);
  output.owner->outputDone(output);
}
void onScale(void* data, wl_output* /*output*/, std::int32_t factor) {
  // The factor multiplies buffer sizes, so it is kept at 1 or more.
  outputOf(data).scale = factor > 0 ? factor : 1;
}
void onOutputName(void* data, wl_output* /*output*/, const char* name) {
  WaylandOutput& output = outputOf(data);
  output.owner->outputNamed(output, name);
}
void onDescription(void*, wl_output*, const char*) {}

constexpr wl_output_listener kOutputListener{onGeometry, onMode,       onOutputDone,
                                             onScale,    onOutputName, onDescription};

// xdg-output: the name, for compositors whose wl_output is older.
void onXdgPosition(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
void onXdgSize(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
void onXdgDone(void*, zxdg_output_v1*) {}
void onXdgName(void* data, zxdg_output_v1* /*xdgOutput*/, const char* name) {
  WaylandOutput& output = outputOf(data);
  output.owner->outputNamed(output, name);
}
void onXdgDescription(void*, zxdg_output_v1*, const char*) {}

constexpr zxdg_output_v1_listener kXdgOutputListener{onXdgPosition, onXdgSize, onXdgDone, onXdgName,
                                                     onXdgDescription};

}  // namespace

// Also runs after an open() that failed halfway, hence the null checks. Proxies go before the
// display, since destroying them still uses the connection.
WaylandConnection::~WaylandConnection() {
  for (auto& output : outputs_) {
    if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
    if (output->output != nullptr) wl_output_destroy(output->output);
  }
  if (kdeIdle != nullptr) org_kde_kwin_idle_destroy(kdeIdle);
  if (fractionalScale != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScale);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (idleNotifier != nullptr) ext_idle_notifier_v1_destroy(idleNotifier);
  if (outputManager != nullptr) zxdg_output_manager_v1_destroy(outputManager);
  if (decorations != nullptr) zxdg_decoration_manager_v1_destroy(decorations);
  if (layerShell != nullptr) zwlr_layer_shell_v1_destroy(layerShell);
  if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
  if (seat != nullptr) wl_seat_destroy(seat);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display != nullptr) wl_display_disconnect(display);
}

bool WaylandConnection::open(std::string& error) {
  // With nullptr libwayland picks the display from the environment; the message below repeats its
  // default name, wayland-0.
  display = wl_display_connect(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    error = std::string("the Wayland display \"") + (name == nullptr ? "wayland-0" : name) +
            "\" could not be opened";
    return false;
  }
  registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then the outputs' first batches (names) they bring.
  if (!roundTrip() || !roundTrip()) {
    error = "the Wayland compositor closed the connection at once";
    return false;
  }
  // Only these two are required here; the other globals may stay null, and whoever needs one
  // checks for it.
  if (compositor == nullptr || shm == nullptr) {
    error = "the Wayland compositor offers no shared-memory surfaces";
    return false;
  }
  return true;
}

// Globals come in whatever order the compositor likes, so no branch may count on another having
// run. Names are compared as text, and an interface not listed is left unbound. Only the first
// seat is taken.
void WaylandConnection::globalAdded(std::uint32_t name, const char* interface,
                                    std::uint32_t version) {
  const std::string_view is = interface;
  if (is == wl_compositor_interface.name) {
    compositor = bind<wl_compositor>(registry_, name, wl_compositor_interface, version, 4);
  } else if (is == wl_shm_interface.name) {
    shm = bind<wl_shm>(registry_, name, wl_shm_interface, version, 1);
  } else if (is == wl_seat_interface.name && seat == nullptr) {
    seat = bind<wl_seat>(registry_, name, wl_seat_interface, version, 5);
  } else if (is == xdg_wm_base_interface.name) {
    wmBase = bind<xdg_wm_base>(registry_, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(wmBase, &kWmBaseListener, this);
  } else if (is == zwlr_layer_shell_v1_interface.name) {
    layerShell =
        bind<zwlr_layer_shell_v1>(registry_, name, zwlr_layer_shell_v1_interface, version, 3);
  } else if (is == zxdg_decoration_manager_v1_interface.name) {
    decorations = bind<zxdg_decoration_manager_v1>(
        registry_, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is == zxdg_output_manager_v1_interface.name) {
    outputManager =
        bind<zxdg_output_manager_v1>(registry_, name, zxdg_output_manager_v1_interface, version, 2);
    // Outputs seen before the manager get their xdg-output now; those seen after it get theirs in
    // watchOutput().
    for (auto& output : outputs_) askOutputName(*output);
  } else if (is == ext_idle_notifier_v1_interface.name) {
    idleNotifier =
        bind<ext_idle_notifier_v1>(registry_, name, ext_idle_notifier_v1_interface, version, 1);
  } else if (is == org_kde_kwin_idle_interface.name) {
    kdeIdle = bind<org_kde_kwin_idle>(registry_, name, org_kde_kwin_idle_interface, version, 1);
  } else if (is == wp_viewporter_interface.name) {
    viewporter = bind<wp_viewporter>(registry_, name, wp_viewporter_interface, version, 1);
  } else if (is == wp_fractional_scale_manager_v1_interface.name) {
    fractionalScale = bind<wp_fractional_scale_manager_v1>(
        registry_, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (is == wl_output_interface.name) {
    watchOutput(name, version);
  }
}

// The listener keeps a raw pointer to the output, so each lives in its own allocation and stays
// put when outputs_ grows. Events come only with a later dispatch, by which time it is in the
// list.
void WaylandConnection::watchOutput(std::uint32_t name, std::uint32_t version) {
  auto output = std::make_unique<WaylandOutput>();
  output->owner = this;
  output->globalName = name;
  output->output = bind<wl_output>(registry_, name, wl_output_interface, version, 4);
  wl_output_add_listener(output->output, &kOutputListener, output.get());
  // Set before askOutputName(), which reads it. One value serves all outputs and holds the version
  // bound last.
  outputVersion_ = std::min(version, 4u);
  askOutputName(*output);
  outputs_.push_back(std::move(output));
}

void WaylandConnection::askOutputName(WaylandOutput& output) {
  // wl_output names itself from version 4 on.
  if (outputManager == nullptr || output.xdgOutput != nullptr || outputVersion_ >= 4) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(outputManager, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
}

// A name that arrives after the batch has ended completes the announcement that outputDone() put
// off.
void WaylandConnection::outputNamed(WaylandOutput& output, const char* name) {
  output.name = name;
  if (output.done && !output.announced) outputDone(output);
}

// With wl_output 4 the name is there when the batch ends, and the output is announced at once.
// With version 3 and xdg-output, a batch that ends nameless only sets done; the name then comes
// through outputNamed(), which calls here again. With neither source the output is announced with
// an empty name. Later batches, such as a scale change, stop at announced.
void WaylandConnection::outputDone(WaylandOutput& output) {
  output.done = true;
  // A name comes before the first batch's end, or (xdg-output) soon after.
  const bool nameExpected = output.name.empty() && output.xdgOutput != nullptr;
  if (output.announced || nameExpected) return;
  output.announced = true;
  if (outputAdded) outputAdded(output);
}

// Called for every global that goes, but only outputs are followed; other numbers match nothing.
void WaylandConnection::globalRemoved(std::uint32_t name) {
  const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                 [&](const auto& output) { return output->globalName == name; });
  if (gone == outputs_.end()) return;
  // The callback runs while the output is still whole; after the erase below, pointers to it are
  // dead. One that was never announced leaves silently.
  if ((*gone)->announced && outputRemoved) outputRemoved(**gone);
  if ((*gone)->xdgOutput != nullptr) zxdg_output_v1_destroy((*gone)->xdgOutput);
  // The release request exists from version 3 on and tells the compositor; before that only the
  // local proxy can be dropped.
  if (outputVersion_ >= 3) {
    wl_output_release((*gone)->output);
  } else {
    wl_output_destroy((*gone)->output);
  }
  outputs_.erase(gone);
}

WaylandOutput* WaylandConnection::outputOf(const wl_output* output) const {
  for (const auto& candidate : outputs_) {
    if (candidate->output == output) return candidate.get();
  }
  return nullptr;
}

// EAGAIN means that the socket is full: wait up to 100 ms for room and try again, also after a
// timeout or a signal. Other errors mean that the connection is lost.
bool WaylandConnection::flush() {
  while (wl_display_flush(display) < 0) {
    if (errno != EAGAIN) return false;
    pollfd wait{wl_display_get_fd(display), POLLOUT, 0};
    if (poll(&wait, 1, 100) < 0 && errno != EINTR) return false;
  }
  return true;
}

bool WaylandConnection::roundTrip() {
  return wl_display_roundtrip(display) >= 0;
}

// Events already queued are handled first, then the socket is read once. Handlers, and with them
// outputAdded and outputRemoved, run inside this call.
bool WaylandConnection::dispatch(int timeoutMs) {
  if (wl_display_dispatch_pending(display) < 0) return false;
  // prepare_read refuses while events are queued, so they are handled until it succeeds. From then
  // on each path must end in read_events or cancel_read, or the read stays announced and blocks
  // other readers.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  // Requests must be out before the wait, or the compositor could not answer them and the poll
  // might sleep for nothing.
  if (!flush()) {
    wl_display_cancel_read(display);
    return false;
  }
  pollfd wait{wl_display_get_fd(display), POLLIN, 0};
  const int ready = poll(&wait, 1, timeoutMs);
  if (ready <= 0) {
    wl_display_cancel_read(display);
    // A timeout or a signal is no loss; the caller gets its turn to look at both.
    return ready == 0 || errno == EINTR;
  }
  // A hang-up with data still to read goes on to the read, so the compositor's last events, an
  // error among them, are not dropped.
  if ((wait.revents & (POLLERR | POLLHUP)) != 0 && (wait.revents & POLLIN) == 0) {
    wl_display_cancel_read(display);
    return false;
  }
  // Reading only fills the queue; the listeners are called by the dispatch after it.
  if (wl_display_read_events(display) < 0) return false;
  return wl_display_dispatch_pending(display) >= 0;
}

}  // namespace spin
