/*
 * Picks the window to draw in: a window id given with the request comes first, then the daemon's
 * window, then the root. An id that does not parse ends the choice with an error; the next source
 * is not tried in its place.
 */
#include "hosts/xwindow/foreign_window.h"

#include <charconv>

namespace spin {

std::optional<unsigned long> parseWindowId(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short to count as hex: it is read as decimal, stops at the x and is
  // refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // X resource ids have 29 bits.
  constexpr unsigned long kLargest = 0x1FFFFFFFul;
  unsigned long id = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), id, base);
  if (text.empty() || status != std::errc() || end != text.data() + text.size() || id == 0 ||
      id > kLargest) {
    return std::nullopt;
  }
  return id;
}

bool resolveForeignWindow(const ForeignWindowRequest& request, ForeignWindowTarget& target,
                          std::string& error) {
  const auto named = [&](const std::string& text, const char* source) {
    const auto id = parseWindowId(text);
    if (!id) {
      error = std::string(source) + " \"" + text + "\" is not a window id (hex 0x... or decimal)";
      return false;
    }
    target = {false, *id};
    return true;
  };
  if (request.windowId) {
    if (!named(*request.windowId, "--window-id")) return false;
    // Set only after named has run, since that assigns the whole target and so clears preview.
    target.preview = true;
    return true;
  }
  if (request.daemonWindow) return named(*request.daemonWindow, "XSCREENSAVER_WINDOW");
  if (request.root) {
    target = {true, 0};
    return true;
  }
  error = "no window to draw in: give --root, --window-id ID or XSCREENSAVER_WINDOW";
  return false;
}

}  // namespace spin
