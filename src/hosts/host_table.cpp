#ifndef _WIN32
#include <unistd.h>
#endif

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/capture/host_messages.h"
#include "hosts/headless/headless_host.h"
#include "hosts/host.h"
#ifdef _WIN32
#include "hosts/win32/screen_saver.h"
#include "hosts/win32/win32_host.h"
#else
#include "hosts/terminal/terminal_host.h"
#include "hosts/window/window_host.h"
#endif
#include "services/text.h"

namespace spin {
namespace {

#ifdef _WIN32
constexpr std::array kHosts {
  HostKind{"window", "a window on the desktop (Alt+Enter: full screen)", makeWin32WindowHost, true,
           nullptr},
      HostKind{"fullscreen", "the whole screen", makeWin32FullscreenHost, false, nullptr},
#else
bool standardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

constexpr std::array kHosts{
    HostKind{"window", "a window on the desktop (Alt+Enter: full screen)", makeWindowHost, true,
             nullptr},
    HostKind{"fullscreen", "the whole screen", makeFullscreenHost, false, nullptr},
    HostKind{"terminal", "the terminal, in coloured half-height blocks", makeTerminalHost, true,
             standardOutputIsTerminal},
#endif
      HostKind{"headless", "no screen: virtual time, scripted keys, captured pictures and sound",
               makeHeadlessHost, false, nullptr},
};

int failWith(const std::string& program, const std::string& message) {
  reportLine(program, message);
  return 1;
}

// A malformed setting is wrong whichever host would come next.
bool namesASetting(const std::string& error) {
  return error.rfind("SPIN_", 0) == 0;
}

std::string hostNames() {
  std::string names;
  for (std::size_t i = 0; i < kHosts.size(); ++i) {
    if (i > 0) names += i + 1 == kHosts.size() ? " or " : ", ";
    names += kHosts[i].name;
  }
  return names;
}

}  // namespace

std::span<const HostKind> hostTable() {
  return kHosts;
}

int runProgram(ProgramMain program, int argc, char** argv) {
  const std::string name = programNameOf(argc, argv);
#ifdef _WIN32
  // A screen saver's own arguments (/s, /p, /c) say how it runs.
  if (const auto status = runAsScreenSaver(program, argc, argv)) return *status;
#endif
  const char* setting = std::getenv("SPIN_HOST");
  const std::string_view hostName = setting == nullptr ? "" : setting;
  std::string error;
  if (!hostName.empty()) {
    for (const HostKind& kind : kHosts) {
      if (kind.name != hostName) continue;
      auto host = kind.make(argc, argv, error);
      if (!host) return failWith(name, error);
      return runOnHost(*host, program);
    }
    return failWith(name,
                    "unknown SPIN_HOST \"" + std::string(hostName) + "\"; use " + hostNames());
  }
  for (const HostKind& kind : kHosts) {
    if (!kind.chosenByDefault || (kind.canRunHere != nullptr && !kind.canRunHere())) continue;
    if (auto host = kind.make(argc, argv, error)) return runOnHost(*host, program);
    // The terminal is the last resort: its own reason is the one to give.
    if (kind.canRunHere != nullptr || namesASetting(error)) return failWith(name, error);
  }
  return failWith(name,
                  "no display could be opened; set SPIN_HOST=headless (or terminal) to run "
                  "without one");
}

}  // namespace spin
