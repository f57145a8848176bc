// The text screen as plain text, as it is left behind on standard output.
#pragma once

#include <string>

#include "platform/emulated_display.h"

namespace spin {

// Row by row up to the last row that is not blank, trailing blanks removed,
// "\n" after each row.
std::string textScreenText(const EmulatedDisplay& display);

}  // namespace spin
