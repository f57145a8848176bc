// The display services called in any order with any values: each call
// draws, or is refused as an illegal function call, in time bounded by
// the screen (the fuzzer's timeout finds the slow ones).
#include <vector>

#include "fuzz_input.h"
#include "machine/display/emulated_display.h"
#include "services/errors.h"

// Each pass takes one byte to choose a call and further bytes for its arguments, all on one
// display, so state carries over from call to call. Input gives zeros once it runs out, so a call
// begun on the last bytes still gets its arguments. A pass uses up at least one byte, which ends
// the loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  spin::fuzz::Input input(data, size);
  spin::EmulatedDisplay display;
  std::vector<std::uint8_t> indices;
  while (!input.empty()) {
    // The try is inside the loop, so a refused call ends only its own pass; any other exception
    // leaves the target and counts as a crash.
    try {
      switch (input.byte() % 11) {
        case 0: {
          const int modes[] = {0, 9, 12, 1, -1};
          const int mode = modes[input.byte() % 5];
          display.setMode(mode, input.number(-1, 2), input.number(-1, 2));
          break;
        }
        case 1:
          // The range -2 to 40 spans 43 values: two bytes that read as 45 give -2 + 45 % 43 = 0.
          display.setColour(input.number(-2, 40), input.number(-2, 40));
          break;
        case 2:
          display.moveCursor(input.number(-1, 32), input.number(-1, 82));
          break;
        case 3:
          display.printLine(input.text());
          break;
        case 4:
          display.clearScreen();
          break;
        case 5: {
          const float x1 = input.single(), y1 = input.single();
          display.defineWindow(x1, y1, input.single(), input.single());
          break;
        }
        case 6: {
          // Declarators are evaluated left to right, so x takes the first four bytes and y the
          // next four.
          const float x = input.single(), y = input.single();
          const float start = input.single(), end = input.single();
          display.drawArc(x, y, start, end, input.single(),
                          static_cast<spin::Int16>(input.number(-2, 40)));
          break;
        }
        case 7:
          display.setPaletteEntry(input.number(-1, 17),
                                  input.byte() | input.byte() << 8 | input.byte() << 16);
          break;
        case 8:
          display.copyPage(input.number(-1, 2), input.number(-1, 2));
          break;
        case 9:
          display.runTurtle(input.text());
          break;
        // Only remainder 10 lands here. The vector outlives the pass, so a later call may find it
        // already filled.
        default:
          display.renderIndices(indices);
          break;
      }
    } catch (const spin::IllegalFunctionCall&) {
    }
  }
  return 0;
}
