/*
 * Checks how domKeyAction turns a browser's key event into the text a PC program reads, a bare
 * modifier press, or nothing. One table holds all the cases, and each row is judged alone, since
 * the function gets only the event.
 */
#include <gtest/gtest.h>

#include "hosts/web/dom_keys.h"
#include "services/pc_keys.h"

namespace spin {
namespace {

using pc_keys::extendedKey;

// Wraps the expected characters as a kText action, so that a row compares kind and text together.
DomKeyAction text(std::string value) {
  return {DomKeyAction::kText, std::move(value)};
}

TEST(DomKeys, PageKeysBecomeThePcKeyTextsOfTheWindowHost) {
  const DomKeyAction modifier{DomKeyAction::kModifier, {}};
  // A default action stands for a key that is ignored.
  const DomKeyAction nothing{};
  const struct {
    // The braces give the key name, then Ctrl, Alt and held-down repeat; flags left out are false.
    // Ctrl with a letter gives its place in the alphabet, so "Z" becomes 26, or 0x1a, but Ctrl and
    // Alt together leave the character as it is.
    DomKeyEvent event;
    DomKeyAction expected;
  } cases[] = {
      {{"a"}, text("a")},
      {{"A"}, text("A")},
      {{" "}, text(" ")},
      {{"="}, text("=")},
      {{"\xC3\xA9"}, text("\xE9")},  // é: its Latin-1 byte
      {{"\xE2\x82\xAC"}, nothing},   // €: no byte of its own
      {{"Escape"}, text("\x1b")},
      {{"Enter"}, text("\r")},
      {{"Backspace"}, text("\b")},
      {{"Tab"}, text("\t")},
      {{"ArrowUp"}, text(extendedKey(72))},
      {{"ArrowLeft"}, text(extendedKey(75))},
      {{"PageDown"}, text(extendedKey(81))},
      {{"Delete"}, text(extendedKey(83))},
      {{"F1"}, text(extendedKey(59))},
      {{"F10"}, text(extendedKey(68))},
      {{"F11"}, text(extendedKey(133))},
      {{"F12"}, text(extendedKey(134))},
      {{"c", true}, text("\x03")},  // Ctrl+C: its control code
      {{"Z", true}, text("\x1a")},
      {{"@", true, true}, text("@")},     // AltGr: the character shown
      {{"x", false, true}, text("x")},    // Alt+x
      {{"Enter", false, true}, nothing},  // Alt+Enter: the page's full screen
      {{"Shift"}, modifier},
      {{"Control"}, modifier},
      {{"Alt"}, modifier},
      {{"Shift", false, false, true}, nothing},  // held down: no new press
      {{"Dead"}, nothing},
      {{"AudioVolumeUp"}, nothing},
      {{"Unidentified"}, nothing},
      {{""}, nothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(domKeyAction(c.event), c.expected) << c.event.key;
  }
}

}  // namespace
}  // namespace spin
