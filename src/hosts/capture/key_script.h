// Key scripts and clock settings of a run on virtual time, as the headless
// host reads them from its settings and the web page from its address: the
// key names, the timed key presses and the clock's start and step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

struct ScriptedKey {
  double time = 0;  // virtual seconds after the start
  // The key text it queues ("" for a bare shift, ctrl or alt press, which
  // ends wait-key and queues nothing).
  std::string text;
};

// A single printable character stands for itself; otherwise one of esc,
// enter, space, tab, backspace, up, down, left, right, f1..f12, shift,
// ctrl, alt (the last three give "": a press without a character).
std::optional<std::string> keyTextOfName(std::string_view name);

// "TIME=KEY ..." (blank-separated) into keys, in time order; false with
// the problem in problem.
bool parseKeyScript(std::string_view text, std::vector<ScriptedKey>& keys, std::string& problem);

// A run on virtual time starts its clock at noon and lets this much time
// pass at each reading, unless its settings say otherwise.
inline constexpr double kDefaultClockStart = 43200.0;
inline constexpr double kDefaultClockStep = 0.001;

// "START" or "START+STEP" in seconds, START below one day, STEP at least
// a microsecond; a missing STEP leaves step as it is. False with the
// problem in problem.
bool parseClockSetting(std::string_view text, double& start, double& step, std::string& problem);

}  // namespace spin
