/*
 * Settles how many colours to send by going through clues in order of authority. An explicit
 * setting decides alone, and a malformed one is an error rather than a reason to guess. Without
 * it, signs of direct colour come before a count of 256, and 16 colours are the fallback.
 */
#include "hosts/terminal/colour_depth.h"

#include <cstdlib>

#include "hosts/capture/capture_settings.h"

namespace spin {
namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An unset variable and an empty one both come back as an empty view, so an empty SPIN_COLOURS
// counts as not set.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

}  // namespace

// On failure depth is left as it was.
bool chooseColourDepth(const ColourClues& clues, ColourDepth& depth, std::string& error) {
  if (!clues.setting.empty()) {
    if (clues.setting == "24bit") {
      depth = ColourDepth::kDirect;
    } else if (clues.setting == "256") {
      depth = ColourDepth::k256;
    } else if (clues.setting == "16") {
      depth = ColourDepth::k16;
    } else {
      return setting_text::fail(
          error, "SPIN_COLOURS",
          "expected 24bit, 256 or 16, got " + setting_text::quoted(clues.setting));
    }
    return true;
  }
  if (clues.colorterm == "truecolor" || clues.colorterm == "24bit" || clues.terminfo.direct ||
      endsWith(clues.term, "-direct")) {
    depth = ColourDepth::kDirect;
  } else if (clues.terminfo.colours >= 256 ||
             (clues.terminfo.colours < 0 && clues.term.find("256col") != std::string_view::npos)) {
    // A name that says 256 colours is believed when its entry says nothing.
    depth = ColourDepth::k256;
  } else {
    // Also taken for entries of fewer than 16 colours and for unknown terminals.
    depth = ColourDepth::k16;
  }
  return true;
}

bool colourDepthFromEnvironment(ColourDepth& depth, std::string& error) {
  const std::string_view term = environment("TERM");
  const TerminfoColours terminfo = readTerminfo(std::string(term));
  return chooseColourDepth({environment("SPIN_COLOURS"), environment("COLORTERM"), term, terminfo},
                           depth, error);
}

}  // namespace spin
