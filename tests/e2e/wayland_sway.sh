#!/usr/bin/env bash
# The Wayland host on a real compositor (sway, headless, software
# rendering): the window, the layers, the idle saver, several outputs and
# a lost compositor, seen through screenshots (grim) and typed keys (wtype).
set -u
build=${1:?usage: wayland_sway.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=tests/e2e/lib/sway_session.sh
. "$here/lib/sway_session.sh"
need sway grim wtype swaymsg python3
for program in spinsong spinkeys; do
  [ -x "$build/$program" ] || fail "no $build/$program"
done
export SPIN_SOUND=0
unset SPIN_HOST

# A Wayland display that is not there: one line, status 1.
WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$work SPIN_HOST=wayland "$build/spinsong" -i \
  >/dev/null 2>"$work/none.err"
status=$?
[ "$status" -eq 1 ] || fail "status $status without a compositor, expected 1"
grep -q '^spinsong: the Wayland display "wayland-none" could not be opened$' "$work/none.err" ||
  fail "no clear line without a compositor: $(cat "$work/none.err")"

start_sway 1280x720
# The 4:3 area of 1280 x 720 is 960 x 720 from x = 160.
box=(160 0 960 720)

# Hidden (nothing of ours) shows sway's own background everywhere; ours is
# black but for the rings.
ours() { [ "$(lit "$1")" -lt $((1280 * 720 / 10)) ]; }

# --- A window, the default host on Wayland: rings in sliding colours,
# letterboxed; a key ends the show with the banner.
"$build/spinsong" -i >"$work/window.out" 2>"$work/window.err" &
pid=$!
track "$pid"
sleep 2
shot HEADLESS-1 "$work/w1.ppm"
sleep 1
shot HEADLESS-1 "$work/w2.ppm"
for f in w1 w2; do
  [ "$(lit "$work/$f.ppm" "${box[@]}")" -gt 200 ] || fail "the window shows no rings ($f)"
  [ "$(lit "$work/$f.ppm" 0 0 160 720)" -eq 0 ] || fail "the left margin is not black ($f)"
  [ "$(lit "$work/$f.ppm" 1120 0 160 720)" -eq 0 ] || fail "the right margin is not black ($f)"
done
python3 "$here/lib/lit_pixels.py" "$work/w1.ppm" "$work/w2.ppm" "${box[@]}" >/dev/null ||
  fail "the window's colours do not slide"
# Alt+Enter: full screen, and back.
fullscreen_mode() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def find(node):
    if node.get("app_id") == "spinsong":
        return node["fullscreen_mode"]
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child)
        if found is not None:
            return found
print(find(json.load(sys.stdin)))'
}
[ "$(fullscreen_mode)" = 0 ] || fail "the window starts full screen"
type_keys -M alt -k Return -m alt
sleep 0.5
[ "$(fullscreen_mode)" = 1 ] || fail "Alt+Enter did not go full screen"
type_keys -M alt -k Return -m alt
sleep 0.5
[ "$(fullscreen_mode)" = 0 ] || fail "Alt+Enter did not leave full screen"
type_keys x
wait_for "$pid" 10
[ "$status" -eq 0 ] || fail "status $status after a key in the window, expected 0"
grep -q "SPINSONG 1.0" "$work/window.out" || fail "no banner after the window"

# --- The two pages of -s, 640 x 350 stretched to the same 4:3 area.
"$build/spinsong" -i -s >/dev/null 2>"$work/pages.err" &
pid=$!
track "$pid"
sleep 2
shot HEADLESS-1 "$work/s1.ppm"
[ "$(lit "$work/s1.ppm" "${box[@]}")" -gt 200 ] || fail "-s shows no rings"
[ "$(lit "$work/s1.ppm" 0 0 160 720)$(lit "$work/s1.ppm" 1120 0 160 720)" = 00 ] ||
  fail "-s is not letterboxed"
kill -TERM "$pid"
wait_for "$pid" 10

# --- Closing the window ends the show with status 0.
"$build/spinsong" -i >/dev/null 2>"$work/close.err" &
pid=$!
track "$pid"
sleep 1.5
swaymsg '[app_id="spinsong"] kill' >/dev/null || fail "the window could not be closed"
wait_for "$pid" 10
[ "$status" -eq 0 ] || fail "status $status after the window was closed, expected 0"

# --- SIGTERM ends the window with its status.
"$build/spinsong" -i >/dev/null 2>"$work/term.err" &
pid=$!
track "$pid"
sleep 1
kill -TERM "$pid"
wait_for "$pid" 10
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"

# --- The overlay is a screen saver: the first key ends it.
# The captures run as on every live host.
SPIN_VIDEO="$work/overlay.gif" SPIN_SHOTS="1=$work/overlay.png" "$build/spinsong" -i \
  --layer overlay >/dev/null 2>"$work/overlay.err" &
pid=$!
track "$pid"
sleep 1.5
shot HEADLESS-1 "$work/o1.ppm"
sleep 1
shot HEADLESS-1 "$work/o2.ppm"
python3 "$here/lib/lit_pixels.py" "$work/o1.ppm" "$work/o2.ppm" "${box[@]}" >/dev/null ||
  fail "the overlay shows no rings in sliding colours"
ours "$work/o1.ppm" || fail "the overlay does not cover the output"
type_keys x
wait_for "$pid" 10
[ "$status" -eq 0 ] || fail "status $status after a key on the overlay, expected 0"
for capture in overlay.gif overlay.png; do
  [ -s "$work/$capture" ] || fail "no $capture from the overlay"
done

# --- The background is a wallpaper: keys pass it by, SIGTERM ends it.
"$build/spinsong" -i --layer background >/dev/null 2>"$work/background.err" &
pid=$!
track "$pid"
sleep 1.5
type_keys x
sleep 1
kill -0 "$pid" 2>/dev/null || fail "a key ended the background"
kill -TERM "$pid"
wait_for "$pid" 10
[ "$status" -eq 143 ] || fail "status $status after SIGTERM on the background, expected 143"

# --- The pointer: a clear movement or a click ends the overlay, a small
# jitter does not; the background lets clicks through.
pointer=$build/wayland_pointer
[ -x "$pointer" ] || fail "no $pointer"
"$build/spinsong" -i --layer overlay >/dev/null 2>"$work/moved.err" &
pid=$!
track "$pid"
sleep 1.5
"$pointer" move 3 3 || fail "the pointer could not be moved"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "a jitter of the pointer ended the overlay"
"$pointer" move 40 40
wait_for "$pid" 10
[ "$status" -eq 0 ] || fail "status $status after the pointer moved on the overlay, expected 0"
"$build/spinsong" -i --layer overlay >/dev/null 2>"$work/click.err" &
pid=$!
track "$pid"
sleep 1.5
"$pointer" move 1 1
"$pointer" click
wait_for "$pid" 10
[ "$status" -eq 0 ] || fail "status $status after a click on the overlay, expected 0"
"$build/spinsong" -i --layer background >/dev/null 2>"$work/bgclick.err" &
pid=$!
track "$pid"
sleep 1.5
"$pointer" move 60 60
"$pointer" click
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the pointer ended the background"
kill -TERM "$pid"
wait_for "$pid" 10

# --- spinkeys on the overlay: keys steer (grid 24 puts rings in the
# corners, where one ring never reaches), Escape ends.
"$build/spinkeys" -i --layer overlay >/dev/null 2>"$work/spinkeys.err" &
pid=$!
track "$pid"
sleep 1.5
corner=(160 0 120 90)
shot HEADLESS-1 "$work/k1.ppm"
[ "$(lit "$work/k1.ppm" "${corner[@]}")" -eq 0 ] || fail "spinkeys has rings in a corner at once"
type_keys '='
sleep 2
kill -0 "$pid" 2>/dev/null || fail "a steering key ended spinkeys"
shot HEADLESS-1 "$work/k2.ppm"
[ "$(lit "$work/k2.ppm" "${corner[@]}")" -gt 0 ] || fail "the grid key did not steer spinkeys"
type_keys -k Escape
wait_for "$pid" 10
[ "$status" -eq 0 ] || fail "status $status after Escape in spinkeys, expected 0"

# --- --idle 2: nothing until two idle seconds, the saver until a key,
# then nothing again; it never ends by itself.
"$build/spinsong" -i --idle 2 >/dev/null 2>"$work/idle.err" &
pid=$!
track "$pid"
sleep 1
shot HEADLESS-1 "$work/i1.ppm"
ours "$work/i1.ppm" && fail "the idle saver showed before the seat was idle"
sleep 2.5
shot HEADLESS-1 "$work/i2.ppm"
ours "$work/i2.ppm" || fail "the idle saver did not show after two idle seconds"
[ "$(lit "$work/i2.ppm" "${box[@]}")" -gt 200 ] || fail "the idle saver shows no rings"
type_keys x
sleep 0.7
shot HEADLESS-1 "$work/i3.ppm"
ours "$work/i3.ppm" && fail "the idle saver did not hide on a key"
kill -0 "$pid" 2>/dev/null || fail "a key ended the idle saver"
sleep 2.5
shot HEADLESS-1 "$work/i4.ppm"
ours "$work/i4.ppm" || fail "the idle saver did not show again"
kill -TERM "$pid"
wait_for "$pid" 10
[ "$status" -eq 143 ] || fail "status $status after SIGTERM on the idle saver, expected 143"

# --- Two outputs: a layer on each, one show; one output switched off
# leaves the other running. (This sway keeps a switched-off output's
# global, so the surface there just gets no more frame callbacks; it has no
# way to unplug a headless output.)
swaymsg create_output >/dev/null || fail "no second output"
swaymsg output HEADLESS-2 resolution 800x600 >/dev/null
"$build/spinsong" -i --layer background >/dev/null 2>"$work/outputs.err" &
pid=$!
track "$pid"
sleep 2
shot HEADLESS-1 "$work/two1.ppm"
shot HEADLESS-2 "$work/two2.ppm"
[ "$(lit "$work/two1.ppm" "${box[@]}")" -gt 200 ] || fail "the first output shows no rings"
[ "$(lit "$work/two2.ppm" 0 0 800 600)" -gt 200 ] || fail "the second output shows no rings"
swaymsg output HEADLESS-2 disable >/dev/null
sleep 1
kill -0 "$pid" 2>/dev/null || fail "switching an output off ended the show"
shot HEADLESS-1 "$work/left1.ppm"
sleep 0.5
shot HEADLESS-1 "$work/left2.ppm"
cmp -s "$work/left1.ppm" "$work/left2.ppm" && fail "the output left stopped changing"
# The output back: the show follows it there.
swaymsg output HEADLESS-2 enable >/dev/null
sleep 1
shot HEADLESS-2 "$work/back.ppm"
[ "$(lit "$work/back.ppm" 0 0 800 600)" -gt 200 ] || fail "the output that came back shows nothing"
kill -TERM "$pid"
wait_for "$pid" 10
[ "$status" -eq 143 ] || fail "status $status after SIGTERM with two outputs, expected 143"

# --- --output: that output only; the full screen on a named output.
"$build/spinsong" -i --layer overlay --output HEADLESS-2 >/dev/null 2>"$work/named.err" &
pid=$!
track "$pid"
sleep 1.5
shot HEADLESS-1 "$work/n1.ppm"
shot HEADLESS-2 "$work/n2.ppm"
ours "$work/n1.ppm" && fail "--output HEADLESS-2 showed on HEADLESS-1"
[ "$(lit "$work/n2.ppm" 0 0 800 600)" -gt 200 ] || fail "--output HEADLESS-2 shows nothing there"
kill -TERM "$pid"
wait_for "$pid" 10
SPIN_HOST=fullscreen "$build/spinsong" -i --output NOSUCH >/dev/null 2>"$work/nosuch.err"
status=$?
[ "$status" -eq 1 ] || fail "status $status for an unknown output, expected 1"
grep -q '^spinsong: no Wayland output named "NOSUCH"; there are "HEADLESS-1", "HEADLESS-2"$' \
  "$work/nosuch.err" || fail "no list of outputs: $(cat "$work/nosuch.err")"
SPIN_HOST=fullscreen SPIN_DISPLAY=HEADLESS-2 "$build/spinsong" -i >/dev/null \
  2>"$work/fullscreen.err" &
pid=$!
track "$pid"
sleep 1.5
shot HEADLESS-2 "$work/f2.ppm"
[ "$(lit "$work/f2.ppm" 0 0 800 600)" -gt 200 ] || fail "no full screen on HEADLESS-2"
ours "$work/f2.ppm" || fail "the full screen does not cover HEADLESS-2"
kill -TERM "$pid"
wait_for "$pid" 10

# --- The compositor lost: one line, status 1, the sound file finished.
SPIN_WAV="$work/lost.wav" "$build/spinsong" -i -m --layer overlay >/dev/null 2>"$work/lost.err" &
pid=$!
track "$pid"
sleep 1.5
kill -TERM "$sway_pid"
wait_for "$pid" 10
[ "$status" -eq 1 ] || fail "status $status when the compositor went, expected 1"
if [ "$(wc -l <"$work/lost.err")" -ne 1 ] ||
  ! grep -q '^spinsong: lost the connection to the Wayland compositor$' "$work/lost.err"; then
  fail "not one clear line when the compositor went: $(cat "$work/lost.err")"
fi
[ "$(stat -c %s "$work/lost.wav" 2>/dev/null || echo 0)" -gt 1000 ] ||
  fail "the sound file was not finished when the compositor went"
compgen -G "$work/.lost*" >/dev/null && fail "a temporary file was left: $(ls -a "$work")"
echo "ok"
