#include "hosts/wayland/wayland_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/output_file.h"
#include "hosts/host/signal_exit.h"
#include "hosts/live/frame_pacer.h"
#include "hosts/live/key_queue.h"
#include "hosts/live/live_machine.h"
#include "hosts/live/live_text_screen.h"
#include "hosts/wayland/idle_watch.h"
#include "hosts/wayland/show_surface.h"
#include "hosts/wayland/wayland_connection.h"
#include "hosts/wayland/wayland_input.h"
#include "services/errors.h"
#include "services/text.h"

namespace spin {
namespace {

using Steady = std::chrono::steady_clock;

// Waits are cut into slices of this at most, so signals are seen soon.
constexpr int kWaitSliceMs = 100;

bool debugTiming() {
  const char* setting = std::getenv("SPIN_DEBUG_TIMING");
  return setting != nullptr && std::strcmp(setting, "1") == 0;
}

bool allDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class WaylandHost final : public Host, private Presenter {
 public:
  WaylandHost(int argc, char** argv, CaptureSettings capture, const WaylandOptions& options,
              Steady::time_point started)
      : options_(options),
        started_(started),
        keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
        machine_(argc, argv, std::move(capture), keys_, *this, [this] { pumpWhileWaiting(0); }),
        title_(programNameOf(argc, argv)) {}

  ~WaylandHost() override { tearDown(); }

  bool open(std::optional<int> framesPerSecond, std::string& error) {
    if (!machine_.openCaptures(error)) return false;
    installExitSignals();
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
    if (options_.output && findOutput() == nullptr) {
      error = "no Wayland output named \"" + *options_.output + "\"; there are " + outputNames();
      return false;
    }
    if (options_.idleMs && !idle_.start(connection_, *options_.idleMs, error)) return false;
    input_.onKey = [this](const KeyAction& action) { keyPressed(action); };
    input_.onPointerActivity = [this] { used(); };
    if (options_.takesInput()) input_.attach(connection_.seat);
    pacer_.emplace(framesPerSecond.value_or(0));
    showAsAsked();
    if (!connection_.roundTrip()) {
      error = "the Wayland compositor closed the connection";
      return false;
    }
    return true;
  }

  Platform& platform() override { return machine_.platform(); }

  int finish(int status) override {
    if (debugTiming()) reportCounts();
    machine_.stopSound();
    status = machine_.finishCaptures(status);
    leaveTextScreen(machine_.display);
    tearDown();
    return status;
  }

 private:
  // --- Surfaces: which outputs show the picture, and when.
  WaylandOutput* findOutput() const {
    const auto& outputs = connection_.outputs();
    if (!options_.output) return nullptr;
    for (const auto& output : outputs) {
      if (output->announced && output->name == *options_.output) return output.get();
    }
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

  bool showing() const { return !options_.idleMs || idle_.idle(); }

  void addSurface(WaylandOutput* output) {
    SurfaceRequest request;
    request.role = options_.role == WaylandOptions::kLayer        ? SurfaceRole::kLayer
                   : options_.role == WaylandOptions::kFullscreen ? SurfaceRole::kFullscreen
                                                                  : SurfaceRole::kWindow;
    request.layer = options_.layer;
    request.output = output;
    request.title = title_;
    surfaces_.push_back(std::make_unique<ShowSurface>(connection_, request));
  }

  // The surfaces the options ask for, when the show is to be seen.
  void showAsAsked() {
    if (!showing() || !surfaces_.empty()) return;
    if (options_.role != WaylandOptions::kLayer) {
      addSurface(findOutput());
      return;
    }
    if (options_.output) {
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
    surfaces_.clear();
    input_.keyboardLeft();
    idle_.setIdle(false);
  }

  void outputAdded(WaylandOutput& output) {
    // A layer on every output follows the outputs that come; a named
    // output is shown again when it comes back.
    if (options_.role != WaylandOptions::kLayer || !showing()) return;
    if (options_.output && findOutput() != &output) return;
    addSurface(&output);
  }

  void outputRemoved(WaylandOutput& output) {
    std::erase_if(surfaces_, [&](const auto& surface) {
      return surface->output() == &output && options_.role == WaylandOptions::kLayer;
    });
  }

  // --- Input.
  void keyPressed(const KeyAction& action) {
    if (options_.idleMs) {
      hideRequested_ = true;
      return;
    }
    switch (action.kind) {
      case KeyAction::kText:
        // An extended key is one text; typed characters one byte each.
        if (action.text.size() == 2 && action.text[0] == '\0') {
          keys_.push(action.text);
        } else {
          for (const char byte : action.text) keys_.push(std::string(1, byte));
        }
        break;
      case KeyAction::kModifier:
        keys_.pressModifier();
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
    if (options_.role != WaylandOptions::kLayer) return;
    if (options_.idleMs) {
      hideRequested_ = true;
    } else {
      endRequested_ = true;
    }
  }

  // --- The loop's steps.
  [[noreturn]] void lostCompositor() {
    reportLine(title_, "lost the connection to the Wayland compositor");
    connectionLost_ = true;
    throw ProgramExit{1};
  }

  void pump(int timeoutMs) {
    if (!connection_.dispatch(timeoutMs)) lostCompositor();
    input_.repeatKeys(Steady::now());
    if (hideRequested_) {
      hideRequested_ = false;
      hide();
    }
    for (const auto& surface : surfaces_) {
      if (surface->closed() && options_.role != WaylandOptions::kLayer) throw ProgramExit{0};
    }
    std::erase_if(surfaces_, [](const auto& surface) { return surface->closed(); });
    if (options_.idleMs) showAsAsked();
    if (endRequested_) throw ProgramExit{0};
  }

  bool anyWantsPicture() const {
    return std::any_of(surfaces_.begin(), surfaces_.end(),
                       [](const auto& surface) { return surface->wantsPicture(); });
  }

  void present() {
    std::string error;
    for (auto& surface : surfaces_) {
      if (!surface->present(machine_.display, error)) {
        reportLine(title_, error);
        throw ProgramExit{1};
      }
    }
    if (!connection_.flush()) lostCompositor();
    machine_.recording().poll();
    if (!firstFrameShown_ && std::any_of(surfaces_.begin(), surfaces_.end(),
                                         [](const auto& s) { return s->counts().shown > 0; })) {
      firstFrameShown_ = true;
      if (debugTiming()) {
        const std::chrono::duration<double, std::milli> took = Steady::now() - started_;
        char line[64];
        std::snprintf(line, sizeof line, "first frame shown %.1f ms after start", took.count());
        reportLine(title_, line);
      }
    }
  }

  // Until the next frame is due by the cap and a surface asks for one: a
  // hidden surface (or none, before the seat is idle) holds the program.
  void waitForFrame() {
    while (true) {
      throwIfExitSignalled();
      const auto now = Steady::now();
      const auto due = pacer_->nextFrame();
      if (now >= due && anyWantsPicture()) {
        pacer_->frameShown(now);
        return;
      }
      int timeoutMs = kWaitSliceMs;
      if (now < due) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
        timeoutMs = static_cast<int>(std::min<long long>(left, kWaitSliceMs));
      }
      pump(timeoutMs);
    }
  }

  void frameDone() override {
    throwIfExitSignalled();
    pump(0);
    present();
    waitForFrame();
  }

  void idle() override {
    throwIfExitSignalled();
    pump(0);
    if (anyWantsPicture() && pacer_->takeFrameIfDue()) present();
    pump(1);
  }

  // Key waits and music waits: the screen stays shown, events and signals
  // are seen.
  void pumpWhileWaiting(int timeoutMs) {
    throwIfExitSignalled();
    pump(timeoutMs);
    if (anyWantsPicture() && pacer_->takeFrameIfDue()) present();
  }

  void reportCounts() const {
    WaylandScreen::Counts total;
    for (const auto& surface : surfaces_) {
      total.shown += surface->counts().shown;
      total.rectangles += surface->counts().rectangles;
      total.pixels += surface->counts().pixels;
    }
    const std::chrono::duration<double> took = Steady::now() - started_;
    std::fprintf(stderr,
                 "pictures shown %llu in %.2f s on %zu surfaces, with %llu damaged rectangles "
                 "of %llu pixels\n",
                 static_cast<unsigned long long>(total.shown), took.count(), surfaces_.size(),
                 static_cast<unsigned long long>(total.rectangles),
                 static_cast<unsigned long long>(total.pixels));
  }

  void tearDown() {
    machine_.stopSound();
    surfaces_.clear();
    if (!connectionLost_ && connection_.display != nullptr) connection_.flush();
  }

  WaylandOptions options_;
  Steady::time_point started_;
  WaylandConnection connection_;
  WaylandInput input_;
  IdleWatch idle_;
  std::vector<std::unique_ptr<ShowSurface>> surfaces_;
  KeyQueue keys_;
  LiveMachine machine_;
  std::string title_;
  std::optional<FramePacer> pacer_;
  bool endRequested_ = false;
  bool hideRequested_ = false;
  bool connectionLost_ = false;
  bool firstFrameShown_ = false;
};

}  // namespace

std::unique_ptr<Host> makeWaylandHost(const WaylandRequest& request, int argc, char** argv,
                                      std::string& error) {
  const auto started = Steady::now();
  WaylandOptions options;
  std::optional<int> framesPerSecond;
  CaptureSettings capture;
  if (!readWaylandOptions(request, std::getenv("SPIN_DISPLAY"), options, error) ||
      !frameRateFromEnvironment(framesPerSecond, error) ||
      !captureSettingsFromEnvironment(capture, error) || !checkOutputs(outputsOf(capture), error)) {
    return nullptr;
  }
  if (std::getenv("WAYLAND_DISPLAY") == nullptr && std::getenv("WAYLAND_SOCKET") == nullptr) {
    error = "no Wayland display (WAYLAND_DISPLAY is not set)";
    return nullptr;
  }
  auto host = std::make_unique<WaylandHost>(argc, argv, std::move(capture), options, started);
  if (!host->open(framesPerSecond, error)) return nullptr;
  return host;
}

}  // namespace spin
