// The hosts' messages on standard error: one line each, beginning with the
// program's name, control bytes shown escaped so that a setting's text
// cannot drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace spin {

// Bytes below 32 and 127 as \xNN.
std::string escapedControls(std::string_view text);

// Writes "program: message" and a line break to standard error.
void reportLine(std::string_view program, std::string_view message);

}  // namespace spin
