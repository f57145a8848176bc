#!/usr/bin/env bash
# The full screen on X11 covers its monitor without a window manager's
# help, on a bare X server and under openbox alike: at once, over the other
# windows, of the monitor's size, with the pointer hidden. Keys reach the
# program (any key ends spinsong; spinkeys steers and ends only on
# Escape), also when another client held the keyboard as it started and
# took the focus after; a window mapped later is covered again; Alt+Enter makes it an ordinary window and back,
# and makes the window a program started in one cover the screen. The
# window destroyed or the connection killed ends the show.
set -u
build=${1:?usage: fullscreen_cover.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb openbox xdotool xwininfo xprop xmessage import python3
export SPIN_SOUND=0 SPIN_HOST=fullscreen
unset XSCREENSAVER_WINDOW SPIN_DISPLAY WAYLAND_DISPLAY SPIN_SCALE

# The id of the window named $1, waited for.
find_window() {
  local window
  for _ in $(seq 100); do
    window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && { echo "$window"; return; }
    sleep 0.05
  done
}

attribute() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

# Waits until window $1 is (yes) or is not (no) out of the manager's hands.
wait_override() {
  for _ in $(seq 100); do
    [ "$(attribute "$1" "Override Redirect State")" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

covers_screen() {
  local window=$1
  [ "$(attribute "$window" "Override Redirect State")" = yes ] &&
    [ "$(attribute "$window" "Map State")" = IsViewable ] &&
    [ "$(attribute "$window" Width)x$(attribute "$window" Height)" = 1280x800 ] &&
    [ "$(attribute "$window" "Absolute upper-left X"),$(attribute "$window" "Absolute upper-left Y")" = 0,0 ]
}

# The colour at x=$1, y=$2 of the screen, as #RRGGBB.
colour_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}

wait_line() {
  for _ in $(seq 100); do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

for manager in bare openbox; do
  start_xvfb 1280x800x24
  export DISPLAY=$display
  if [ "$manager" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    track $!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
  # A white window at the top left, where the full screen has its margin.
  xmessage -geometry 400x300+0+0 below >/dev/null 2>&1 &
  track $!
  [ -n "$(find_window xmessage)" ] || fail "$manager: no window below"

  "$build/spinsong" -i >"$work/song.out" 2>"$work/song.err" &
  pid=$!
  track $pid
  window=$(find_window spinsong)
  [ -n "$window" ] || fail "$manager: no window named spinsong"
  covers_screen "$window" || fail "$manager: the window does not cover the screen: $(xwininfo -id "$window")"
  sleep 0.5
  [ "$(colour_at 5 5)" = "#000000" ] || fail "$manager: another window shows over the full screen"
  # A window mapped later (a notification, a dialog) is covered again.
  cover=$window
  open_bare_window 300 200 "over the full screen"
  window=$cover
  for _ in $(seq 40); do
    [ "$(python3 "$here/lib/top_window.py")" = "$window" ] && break
    sleep 0.05
  done
  [ "$(python3 "$here/lib/top_window.py")" = "$window" ] ||
    fail "$manager: a window mapped later stays over the full screen"
  echo destroy >&7
  exec 7>&-
  [ "$(python3 "$here/lib/cursor_visible.py")" = 0 ] || fail "$manager: the pointer shows"
  xdotool key alt+Return
  wait_override "$window" no || fail "$manager: Alt+Enter made no ordinary window"
  [ "$(attribute "$window" Width)" -lt 1280 ] || fail "$manager: the window is as wide as the screen"
  [ "$(python3 "$here/lib/cursor_visible.py")" -gt 0 ] || fail "$manager: no pointer in the window"
  xdotool key alt+Return
  wait_override "$window" yes || fail "$manager: the second Alt+Enter made no full screen"
  covers_screen "$window" || fail "$manager: back on the full screen, not all of it"
  xdotool key x
  wait_for "$pid" 10
  [ "$status" -eq 0 ] || fail "$manager: spinsong ended with $status after a key, expected 0"
  grep -q "SPINSONG 1.0" "$work/song.out" || fail "$manager: no exit banner"

  SPIN_HOST=window "$build/spinsong" -i >"$work/window.out" 2>"$work/window.err" &
  pid=$!
  track $pid
  window=$(find_window spinsong)
  [ -n "$window" ] || fail "$manager: no window for the window host"
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
    sleep 0.05
  done
  # Long enough for the window manager to have framed it.
  sleep 1
  xdotool key alt+Return
  wait_override "$window" yes || fail "$manager: Alt+Enter in the window made no full screen"
  # What the window manager does with the window it lets go comes later.
  sleep 0.5
  covers_screen "$window" || fail "$manager: the window's full screen is not all of the screen"
  xdotool key x
  wait_for "$pid" 10
  [ "$status" -eq 0 ] || fail "$manager: the window's full screen ended with $status, expected 0"

  "$build/spinkeys" -i >"$work/keys.out" 2>"$work/keys.err" &
  pid=$!
  track $pid
  [ -n "$(find_window spinkeys)" ] || fail "$manager: no window named spinkeys"
  xdotool key x q s
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "$manager: spinkeys ended on keys other than Escape"
  xdotool key Escape
  wait_for "$pid" 10
  [ "$status" -eq 0 ] || fail "$manager: spinkeys ended with $status after Escape, expected 0"

  # The keyboard is taken once the other client lets it go, though that
  # one then takes the focus.
  python3 "$here/lib/keyboard_holder.py" 2 >"$work/holder.out" 2>"$work/holder.err" &
  holder=$!
  track $holder
  wait_line "$work/holder.out" held || fail "$manager: the other client holds no keyboard"
  "$build/spinsong" -i >"$work/held.out" 2>"$work/held.err" &
  pid=$!
  track $pid
  [ -n "$(find_window spinsong)" ] || fail "$manager: no window while the keyboard was held"
  wait_line "$work/holder.out" released || fail "$manager: the other client kept the keyboard"
  sleep 0.5
  xdotool key x
  wait_for "$pid" 10
  [ "$status" -eq 0 ] || fail "$manager: after a grab by another client, status $status, expected 0"
  kill "$holder"

  # The window destroyed by another client ends the show as a key does;
  # the connection killed ends it with status 1.
  for end in windowclose:0 windowkill:1; do
    "$build/spinsong" -i >"$work/end.out" 2>"$work/end.err" &
    pid=$!
    track $pid
    window=$(find_window spinsong)
    [ -n "$window" ] || fail "$manager: no window to ${end%:*}"
    xdotool "${end%:*}" "$window"
    wait_for "$pid" 10
    [ "$status" -eq "${end#*:}" ] || fail "$manager: status $status after ${end%:*}, expected ${end#*:}"
  done
done
echo "ok"
