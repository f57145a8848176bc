/*
 * Formats the timing lines in fixed buffers with snprintf, which cuts a line that is too long
 * instead of writing past the end.
 */
#include "hosts/live/screen_report.h"

#include <cstdio>

namespace spin {

std::string screenReport(const ScreenCounts& counts, double seconds,
                         std::optional<double> firstPictureMs) {
  // The type behind uint64_t differs between platforms, while %llu needs exactly unsigned long
  // long.
  const auto number = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
  char first[48] = "none shown";
  if (firstPictureMs)
    std::snprintf(first, sizeof first, "the first after %.1f ms", *firstPictureMs);
  char line[320];
  // 120 pictures in 2 seconds give 60.0 a second; a run of 0 seconds gives 0.0 instead of dividing
  // by zero.
  std::snprintf(line, sizeof line,
                "pictures shown %llu in %.2f s (%.1f a second), %s, %llu of them partial with "
                "%llu rectangles of %llu pixels, %llu drawn as %llu filled rectangles",
                number(counts.shown), seconds,
                seconds > 0 ? static_cast<double>(counts.shown) / seconds : 0.0, first,
                number(counts.partial), number(counts.rectangles), number(counts.pixels),
                number(counts.filled), number(counts.fills));
  return line;
}

std::string firstPictureReport(double milliseconds) {
  char line[64];
  std::snprintf(line, sizeof line, "first picture shown %.1f ms after start", milliseconds);
  return line;
}

}  // namespace spin
