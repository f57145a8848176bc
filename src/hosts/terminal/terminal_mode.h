// The terminal while a program runs: keys raw (Ctrl+C still interrupts),
// the alternate screen, the cursor hidden, and messages to standard error
// held back until the user's screen is back. Put back on every way out:
// restore(), the destructor, process exit and every signal that ends the
// process; put back while stopped by Ctrl+Z and set up again on going on.
#pragma once

#include <string>

#include "hosts/terminal/terminal_colours.h"

namespace spin {

struct TerminalSize {
  // Beyond this the picture gains nothing and the grids would only eat
  // memory: a larger terminal shows it in its top left part.
  static constexpr int kLargestColumns = 1024, kLargestRows = 512;
  int columns = 80, rows = 24;
};

// The size a terminal of columns x rows is drawn at.
TerminalSize boundedSize(int columns, int rows);

class TerminalMode {
 public:
  TerminalMode() = default;
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;
  ~TerminalMode() { restore(); }

  // false with a one-line reason when standard output is no terminal, no
  // terminal can be read or the colour setting is malformed.
  bool enter(std::string& error);
  void restore();

  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }
  TerminalSize size() const;
  // The colours the terminal takes, chosen on entering.
  ColourDepth colourDepth() const { return colourDepth_; }
  // The terminal was resized since the last call.
  static bool takeResize();

 private:
  int inputFd_ = -1;
  int outputFd_ = -1;
  bool ownInput_ = false;  // opened /dev/tty because standard input is no terminal
  ColourDepth colourDepth_ = ColourDepth::kDirect;
};

// Writes all of text, retrying after interruptions and short writes.
void writeAll(int fd, const char* text, std::size_t length);

}  // namespace spin
