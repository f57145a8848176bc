// Texts the programs share on their help and intro screens.
#pragma once

#include <string_view>

namespace spin::texts {

inline constexpr std::string_view kParametersTitle = "  Command line parameters:";
inline constexpr std::string_view kSkipIntroLine = "  -i                         skip the intro";
inline constexpr std::string_view kNoSlidingLine = "  -s                         no color sliding";
// Follows "  " and the program's name.
inline constexpr std::string_view kAfterProgramName = " 1.0 - spinning rings of points";
inline constexpr std::string_view kFullScreenLine =
    "  Alt+Enter switches between a window and the full screen";
inline constexpr std::string_view kSmashLine = "Smash the keyboard...";

inline constexpr std::string_view kFirstYears = "2001 - 2003";
inline constexpr std::string_view kAnyKeyNotice =
    "A key starts the show at once, and the next key ends it.";

}  // namespace spin::texts
