// The choices of the settings dialog and the options they give the program
// on its next run as a screen saver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/program_about.h"

namespace spin {

struct SaverChoices {
  bool skipIntro = false;
  bool noColourSliding = false;
  bool melody = false;  // only for the program that has one
  bool operator==(const SaverChoices&) const = default;
};

// Whether the program offers the melody: its daemon switches include -m.
bool offersMelody(const ProgramAbout& about);

// The options as the program reads them from its command line, melody
// only where offered.
std::vector<std::string> optionsOf(const SaverChoices& choices, bool melodyOffered);

}  // namespace spin
