// The seat's keyboard and pointer: key presses through xkbcommon as key
// actions (repeated while held, at the compositor's rate), and the
// pointer's clicks and clear movements as activity.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "hosts/live/key_action.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace spin {

class WaylandInput {
 public:
  using Clock = std::chrono::steady_clock;

  WaylandInput() = default;
  ~WaylandInput();
  WaylandInput(const WaylandInput&) = delete;
  WaylandInput& operator=(const WaylandInput&) = delete;

  // Starts listening to the seat (nullptr: no input at all).
  void attach(wl_seat* seat);
  // A key pressed (and again while it is held).
  std::function<void(const KeyAction&)> onKey;
  // A click, or the pointer moved clearly (not the small jitter of a desk).
  std::function<void()> onPointerActivity;
  // Sends the repeats that are due; when the next is due (or max()).
  Clock::time_point repeatKeys(Clock::time_point now);

  // The seat's listeners.
  void capabilities(std::uint32_t capabilities);
  void keymap(std::uint32_t format, int fd, std::uint32_t size);
  void key(std::uint32_t key, std::uint32_t state);
  void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                 std::uint32_t group);
  void repeatInfo(std::int32_t rate, std::int32_t delay);
  void keyboardLeft() { repeating_ = false; }
  void pointerEntered(double x, double y);
  void pointerMoved(double x, double y);
  void pointerButton() {
    if (onPointerActivity) onPointerActivity();
  }

 private:
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  // Key repeat: the held key, its action and the next time it repeats.
  bool repeating_ = false;
  std::uint32_t repeatKey_ = 0;
  KeyAction repeatAction_;
  Clock::time_point nextRepeat_{};
  Clock::duration repeatPeriod_ = std::chrono::milliseconds(40);
  Clock::duration repeatDelay_ = std::chrono::milliseconds(400);
  // Where the pointer entered: movement is measured from there.
  double enteredX_ = 0, enteredY_ = 0;
  bool pointerInside_ = false;
};

}  // namespace spin
