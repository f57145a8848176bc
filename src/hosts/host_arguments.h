// The arguments that are meant for the host, not for the program: taken
// out of the command line before the program builds its command tail, so
// the program's substring options never see them. Shared by every main that
// has host arguments of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

struct HostOption {
  std::string_view name;    // the whole argument, as typed
  bool takesValue = false;  // the next argument is its value
};

struct TakenHostArgument {
  std::string_view name;
  std::string value;
};

struct SplitArguments {
  // argv[0] and the program's own arguments in their order, then nullptr,
  // so that data() and argc() make a command line again.
  std::vector<char*> program;
  std::vector<TakenHostArgument> host;  // in their order
  std::string error;                    // an option that lacks its value
  int argc() const { return static_cast<int>(program.size()) - 1; }
  char** argv() { return program.data(); }
  // The value of the last one of these names, or nullptr when none was given.
  const TakenHostArgument* last(std::initializer_list<std::string_view> names) const;
};

SplitArguments splitHostArguments(int argc, char** argv, std::span<const HostOption> options);

}  // namespace spin
