/*
 * Runs the program's screen as a window, a full-screen window or layer surfaces, the latter also
 * as a screen saver that comes when the seat is idle. makeWaylandHost() checks the settings and
 * open() connects; after that present() drives the work, pumping events until some surface wants a
 * picture and then offering the display to all of them. Input and pointer callbacks mostly set
 * flags, and pumpEvents() acts on them once the events have been handled. surfaces_ may be empty
 * for long stretches, and the counts of surfaces that went are kept in retired_.
 */
#include "hosts/wayland/wayland_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "hosts/capture/host_messages.h"
#include "hosts/host/signal_exit.h"
#include "hosts/live/live_host.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/wayland/idle_watch.h"
#include "hosts/wayland/show_surface.h"
#include "hosts/wayland/wayland_connection.h"
#include "hosts/wayland/wayland_input.h"
#include "services/errors.h"
#include "services/text.h"

namespace spin {
namespace {

// Waits are cut into slices of this at most, so signals are seen soon.
constexpr int kWaitSliceMs = 100;

// False for empty text, so std::stoul in findOutput() gets digits only: no sign, no space, nothing
// to throw on.
bool allDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class WaylandHost final : public LiveHost {
 public:
  WaylandHost(int argc, char** argv, CaptureSettings capture, const WaylandOptions& options,
              ScaleMode scale)
      : LiveHost(argc, argv, std::move(capture)), options_(options), scale_(scale) {}

  // Done here rather than left to the base: once this destructor has finished, virtual calls no
  // longer reach closeScreen() and the other overrides.
  ~WaylandHost() override { closeLive(); }

  bool open(std::optional<int> framesPerSecond, std::string& error) {
    if (!startLive(error)) return false;
    // Set before the connection opens, because its round trips already announce the first outputs.
    connection_.outputAdded = [this](WaylandOutput& output) { outputAdded(output); };
    connection_.outputRemoved = [this](WaylandOutput& output) { outputRemoved(output); };
    if (!connection_.open(error)) return false;
    if (options_.role == WaylandOptions::kLayer && connection_.layerShell == nullptr) {
      error =
          "--layer: the Wayland compositor offers no layer surfaces (wlr-layer-shell); use "
          "SPIN_HOST=fullscreen there";
      return false;
    }
    if (options_.role != WaylandOptions::kLayer && connection_.wmBase == nullptr) {
      error = "the Wayland compositor offers no windows (xdg-shell)";
      return false;
    }
    // The connection's round trips have brought the names by now, so a missing output is an error
    // at the start. One that leaves later is not.
    if (options_.output && findOutput() == nullptr) {
      error = "no Wayland output named \"" + *options_.output + "\"; there are " + outputNames();
      return false;
    }
    if (options_.idleMs && !idle_.start(connection_, *options_.idleMs, error)) return false;
    input_.onKey = [this](const KeyAction& action) { keyPressed(action); };
    input_.onPointerActivity = [this] { used(); };
    if (options_.takesInput()) input_.attach(connection_.seat);
    // Frame callbacks pace the pictures; SPIN_FPS caps them besides.
    paceFrames(framesPerSecond.value_or(0), 0);
    // For a layer, outputs announced while connecting may have brought their surfaces already;
    // this then adds nothing.
    showAsAsked();
    // Sends the surfaces' first commits and brings in what the compositor answers to them.
    if (!connection_.roundTrip()) {
      error = "the Wayland compositor closed the connection";
      return false;
    }
    return true;
  }

 private:
  // --- Surfaces: which outputs show the picture, and when.
  WaylandOutput* findOutput() const {
    const auto& outputs = connection_.outputs();
    if (!options_.output) return nullptr;
    // A name wins over a position, so an output really called "1" is found before the second in
    // the list.
    for (const auto& output : outputs) {
      if (output->announced && output->name == *options_.output) return output.get();
    }
    // At most three digits, 999, so the conversion cannot overflow. Positions count announced
    // outputs from 0: for "1" the first compares 1 and lowers it to 0, and the second matches.
    // Unannounced ones are skipped before place is touched.
    if (allDigits(*options_.output) && options_.output->size() < 4) {
      std::size_t place = std::stoul(*options_.output);
      for (const auto& output : outputs) {
        if (output->announced && place-- == 0) return output.get();
      }
    }
    return nullptr;
  }

  std::string outputNames() const {
    std::string names;
    for (const auto& output : connection_.outputs()) {
      if (!output->announced) continue;
      if (!names.empty()) names += ", ";
      names += "\"" + output->name + "\"";
    }
    return names.empty() ? "none" : names;
  }

  // Without an idle time the show is always on.
  bool showing() const { return !options_.idleMs || idle_.idle(); }

  void addSurface(WaylandOutput* output) {
    SurfaceRequest request;
    request.role = options_.role == WaylandOptions::kLayer        ? SurfaceRole::kLayer
                   : options_.role == WaylandOptions::kFullscreen ? SurfaceRole::kFullscreen
                                                                  : SurfaceRole::kWindow;
    request.layer = options_.layer;
    request.output = output;
    request.title = programName();
    request.scale = scale_;
    surfaces_.push_back(std::make_unique<ShowSurface>(connection_, request));
  }

  // The surfaces the options ask for, when the show is to be seen.
  void showAsAsked() {
    // Does nothing while surfaces exist, so pumpEvents() can call it on every turn without
    // doubling them.
    if (!showing() || !surfaces_.empty()) return;
    if (options_.role != WaylandOptions::kLayer) {
      // No output named gives nullptr here, which leaves the place of the window to the
      // compositor.
      addSurface(findOutput());
      return;
    }
    if (options_.output) {
      // A named output that is away at the moment gives no surface; outputAdded() makes one when
      // it returns.
      if (WaylandOutput* output = findOutput()) addSurface(output);
      return;
    }
    for (const auto& output : connection_.outputs()) {
      if (output->announced) addSurface(output.get());
    }
  }

  // The seat was used: the saver goes until the seat is next idle (the
  // compositor's word that it is in use again may come later).
  void hide() {
    dropSurfaces([](const ShowSurface&) { return true; });
    input_.keyboardLeft();
    // Without this, showing() would stay true and showAsAsked() would put the saver back within
    // the same pumpEvents().
    idle_.setIdle(false);
  }

  void outputAdded(WaylandOutput& output) {
    // A layer on every output follows the outputs that come; a named
    // output is shown again when it comes back.
    if (options_.role != WaylandOptions::kLayer || !showing()) return;
    // The output is marked announced before this call, so findOutput() can already return it. For
    // position "1" the first output to come finds nothing and is passed over; the second finds
    // itself.
    if (options_.output && findOutput() != &output) return;
    addSurface(&output);
  }

  void outputRemoved(WaylandOutput& output) {
    // It has to happen within this call, since the connection erases the output as soon as it
    // returns.
    dropSurfaces([&](const ShowSurface& surface) {
      return surface.output() == &output && options_.role == WaylandOptions::kLayer;
    });
  }

  // --- Input.
  void keyPressed(const KeyAction& action) {
    // As a screen saver, a key of whatever kind only wakes: it is not passed to the program.
    if (options_.idleMs) {
      hideRequested_ = true;
      return;
    }
    switch (action.kind) {
      case KeyAction::kText:
        // An extended key is one text; typed characters one byte each.
        if (action.text.size() == 2 && action.text[0] == '\0') {
          // The zero byte and the code after it belong together, so they are pushed as one entry;
          // "ab" becomes "a" and "b".
          keys().push(action.text);
        } else {
          for (const char byte : action.text) keys().push(std::string(1, byte));
        }
        break;
      case KeyAction::kModifier:
        keys().pressModifier();
        break;
      case KeyAction::kToggleFullscreen:
        for (auto& surface : surfaces_) surface->toggleFullscreen();
        break;
      case KeyAction::kNothing:
        break;
    }
  }

  // A click or a clear movement: a screen saver is done.
  void used() {
    // Pointer use in a window means nothing here. For a layer only a flag is set: ProgramExit is
    // thrown by pumpEvents() after dispatch has returned, so it does not unwind through
    // libwayland's C frames.
    if (options_.role != WaylandOptions::kLayer) return;
    if (options_.idleMs) {
      hideRequested_ = true;
    } else {
      endRequested_ = true;
    }
  }

  // --- The loop's steps.
  [[noreturn]] void lostCompositor() {
    // Set first, so that closeScreen() does not flush a dead connection.
    connectionLost_ = true;
    endWithoutScreen("lost the connection to the Wayland compositor");
  }

  // The order matters: hide before looking for closed surfaces, drop those before showAsAsked()
  // asks whether any are left, and end last. A closed window ends the program with 0, while a
  // closed layer surface is just dropped and the others go on.
  void pumpEvents(int timeoutMs) override {
    if (!connection_.dispatch(timeoutMs)) lostCompositor();
    input_.repeatKeys(std::chrono::steady_clock::now());
    if (hideRequested_) {
      hideRequested_ = false;
      hide();
    }
    for (const auto& surface : surfaces_) {
      if (surface->closed() && options_.role != WaylandOptions::kLayer) throw ProgramExit{0};
    }
    dropSurfaces([](const ShowSurface& surface) { return surface.closed(); });
    if (options_.idleMs) showAsAsked();
    if (endRequested_) throw ProgramExit{0};
  }

  bool anyWantsPicture() const {
    return std::any_of(surfaces_.begin(), surfaces_.end(),
                       [](const auto& surface) { return surface->wantsPicture(); });
  }

  // Waits until a surface asks for a picture (the output's frame callback):
  // a hidden surface, or none before the seat is idle, holds the program.
  void waitForPicture() {
    // Signals are looked at before each slice, so an exit waits about 100 ms at most even when no
    // events come.
    while (!anyWantsPicture()) {
      throwIfExitSignalled();
      pumpEvents(kWaitSliceMs);
    }
  }

  void present() override {
    waitForPicture();
    std::string error;
    // Surfaces that do not want a picture yet return true and are skipped. A real failure ends the
    // program with 1.
    for (auto& surface : surfaces_) {
      if (!surface->present(machine().display, error)) {
        reportLine(programName(), error);
        throw ProgramExit{1};
      }
    }
    // Sends the commits now rather than with the next dispatch, which may be a whole frame away.
    if (!connection_.flush()) lostCompositor();
  }

  // The counts of every surface shown, those gone included.
  const ScreenCounts* screenCounts() const override {
    // Built anew from retired_ on each call, so nothing is counted twice. The pointer refers to a
    // member, whose values the next call replaces.
    total_ = retired_;
    for (const auto& surface : surfaces_) add(total_, surface->counts());
    return &total_;
  }

  static void add(ScreenCounts& to, const ScreenCounts& counts) {
    to.shown += counts.shown;
    to.partial += counts.partial;
    to.rectangles += counts.rectangles;
    to.pixels += counts.pixels;
    to.filled += counts.filled;
    to.fills += counts.fills;
  }

  // Counts are saved before a surface is destroyed. std::erase_if asks once for each element, so
  // each one that goes is added exactly once.
  template <typename Gone>
  void dropSurfaces(Gone gone) {
    std::erase_if(surfaces_, [&](const auto& surface) {
      if (!gone(*surface)) return false;
      add(retired_, surface->counts());
      return true;
    });
  }

  void closeScreen() override {
    dropSurfaces([](const ShowSurface&) { return true; });
    // The surfaces' destroy requests are only queued until this flush; after an open() that never
    // connected there is no display to flush.
    if (!connectionLost_ && connection_.display != nullptr) connection_.flush();
  }

  WaylandOptions options_;
  ScaleMode scale_;
  // Declared before input_, idle_ and surfaces_: members are destroyed in reverse, so those go
  // while the connection still stands.
  WaylandConnection connection_;
  WaylandInput input_;
  IdleWatch idle_;
  std::vector<std::unique_ptr<ShowSurface>> surfaces_;
  bool endRequested_ = false;
  bool hideRequested_ = false;
  bool connectionLost_ = false;
  ScreenCounts retired_;
  mutable ScreenCounts total_;
};

}  // namespace

// Options, scale and environment are read before anything connects, so a wrong setting is reported
// without touching the display. A host whose open() fails is destroyed here, and nullptr returned.
std::unique_ptr<Host> makeWaylandHost(const WaylandRequest& request,
                                      const std::optional<std::string>& scaleArgument, int argc,
                                      char** argv, std::string& error) {
  WaylandOptions options;
  LiveSettings settings;
  if (!readWaylandOptions(request, std::getenv("SPIN_DISPLAY"), options, error)) return nullptr;
  const auto scale =
      chooseScaleMode(scaleArgument ? &*scaleArgument : nullptr, std::getenv("SPIN_SCALE"), error);
  if (!scale || !liveSettingsFromEnvironment(settings, error)) return nullptr;
  // Either variable will do: libwayland takes a ready connected socket from WAYLAND_SOCKET. With
  // neither it would try wayland-0, which is refused here instead.
  if (std::getenv("WAYLAND_DISPLAY") == nullptr && std::getenv("WAYLAND_SOCKET") == nullptr) {
    error = "no Wayland display (WAYLAND_DISPLAY is not set)";
    return nullptr;
  }
  auto host =
      std::make_unique<WaylandHost>(argc, argv, std::move(settings.capture), options, *scale);
  if (!host->open(settings.framesPerSecond, error)) return nullptr;
  return host;
}

}  // namespace spin
