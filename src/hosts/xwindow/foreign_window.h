// Which window another program (the screen saver daemon, its settings
// dialog) asked us to draw into, from the host arguments and the daemon's
// environment variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spin {

struct ForeignWindowRequest {
  bool root = false;                        // -root or --root
  std::optional<std::string> windowId;      // -window-id ID or --window-id ID
  std::optional<std::string> daemonWindow;  // XSCREENSAVER_WINDOW
  bool any() const { return root || windowId || daemonWindow; }
};

struct ForeignWindowTarget {
  bool rootWindow = false;  // the screen's root window; id is then unused
  unsigned long id = 0;
  // A settings dialog's preview pane (--window-id): shown among other
  // settings, it stays silent.
  bool preview = false;
};

// A window id in hex (0x...) or decimal, as X prints them. Nullopt when the
// text is not one (empty, other characters, zero, or too large).
std::optional<unsigned long> parseWindowId(std::string_view text);

// --window-id wins; --root means the daemon's window when it names one,
// else the root window; the daemon's window alone is enough. False with a
// one-line reason for an id that is not one.
bool resolveForeignWindow(const ForeignWindowRequest& request, ForeignWindowTarget& target,
                          std::string& error);

}  // namespace spin
