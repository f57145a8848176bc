/*
 * Turns the saved choices into what the program reads: option strings in a fixed order, and a
 * scale name that the environment can override.
 */
#include "hosts/win32/saver_choices.h"

namespace spin {

bool offersMelody(const ProgramAbout& about) {
  for (const DaemonSwitch& entry : about.daemonSwitches) {
    if (entry.argument == "-m") return true;
  }
  return false;
}

std::vector<std::string> optionsOf(const SaverChoices& choices, bool melodyOffered) {
  std::vector<std::string> options;
  if (choices.skipIntro) options.emplace_back("-i");
  if (choices.noColourSliding) options.emplace_back("-s");
  if (choices.melody && melodyOffered) options.emplace_back("-m");
  return options;
}

const char* scaleSettingOf(const SaverChoices& choices, const char* environment) {
  if (environment != nullptr && *environment != '\0') return environment;
  // The result points into choices, which must outlive it; an empty or unknown scale matches no
  // mode and gives null.
  for (const std::string_view mode : kScaleChoices) {
    if (mode == choices.scale) return choices.scale.c_str();
  }
  return nullptr;
}

}  // namespace spin
