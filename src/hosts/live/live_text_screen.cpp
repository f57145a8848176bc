/*
 * Writes the final text screen to standard output in the colours that output can show, and nothing
 * when the display is not in the text mode.
 */
#include "hosts/live/live_text_screen.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace spin {

TextColours textColoursFor(int fileDescriptor) {
  // A file or a pipe gets no colours, whatever COLORTERM says.
  if (isatty(fileDescriptor) != 1) return TextColours::kNone;
  const char* setting = std::getenv("COLORTERM");
  // A string_view must not be built from a null pointer, so an unset variable is replaced first.
  const std::string_view colourTerm = setting == nullptr ? "" : setting;
  return colourTerm == "truecolor" || colourTerm == "24bit" ? TextColours::kTrueColour
                                                            : TextColours::kSixteen;
}

void leaveTextScreen(const EmulatedDisplay& display) {
  if (!display.isTextMode()) return;
  const std::string text = renderTextScreen(display, textColoursFor(STDOUT_FILENO));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace spin
