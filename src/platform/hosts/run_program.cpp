/*
 * Chooses the host a program runs on and returns the exit status of the process. SPIN_HOST picks a
 * host by name; otherwise a window is tried first and then the terminal. A host that cannot be
 * made is reported on standard error with status 1, and one that was made is handed to runOnHost.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/terminal/terminal_host.h"
#include "platform/hosts/window/window_host.h"
#include "platform/text.h"

namespace spin {
namespace {

int failWith(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  return 1;
}

int runHeadless(ProgramMain program, int argc, char** argv, const std::string& name) {
  HeadlessSettings settings;
  std::string error;
  if (!headlessSettingsFromEnvironment(settings, error)) return failWith(name, error);
  for (int i = 1; i < argc; ++i) settings.arguments.emplace_back(argv[i]);
  std::unique_ptr<HeadlessHost> host;
  // Only the making of the host is guarded: its constructor reports failure by throwing, while the
  // program's own exceptions are left to runOnHost.
  try {
    host = std::make_unique<HeadlessHost>(std::move(settings));
  } catch (const std::exception& failure) {
    return failWith(name, failure.what());
  }
  const int status = runOnHost(*host, program);
  // Failed output turns a success into 1, but a status the program ended with is kept: 3 stays 3.
  return status == 0 && host->outputFailed() ? 1 : status;
}

int runMade(ProgramMain program, std::unique_ptr<Host> host, const std::string& name,
            const std::string& error) {
  // A null host means that its maker has left the reason in error.
  if (!host) return failWith(name, error);
  return runOnHost(*host, program);
}

}  // namespace

int runProgram(ProgramMain program, int argc, char** argv) {
  const std::string name = programNameOf(argc, argv);
  const char* setting = std::getenv("SPIN_HOST");
  const std::string_view hostName = setting == nullptr ? "" : setting;
  std::string error;

  // A host asked for by name has no fallback: if the window cannot open, the run fails instead of
  // moving to the terminal.
  if (hostName == "headless") return runHeadless(program, argc, argv, name);
  if (hostName == "window" || hostName == "fullscreen") {
    auto host = makeWindowHost(hostName == "fullscreen", argc, argv, error);
    return runMade(program, std::move(host), name, error);
  }
  if (hostName == "terminal") {
    auto host = makeTerminalHost(argc, argv, error);
    return runMade(program, std::move(host), name, error);
  }
  if (!hostName.empty()) {
    return failWith(name, "unknown SPIN_HOST \"" + std::string(hostName) +
                              "\"; use window, fullscreen, terminal or headless");
  }

  // Not set: a window when a display can be opened, else the terminal.
  if (auto host = makeWindowHost(false, argc, argv, error)) return runOnHost(*host, program);
  // With standard output going to a file or a pipe there is no terminal to draw on, so the run
  // ends with the advice below.
  if (isatty(STDOUT_FILENO) == 1) {
    auto host = makeTerminalHost(argc, argv, error);
    return runMade(program, std::move(host), name, error);
  }
  return failWith(name,
                  "no display could be opened; set SPIN_HOST=headless (or terminal) to run "
                  "without one");
}

}  // namespace spin
