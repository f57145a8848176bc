// What the page's address asks for: the program, its command line and, for
// a run on virtual time, the clock, the key script and where to stop
// (scale=, how the page shows the canvas, is only checked here).
// Parameters are NAME=VALUE pairs joined by "&", values percent-encoded;
// "+" stands for itself (it separates a clock's start from its step).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/capture/key_script.h"

namespace spin {

struct WebSettings {
  std::string program;    // program=; the first of the list when not given
  std::string arguments;  // args=, the command line after the name
  // Set by any of clock=, keys=, until=: the run follows virtual time as
  // on the headless host, as fast as the browser allows.
  bool fixedTime = false;
  double clockStart = kDefaultClockStart;  // clock=START[+STEP]
  double clockStep = kDefaultClockStep;
  std::vector<ScriptedKey> keys;  // keys=TIME=KEY ...
  std::optional<double> until;    // until=SECONDS: the run stops there
  bool debugTiming = false;       // timing=1, as SPIN_DEBUG_TIMING=1
};

// query: the address's part after "?" (a leading "?" is skipped);
// programs: the names program= accepts, the first its default. False with a
// one-line message naming the parameter when a name or value is not
// understood.
bool webSettingsFromQuery(std::span<const std::string_view> programs, std::string_view query,
                          WebSettings& settings, std::string& error);

// %XX decoded; false on a malformed escape.
bool percentDecoded(std::string_view text, std::string& out);

}  // namespace spin
