/*
 * Turns the events of one Wayland seat into key actions and activity calls. The listener tables
 * pass each event of interest, with the WaylandInput as user data, on to one of its methods.
 * attach starts the chain: the seat reports its capabilities, these create the keyboard and
 * pointer, and the keyboard's keymap event builds the xkb state that key and modifiers work on. A
 * press goes out through onKey at once and, if it repeats, leaves its action for repeatKeys, which
 * the owner has to call with the current time because nothing here runs a timer.
 */
#include "hosts/wayland/wayland_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <array>

#include "hosts/wayland/wayland_keys.h"

namespace spin {
namespace {

// How far the pointer must move from where it entered to count as use.
constexpr double kClearMovement = 10.0;

// The listeners are registered with this as their data, so the cast gets the same object back.
WaylandInput& inputOf(void* data) {
  return *static_cast<WaylandInput*>(data);
}

void onCapabilities(void* data, wl_seat* /*seat*/, std::uint32_t capabilities) {
  inputOf(data).capabilities(capabilities);
}
// libwayland aborts when an event arrives whose listener entry is null, so events of no interest
// still get an empty function, here and below.
void onSeatName(void*, wl_seat*, const char*) {}
constexpr wl_seat_listener kSeatListener{onCapabilities, onSeatName};

void onKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  inputOf(data).keymap(format, fd, size);
}
void onKeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void onKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  inputOf(data).keyboardLeft();
}
void onKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
  inputOf(data).key(key, state);
}
void onModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                 std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  inputOf(data).modifiers(depressed, latched, locked, group);
}
void onRepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  inputOf(data).repeatInfo(rate, delay);
}
constexpr wl_keyboard_listener kKeyboardListener{onKeymap, onKeyboardEnter, onKeyboardLeave,
                                                 onKey,    onModifiers,     onRepeatInfo};

// Coordinates arrive as 24.8 fixed point: a raw 2560 becomes 10.0.
void onPointerEnter(void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x,
                    wl_fixed_t y) {
  inputOf(data).pointerEntered(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onPointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void onPointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  inputOf(data).pointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onPointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                     std::uint32_t state) {
  // The release is left out, so one click counts once.
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) inputOf(data).pointerButton();
}
void onPointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void onPointerFrame(void*, wl_pointer*) {}
void onPointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void onPointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void onPointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void onPointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
constexpr wl_pointer_listener kPointerListener{
    onPointerEnter,        onPointerLeave,       onPointerMotion,     onPointerButton,
    onPointerAxis,         onPointerFrame,       onPointerAxisSource, onPointerAxisStop,
    onPointerAxisDiscrete, onPointerAxisValue120};

}  // namespace

// The proxies go first, so no more of their events can reach this object; then the xkb objects,
// each before the one it was made from.
WaylandInput::~WaylandInput() {
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (context_ != nullptr) xkb_context_unref(context_);
}

void WaylandInput::attach(wl_seat* seat) {
  seat_ = seat;
  if (seat_ == nullptr) return;
  // Made before the listener is added, so the context is there when the first keymap event is
  // handled.
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

// The event carries the full set of current capabilities, not a change, so it is compared with the
// proxies held: one is made when a device kind appears and destroyed when it goes. Repeated events
// with the same set do nothing.
void WaylandInput::capabilities(std::uint32_t capabilities) {
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (hasKeyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!hasKeyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    // The release of a held key can no longer arrive, so the repeat has to end here.
    repeating_ = false;
  }
  if (hasPointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!hasPointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
  }
}

// Owns fd from here on and closes it on each path. When the text cannot be mapped or compiled, the
// keymap and state in use stay as they were.
void WaylandInput::keymap(std::uint32_t format, int fd, std::uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || context_ == nullptr) {
    close(fd);
    return;
  }
  // wl_seat asks for MAP_PRIVATE from version 7 on. The mapping outlives the descriptor, which can
  // be closed right after.
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap =
      xkb_keymap_new_from_string(context_, static_cast<const char*>(text),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap == nullptr) return;
  // The old state was made from the old keymap, so both are replaced together. The new state has
  // no modifiers set until the next modifiers event.
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = xkb_state_new(keymap_);
}

void WaylandInput::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
  // The compositor sends one effective layout, passed as the locked one with depressed and latched
  // layouts 0. Before a keymap has come there is no state to update.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

// rate is in keys per second: 25 gives a period of 40 ms, 30 gives 33 ms as the division drops the
// rest. A period of max() marks repeating as off, which key checks at the next press.
void WaylandInput::repeatInfo(std::int32_t rate, std::int32_t delay) {
  // Rate 0: keys do not repeat.
  repeatPeriod_ =
      rate > 0 ? Clock::duration(std::chrono::milliseconds(1000 / rate)) : Clock::duration::max();
  repeatDelay_ = std::chrono::milliseconds(delay > 0 ? delay : 0);
}

void WaylandInput::key(std::uint32_t key, std::uint32_t state) {
  if (state_ == nullptr) return;
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    // Only the release of the repeating key ends the repeat: with A held, then B pressed, letting
    // go of A leaves B repeating.
    if (repeating_ && key == repeatKey_) repeating_ = false;
    return;
  }
  const xkb_keycode_t code = key + 8;  // evdev codes are 8 below X's
  const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state_, code);
  std::array<char, 16> typed{};
  xkb_state_key_get_utf8(state_, code, typed.data(), typed.size());
  // The call gives -1 when the keymap has no such modifier, hence the comparison with 0.
  const bool alt =
      xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
  const KeyAction action = keyActionOf(symbol, alt, typed.data());
  // Each press decides anew, so pressing a modifier or Alt+Enter also ends the repeat of a key
  // still held. Only text repeats, and only for keys the keymap lets repeat.
  repeating_ = action.kind == KeyAction::kText && keymap_ != nullptr &&
               xkb_keymap_key_repeats(keymap_, code) != 0 &&
               repeatPeriod_ != Clock::duration::max();
  if (repeating_) {
    repeatKey_ = key;
    repeatAction_ = action;
    nextRepeat_ = Clock::now() + repeatDelay_;
  }
  if (onKey) onKey(action);
}

WaylandInput::Clock::time_point WaylandInput::repeatKeys(Clock::time_point now) {
  if (!repeating_) return Clock::time_point::max();
  // The next time is counted from the last due time, not from now, so a late call catches up: due
  // at 400 ms with a period of 40, a call at 490 sends three repeats (400, 440, 480) and returns
  // 520. repeating_ is tested on each pass because onKey may lead to a call that clears it.
  while (repeating_ && now >= nextRepeat_) {
    nextRepeat_ += repeatPeriod_;
    if (onKey) onKey(repeatAction_);
  }
  return repeating_ ? nextRepeat_ : Clock::time_point::max();
}

void WaylandInput::pointerEntered(double x, double y) {
  enteredX_ = x;
  enteredY_ = y;
  pointerInside_ = true;
}

void WaylandInput::pointerMoved(double x, double y) {
  // A motion with no enter before it becomes the starting point itself, at distance 0.
  if (!pointerInside_) pointerEntered(x, y);
  const double dx = x - enteredX_, dy = y - enteredY_;
  // Squares are compared to spare the root: a move of 6 by 8 gives 100 and counts, 7 by 7 gives 98
  // and does not. The starting point stays put, so slow drift adds up too.
  if (dx * dx + dy * dy >= kClearMovement * kClearMovement && onPointerActivity) {
    onPointerActivity();
  }
}

}  // namespace spin
