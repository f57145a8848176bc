/*
 * Checks how a scale mode is chosen from a host argument, a setting and a default, what message a
 * bad value gives, and that mode names parse back to their modes.
 */
#include "hosts/screen/scale_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace spin {
namespace {

TEST(ScaleMode, HostArgumentBeforeSettingBeforeDefault) {
  const std::string sharp = "sharp", nothing, upper = "Whole";
  // A null pointer means not given. An empty setting also falls back to the default, but an empty
  // argument is an error, even beside a valid setting.
  const struct {
    const std::string* argument;
    const char* setting;
    std::optional<ScaleMode> expected;
    const char* errorStart;
  } cases[] = {
      {nullptr, nullptr, ScaleMode::kSharp, ""},
      {nullptr, "whole", ScaleMode::kWhole, ""},
      {nullptr, "smooth", ScaleMode::kSmooth, ""},
      {&sharp, "smooth", ScaleMode::kSharp, ""},
      {nullptr, "", ScaleMode::kSharp, ""},
      {nullptr, "wide", std::nullopt, "SPIN_SCALE: expected whole, sharp or smooth, got \"wide\""},
      {&nothing, "whole", std::nullopt, "--scale: expected whole, sharp or smooth, got \"\""},
      {&upper, nullptr, std::nullopt, "--scale: expected whole, sharp or smooth, got \"Whole\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(chooseScaleMode(c.argument, c.setting, error), c.expected)
        << (c.setting ? c.setting : "-");
    // Searching backwards from position 0 can match only at the start, so this compares a prefix.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
  }
}

TEST(ScaleMode, LongValuesAreClippedInTheMessage) {
  std::string error;
  // Far longer than the limit below, so the message cannot contain the value in full.
  const std::string value(100000, 'x');
  EXPECT_FALSE(chooseScaleMode(nullptr, value.c_str(), error));
  EXPECT_LT(error.size(), 120u);
}

TEST(ScaleMode, NamesReadBack) {
  for (ScaleMode mode : {ScaleMode::kWhole, ScaleMode::kSharp, ScaleMode::kSmooth}) {
    EXPECT_EQ(parseScaleMode(scaleModeName(mode)), mode);
  }
}

}  // namespace
}  // namespace spin
