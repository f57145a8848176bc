// The hosts a program can run on, in one table, and the choice among them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/host/host.h"
#include "hosts/screen/scale_mode.h"
#include "services/program_about.h"

namespace spin {

// The host arguments, taken out of the command line (see host_arguments.h).
struct HostArguments {
  bool root = false;                        // -root, --root
  std::optional<std::string> windowId;      // -window-id ID, --window-id ID
  std::optional<std::string> scale;         // --scale MODE, checked before any host opens
  ScaleMode scaleMode = kDefaultScaleMode;  // from --scale or SPIN_SCALE
  // The Wayland host's: --output NAME, --layer LAYER, --idle SECONDS.
  std::optional<std::string> output, layer, idle;
};

struct HostKind {
  std::string_view name;  // as SPIN_HOST names it
  std::string_view summary;
  // The host, or nullptr with a one-line reason in error. argv holds the
  // program's arguments only. A reason that begins with a setting's name
  // (SPIN_...) is given even when another host could be tried: that setting
  // is wrong for every host.
  std::unique_ptr<Host> (*make)(const HostArguments& hostArguments, int argc, char** argv,
                                std::string& error);
  // Tried, in table order, when SPIN_HOST is not set; canRunHere may be
  // nullptr (always worth a try).
  bool chosenByDefault;
  bool (*canRunHere)(const HostArguments& hostArguments);
};

// Runs a program on the host chosen by SPIN_HOST (or the first default host
// that opens); returns the exit status. Errors of the hosts go to standard
// error, each line beginning with the program's name. The host arguments
// are taken out first; --help and --version, as whole arguments, print
// and return 0 without opening any screen.
int runProgram(ProgramMain program, const ProgramAbout& about, int argc, char** argv);

}  // namespace spin
