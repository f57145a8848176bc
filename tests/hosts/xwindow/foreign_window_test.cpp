/*
 * Checks how text becomes an X window id, and how the window to draw in is chosen from a request.
 * The first test takes the parser alone; the others go through resolveForeignWindow, which either
 * fills the target or returns false with a message.
 */
#include "hosts/xwindow/foreign_window.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

// The whole text must be the number, so blanks, signs and trailing letters give no id. Zero is
// refused, and so is 0x20000000, one above the largest id accepted here.
TEST(ForeignWindowId, IsHexOrDecimalAsXPrintsIt) {
  const struct {
    const char* text;
    std::optional<unsigned long> id;
  } cases[] = {
      {"0x2a00007", 0x2a00007ul},
      {"0X1F", 31ul},
      {"44040199", 44040199ul},
      {"0x1fffffff", 0x1ffffffful},
      {"0x20000000", {}},
      {"0", {}},
      {"0x", {}},
      {"", {}},
      {"12ab", {}},
      {"-5", {}},
      {" 12", {}},
      {"0x12 ", {}},
      {"+7", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseWindowId(c.text), c.id) << c.text;
}

// An explicit id beats the daemon's, and either beats the root flag. Only the explicit one sets
// preview.
TEST(ForeignWindowChoice, FollowsTheDaemonsConventions) {
  const struct {
    const char* name;
    ForeignWindowRequest request;
    ForeignWindowTarget target;
  } cases[] = {
      {"the preview pane", {false, "0x10", std::nullopt}, {false, 0x10, true}},
      {"the pane wins over the daemon", {true, "0x10", "0x20"}, {false, 0x10, true}},
      {"--root under the daemon is its window", {true, std::nullopt, "0x20"}, {false, 0x20, false}},
      {"the daemon's window alone", {false, std::nullopt, "32"}, {false, 32, false}},
      {"--root alone is the root window", {true, std::nullopt, std::nullopt}, {true, 0, false}},
  };
  for (const auto& c : cases) {
    ForeignWindowTarget target;
    std::string error;
    ASSERT_TRUE(resolveForeignWindow(c.request, target, error)) << c.name << ": " << error;
    EXPECT_EQ(target.rootWindow, c.target.rootWindow) << c.name;
    EXPECT_EQ(target.id, c.target.id) << c.name;
    EXPECT_EQ(target.preview, c.target.preview) << c.name;
  }
}

TEST(ForeignWindowChoice, NamesTheSettingThatHoldsNoWindowId) {
  const struct {
    ForeignWindowRequest request;
    const char* named;
  } cases[] = {
      {{false, "pane", std::nullopt}, "--window-id \"pane\" is not a window id"},
      {{true, std::nullopt, "0xq"}, "XSCREENSAVER_WINDOW \"0xq\" is not a window id"},
      {{false, std::nullopt, std::nullopt}, "no window to draw in"},
  };
  for (const auto& c : cases) {
    ForeignWindowTarget target;
    std::string error;
    EXPECT_FALSE(resolveForeignWindow(c.request, target, error));
    // Matching a part leaves the surrounding wording free, but the setting and its quoted value
    // must stay.
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace spin
