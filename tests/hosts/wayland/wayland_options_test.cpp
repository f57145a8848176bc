/*
 * Checks how readWaylandOptions turns the host's argument words, and a display name passed beside
 * them, into a role, a layer number, an output and an idle time in milliseconds. Both tests walk a
 * table and give each row fresh options and a fresh error string, so no row depends on an earlier
 * one. The first table must be accepted, the second refused with an exact message.
 */
#include "hosts/wayland/wayland_options.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

TEST(WaylandOptions, HostArgumentsChooseTheRoleLayerOutputAndIdleTime) {
  struct Case {
    // The rows fill this by position: the full-screen flag, then the output, the layer and the
    // idle time, which stay empty when not given.
    WaylandRequest request;
    // Names the output only where the request doesn't: with "DP-2" here, a full-screen request for
    // "HDMI-A-1" still gets "HDMI-A-1".
    const char* display;
    WaylandOptions::Role role;
    // Runs from 0 for background to 3 for overlay; rows of the other roles expect 0.
    std::uint32_t layer;
    std::optional<std::string> output;
    // The seconds times 1000, so "2.5" gives 2500. An idle time also outranks the full-screen
    // flag: the last row sets both and expects kLayer.
    std::optional<int> idleMs;
  };
  const Case cases[] = {
      {{}, nullptr, WaylandOptions::kWindow, 0, {}, {}},
      {{true, {}, {}, {}}, "DP-2", WaylandOptions::kFullscreen, 0, "DP-2", {}},
      {{true, "HDMI-A-1", {}, {}}, "DP-2", WaylandOptions::kFullscreen, 0, "HDMI-A-1", {}},
      {{false, {}, "background", {}}, nullptr, WaylandOptions::kLayer, 0, {}, {}},
      {{false, {}, "bottom", {}}, nullptr, WaylandOptions::kLayer, 1, {}, {}},
      {{false, "DP-1", "top", {}}, nullptr, WaylandOptions::kLayer, 2, "DP-1", {}},
      {{false, {}, "overlay", {}}, nullptr, WaylandOptions::kLayer, 3, {}, {}},
      // --idle shows on the overlay unless top is asked for.
      {{false, {}, {}, "300"}, nullptr, WaylandOptions::kLayer, 3, {}, 300000},
      {{false, {}, "top", "2.5"}, nullptr, WaylandOptions::kLayer, 2, {}, 2500},
      {{true, {}, {}, "0.001"}, nullptr, WaylandOptions::kLayer, 3, {}, 1},
  };
  for (const Case& c : cases) {
    WaylandOptions options;
    std::string error;
    ASSERT_TRUE(readWaylandOptions(c.request, c.display, options, error)) << error;
    EXPECT_EQ(options.role, c.role);
    EXPECT_EQ(options.layer, c.layer);
    EXPECT_EQ(options.output, c.output);
    EXPECT_EQ(options.idleMs, c.idleMs);
  }
}

TEST(WaylandOptions, MalformedArgumentsAreRefusedWithOneLine) {
  struct Case {
    WaylandRequest request;
    const char* message;
  };
  // The time must come to at least a millisecond, so "0.0001" fails where "0.001" passes above.
  // Layer names must match in case.
  const Case cases[] = {
      {{false, {}, "Overlay", {}},
       "--layer: expected background, bottom, top or overlay, got \"Overlay\""},
      {{false, {}, {}, "0"},
       "--idle: expected the idle time in seconds, above 0 and at most 86400, got \"0\""},
      {{false, {}, {}, "-5"},
       "--idle: expected the idle time in seconds, above 0 and at most 86400, got \"-5\""},
      {{false, {}, {}, "5s"},
       "--idle: expected the idle time in seconds, above 0 and at most 86400, got \"5s\""},
      {{false, {}, {}, "86401"},
       "--idle: expected the idle time in seconds, above 0 and at most 86400, got \"86401\""},
      {{false, {}, {}, "0.0001"},
       "--idle: expected the idle time in seconds, above 0 and at most 86400, got \"0.0001\""},
      {{false, {}, "background", "60"},
       "--idle shows a screen saver: it goes with --layer top or overlay, not background"},
      {{false, "", {}, {}}, "--output: expected the name of an output"},
  };
  for (const Case& c : cases) {
    WaylandOptions options;
    std::string error;
    EXPECT_FALSE(readWaylandOptions(c.request, nullptr, options, error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace spin
