// Turtle commands in each graphics mode: drawn or refused, the pen within
// its limits.
#include <cstdlib>

#include "fuzz_input.h"
#include "machine/display/emulated_display.h"
#include "services/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  spin::fuzz::Input input(data, size);
  spin::EmulatedDisplay display;
  const int mode = input.byte() % 2 == 0 ? 12 : 9;
  display.setMode(mode, mode == 9 ? 1 : 0, 0);
  while (!input.empty()) {
    try {
      display.runTurtle(input.text());
    } catch (const spin::IllegalFunctionCall&) {
    }
    if (display.penX() < -1000000 || display.penX() > 1000000) std::abort();
  }
  return 0;
}
