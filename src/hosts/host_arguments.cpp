/*
 * Sorts the command line in one pass: exact matches of an option name go to host, everything else
 * stays in order in program.
 */
#include "hosts/host_arguments.h"

#include <algorithm>

namespace spin {

// Searches backwards so that the latest of repeated options wins; the pointer is into host and
// lasts only while that is unchanged.
const TakenHostArgument* SplitArguments::last(std::initializer_list<std::string_view> names) const {
  for (auto it = host.rbegin(); it != host.rend(); ++it) {
    if (std::find(names.begin(), names.end(), it->name) != names.end()) return &*it;
  }
  return nullptr;
}

SplitArguments splitHostArguments(int argc, char** argv, std::span<const HostOption> options) {
  SplitArguments split;
  if (argc > 0) split.program.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const HostOption& o) { return o.name == argument; });
    if (option == options.end()) {
      split.program.push_back(argv[i]);
      continue;
    }
    TakenHostArgument taken{option->name, {}};
    if (option->takesValue) {
      if (i + 1 >= argc) {
        split.error = std::string(option->name) + " needs a value";
        continue;
      }
      // Stepping over the value keeps it from being matched as an option: --keys --root takes
      // --root as the keys.
      taken.value = argv[++i];
    }
    split.host.push_back(std::move(taken));
  }
  split.program.push_back(nullptr);
  return split;
}

}  // namespace spin
