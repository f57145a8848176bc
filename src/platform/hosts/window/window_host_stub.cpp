// Stands in until the window host is built.
#include "platform/hosts/window/window_host.h"

namespace spin {

std::unique_ptr<Host> makeWindowHost(bool, int, char**, std::string& error) {
  error = "not available yet";
  return nullptr;
}

}  // namespace spin
