// --help and --version: a short usage in the Unix style or the name and
// version, on standard output, before any screen is opened.
#pragma once

#include <string>

#include "hosts/host.h"

namespace spin {

// The usage of program name: its own part, then the host arguments, the
// host settings and the manual page.
std::string usageText(const std::string& name, const ProgramAbout& about);

// When an argument is exactly --help (or -help) or --version: prints the answer and
// returns true (the program then ends with status 0).
bool answerAboutRequest(const std::string& name, const ProgramAbout& about, int argc, char** argv);

}  // namespace spin
