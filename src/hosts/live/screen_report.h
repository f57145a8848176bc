// The line SPIN_DEBUG_TIMING=1 prints at the end of a run on a live host or
// the page: pictures shown in how many seconds, the first picture's time
// after the start, and how the pictures went (changed parts with their
// rectangles and pixels, filled rectangles). It begins "pictures shown N
// in T s", which measuring scripts read.
#pragma once

#include <optional>
#include <string>

#include "hosts/screen/screen.h"

namespace spin {

// firstPictureMs: none when no picture was shown.
std::string screenReport(const ScreenCounts& counts, double seconds,
                         std::optional<double> firstPictureMs);

// The line printed when the first picture is shown.
std::string firstPictureReport(double milliseconds);

}  // namespace spin
