#ifndef _WIN32
#include <unistd.h>
#endif

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/settings_reader.h"
#include "hosts/headless/headless_host.h"
#include "hosts/host.h"
#include "hosts/host/signal_exit.h"
#include "hosts/host_arguments.h"
#include "hosts/program_about.h"
#include "hosts/screen/scale_mode.h"
#ifdef _WIN32
#include "hosts/win32/argument_list.h"
#include "hosts/win32/saver_style_arguments.h"
#include "hosts/win32/screen_saver.h"
#include "hosts/win32/win32_host.h"
#else
#include "hosts/terminal/terminal_host.h"
#include "hosts/window/window_host.h"
#include "hosts/xwindow/foreign_window_host.h"
#endif
#ifdef SPIN_WAYLAND_HOST
#include "hosts/wayland/wayland_host.h"
#endif
#include "services/text.h"

namespace spin {
namespace {

// The hosts that take no host arguments.
template <std::unique_ptr<Host> (*make)(int, char**, std::string&)>
std::unique_ptr<Host> plain(const HostArguments& /*hostArguments*/, int argc, char** argv,
                            std::string& error) {
  return make(argc, argv, error);
}

// The hosts that scale the picture to a window's size.
template <std::unique_ptr<Host> (*make)(ScaleMode, int, char**, std::string&)>
std::unique_ptr<Host> scaled(const HostArguments& hostArguments, int argc, char** argv,
                             std::string& error) {
  return make(hostArguments.scaleMode, argc, argv, error);
}

#ifdef _WIN32
// A screen saver's own arguments (/s, /p, /c) are read apart, after these.
constexpr HostOption kHostOptions[] = {{"-keys", true}, {"--keys", true}, {"--scale", true}};

constexpr std::array kHosts{
    HostKind{"window", "a window on the desktop (Alt+Enter: full screen)",
             scaled<makeWin32WindowHost>, true, nullptr},
    HostKind{"fullscreen", "the whole screen", scaled<makeWin32FullscreenHost>, false, nullptr},
    HostKind{"headless", "no screen: virtual time, scripted keys, captured pictures and sound",
             plain<makeHeadlessHost>, false, nullptr},
};
#else
constexpr HostOption kHostOptions[] = {
    {"-root", false},  {"--root", false}, {"-window-id", true}, {"--window-id", true},
    {"-keys", true},   {"--keys", true},  {"--scale", true},    {"--output", true},
    {"--layer", true}, {"--idle", true}};

bool standardOutputIsTerminal(const HostArguments& /*hostArguments*/) {
  return isatty(STDOUT_FILENO) == 1;
}

// The daemon names its window in the environment, the settings dialog its
// preview pane with --window-id.
ForeignWindowRequest foreignWindowOf(const HostArguments& hostArguments) {
  ForeignWindowRequest request{hostArguments.root, hostArguments.windowId, std::nullopt};
  if (const char* daemonWindow = std::getenv("XSCREENSAVER_WINDOW")) {
    request.daemonWindow = daemonWindow;
  }
  return request;
}

bool namesForeignWindow(const HostArguments& hostArguments) {
  return foreignWindowOf(hostArguments).any();
}

std::unique_ptr<Host> makeInForeignWindow(const HostArguments& hostArguments, int argc, char** argv,
                                          std::string& error) {
  return makeForeignWindowHost(foreignWindowOf(hostArguments), hostArguments.scaleMode, argc, argv,
                               error);
}

#ifdef SPIN_WAYLAND_HOST
bool waylandNamed() {
  return std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Tried first on a Wayland desktop, and whenever a layer is asked for (so
// that its reason is the one given where no compositor is there).
bool waylandAsked(const HostArguments& hostArguments) {
  if (namesForeignWindow(hostArguments)) return false;
  return waylandNamed() || hostArguments.layer || hostArguments.idle;
}

WaylandRequest waylandRequestOf(const HostArguments& hostArguments, bool fullscreen) {
  return {fullscreen, hostArguments.output, hostArguments.layer, hostArguments.idle};
}

std::unique_ptr<Host> makeWaylandWindow(const HostArguments& hostArguments, int argc, char** argv,
                                        std::string& error) {
  return makeWaylandHost(waylandRequestOf(hostArguments, false), hostArguments.scale, argc, argv,
                         error);
}

// On Wayland the full screen is the Wayland host's, on X11 the SDL one.
std::unique_ptr<Host> makeFullscreen(const HostArguments& hostArguments, int argc, char** argv,
                                     std::string& error) {
  if (waylandNamed() || hostArguments.layer || hostArguments.idle) {
    return makeWaylandHost(waylandRequestOf(hostArguments, true), hostArguments.scale, argc, argv,
                           error);
  }
  return makeFullscreenHost(hostArguments.scaleMode, argc, argv, error);
}
#else
std::unique_ptr<Host> makeFullscreen(const HostArguments& hostArguments, int argc, char** argv,
                                     std::string& error) {
  return makeFullscreenHost(hostArguments.scaleMode, argc, argv, error);
}
#endif

constexpr std::array kHosts{
#ifdef SPIN_WAYLAND_HOST
    HostKind{"wayland",
             "a Wayland window (Alt+Enter: full screen), or a layer: --layer LAYER, --idle "
             "SECONDS, --output NAME",
             makeWaylandWindow, true, waylandAsked},
#endif
    HostKind{"xwindow",
             "a window another program owns: --root, --window-id ID or XSCREENSAVER_WINDOW",
             makeInForeignWindow, true, namesForeignWindow},
    HostKind{"window", "a window on the desktop (Alt+Enter: full screen)", scaled<makeWindowHost>,
             true, nullptr},
    HostKind{"fullscreen", "the whole screen", makeFullscreen, false, nullptr},
    HostKind{"terminal", "the terminal, in coloured half-height blocks", plain<makeTerminalHost>,
             true, standardOutputIsTerminal},
    HostKind{"headless", "no screen: virtual time, scripted keys, captured pictures and sound",
             plain<makeHeadlessHost>, false, nullptr},
};
#endif

int failWith(const std::string& program, const std::string& message) {
  reportLine(program, message);
  return 1;
}

// A malformed setting is wrong whichever host would come next.
bool namesASetting(const std::string& error) {
  return error.rfind("SPIN_", 0) == 0;
}

std::string hostNames() {
  return namesInWords(kHosts, [](const auto& host) { return host.name; });
}

// Every --keys value in its order, one text; false with a one-line reason
// for a character no key types.
bool startKeysOf(const SplitArguments& split, std::string& keys, std::string& error) {
  for (const TakenHostArgument& taken : split.host) {
    if (taken.name != "-keys" && taken.name != "--keys") continue;
    for (const char c : taken.value) {
      if (c < ' ' || c > '~') {
        error = "--keys " + setting_text::quoted(taken.value) +
                ": only printable characters, one key each";
        return false;
      }
    }
    keys += taken.value;
  }
  return true;
}

constexpr const char* kStartKeysNeedALiveHost =
    "--keys needs a live host; headless runs take SPIN_KEYS";

// Runs program on host and closes the host; a run ended by an exit signal
// then ends the process by that signal, as its parent expects.
// Keys given with --keys are pressed at the start of the show.
int runAndClose(std::unique_ptr<Host> host, ProgramMain program, const std::string& keys,
                const std::string& name) {
  if (!keys.empty() && !host->pressKeysAtStart(keys)) {
    host->finish(1);
    return failWith(name, kStartKeysNeedALiveHost);
  }
  const int status = runOnHost(*host, program);
  host.reset();
  endByNotedSignal();
  return status;
}

// The host arguments taken out of the command line, and the scale mode they
// or SPIN_SCALE choose; false with a one-line reason.
bool hostArgumentsOf(const SplitArguments& split, HostArguments& out, std::string& error) {
  out.root = split.last({"-root", "--root"}) != nullptr;
  if (const auto* window = split.last({"-window-id", "--window-id"})) {
    out.windowId = window->value;
  }
  for (const auto& [option, field] :
       {std::pair{"--output", &HostArguments::output}, std::pair{"--layer", &HostArguments::layer},
        std::pair{"--idle", &HostArguments::idle}}) {
    if (const auto* taken = split.last({option})) out.*field = taken->value;
  }
#ifndef SPIN_WAYLAND_HOST
  if (out.output || out.layer || out.idle) {
    error =
        "--output, --layer and --idle need the Wayland host, which this build lacks (it needs "
        "libwayland-dev, libxkbcommon-dev and wayland-protocols)";
    return false;
  }
#endif
  if (const auto* scale = split.last({"--scale"})) out.scale = scale->value;
  const auto scaleMode =
      chooseScaleMode(out.scale ? &*out.scale : nullptr, std::getenv("SPIN_SCALE"), error);
  if (!scaleMode) return false;
  out.scaleMode = *scaleMode;
  return true;
}

#ifdef _WIN32
// A screen saver's run (/s, /p, /c), with the host arguments taken out
// before; nullopt when the arguments ask for none.
std::optional<int> runAsScreenSaverWith(ProgramMain program, const ProgramAbout& about,
                                        SplitArguments& split, const std::string& name) {
  SaverHostArguments hostArguments;
  const TakenHostArgument* scale = split.last({"--scale"});
  if (scale != nullptr) hostArguments.scale = &scale->value;
  std::string keys, error;
  if (!startKeysOf(split, keys, error)) return failWith(name, error);
  hostArguments.keys = keys;
  return runAsScreenSaver(program, about, split.argc(), split.argv(), hostArguments);
}
#endif

}  // namespace

int runProgram(ProgramMain program, const ProgramAbout& about, int argc, char** argv) {
  const std::string name = programNameOf(argc, argv);
#ifdef _WIN32
  // The saver's own style of the host arguments (/scale MODE) is theirs.
  ArgumentList spelt(withHostArgumentSpelling({argv, static_cast<std::size_t>(argc)}));
  argc = spelt.count();
  argv = spelt.values();
#endif
  SplitArguments split = splitHostArguments(argc, argv, kHostOptions);
  if (!split.error.empty()) return failWith(name, split.error);
#ifdef _WIN32
  // A screen saver's own arguments (/s, /p, /c) say how it runs.
  if (const auto status = runAsScreenSaverWith(program, about, split, name)) return *status;
#endif
  if (answerAboutRequest(name, about, split.argc(), split.argv())) return 0;
  HostArguments hostArguments;
  std::string error;
  if (!hostArgumentsOf(split, hostArguments, error)) return failWith(name, error);
  std::string keys;
  if (!startKeysOf(split, keys, error)) return failWith(name, error);
  argc = split.argc();
  argv = split.argv();
  // Every set setting is checked whichever host runs: one that host ignores
  // may be wrong for the next.
  if (!checkEverySettingInEnvironment(error)) return failWith(name, error);
  const char* setting = std::getenv("SPIN_HOST");
  const std::string_view hostName = setting == nullptr ? "" : setting;
  // Refused before the host opens its outputs.
  if (!keys.empty() && hostName == "headless") return failWith(name, kStartKeysNeedALiveHost);
  if (!hostName.empty()) {
    for (const HostKind& kind : kHosts) {
      if (kind.name != hostName) continue;
      auto host = kind.make(hostArguments, argc, argv, error);
      if (!host) return failWith(name, error);
      return runAndClose(std::move(host), program, keys, name);
    }
    return failWith(name,
                    "unknown SPIN_HOST " + setting_text::quoted(hostName) + "; use " + hostNames());
  }
  for (const HostKind& kind : kHosts) {
    if (!kind.chosenByDefault || (kind.canRunHere != nullptr && !kind.canRunHere(hostArguments))) {
      continue;
    }
    if (auto host = kind.make(hostArguments, argc, argv, error)) {
      return runAndClose(std::move(host), program, keys, name);
    }
    // A host picked by what it saw (a window named to it, a terminal on
    // standard output) is the last resort: its own reason is the one to give.
    if (kind.canRunHere != nullptr || namesASetting(error)) return failWith(name, error);
  }
  return failWith(name,
                  "no display could be opened; set SPIN_HOST=headless (or terminal) to run "
                  "without one");
}

}  // namespace spin
