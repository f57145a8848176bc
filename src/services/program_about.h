// What a program says of itself, outside its own screen: --help and --version
// print it, and the manual page, the daemon's settings and the menu entries
// are made from it at build time. It lives with the services because both
// the programs (which fill it in) and the hosts (which print it) see them.
#pragma once

#include <span>
#include <string_view>

namespace spin {

// One option or key: --help gives name and brief on one line; the manual
// gives name and full (a sentence), or brief as a sentence when full is empty.
struct HelpItem {
  std::string_view name;   // "-m", "a / s", "any key"
  std::string_view brief;  // "play the melody"
  std::string_view full = {};
};

// A switch in the screen saver daemon's settings dialog.
struct DaemonSwitch {
  std::string_view id;     // "melody"
  std::string_view label;  // "Play the melody"
  std::string_view argument;
};

// One entry of a choice in that dialog; the default one adds no argument.
struct DaemonOption {
  std::string_view id;        // "grid2"
  std::string_view label;     // "Grid: 2 x 2 rings"
  std::string_view argument;  // "--keys 2", empty for the default
};

// A choice among options in that dialog, shown as a menu.
struct DaemonSelect {
  std::string_view id;  // "grid"
  std::span<const DaemonOption> options;
};

struct ProgramAbout {
  std::string_view version = {};  // "1.0"
  std::string_view label = {};    // "Spinsong": menus and the daemon's list
  // One line in lower case without a full stop: the manual's NAME line and
  // the menu comment; --help prints it as a sentence.
  std::string_view summary = {};
  std::string_view description = {};  // a paragraph, its lines broken
  // The options every program takes (?, -i, -s), then the program's own.
  std::span<const HelpItem> sharedOptions = {};
  std::span<const HelpItem> options = {};
  std::span<const HelpItem> keys = {};
  std::span<const DaemonSwitch> daemonSwitches = {};
  std::span<const DaemonSelect> daemonSelects = {};
};

}  // namespace spin
