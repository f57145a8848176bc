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
  std::string scale;    // whole, sharp or smooth; empty: the default
  bool operator==(const SaverChoices&) const = default;
};

// The scale modes the dialog offers, the default first.
inline constexpr std::string_view kScaleChoices[] = {"sharp", "whole", "smooth"};

// Whether the program offers the melody: its daemon switches include -m.
bool offersMelody(const ProgramAbout& about);

// The options as the program reads them from its command line, melody
// only where offered.
std::vector<std::string> optionsOf(const SaverChoices& choices, bool melodyOffered);

// The value a saver's run reads in SPIN_SCALE's place (environment:
// SPIN_SCALE's value, or null): the environment's where it sets one, else
// the saved scale where it names a mode, else null (the default).
const char* scaleSettingOf(const SaverChoices& choices, const char* environment);

}  // namespace spin
