// Typed text as key texts, one byte per character, for every window
// system that hands the host UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace spin {

// Characters up to 255 are kept, others (no byte for them) are dropped.
std::string keyBytesOfText(std::string_view utf8);

}  // namespace spin
