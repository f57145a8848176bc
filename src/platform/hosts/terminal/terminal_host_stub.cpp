// Stands in until the terminal host is built.
#include "platform/hosts/terminal/terminal_host.h"

namespace spin {

std::unique_ptr<Host> makeTerminalHost(int, char**, std::string& error) {
  error = "not available yet";
  return nullptr;
}

}  // namespace spin
