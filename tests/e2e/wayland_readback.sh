#!/usr/bin/env bash
# What the Wayland host shows equals a full conversion of the emulated
# screen through the scale mode's scale: the help screen, kept by the
# program as its end shot, against a screenshot of the compositor's output,
# in a window on a screen no whole factor fits, in each mode (by --scale
# and by SPIN_SCALE), and on the overlay layer of another output, scaled by
# two (drawn at its pixels, not enlarged by the compositor).
set -u
build=${1:?usage: wayland_readback.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=tests/e2e/lib/sway_session.sh
. "$here/lib/sway_session.sh"
need sway grim wtype swaymsg python3
[ -x "$build/spinsong" ] || fail "no $build/spinsong"
export SPIN_SOUND=0
unset SPIN_HOST

start_sway 1366x768
swaymsg create_output >/dev/null || fail "no second output"
swaymsg output HEADLESS-2 resolution 1920x1080 scale 2 >/dev/null

# $1: the output, $2: a name, $3: the scale mode shown; the rest: host
# arguments.
check() {
  local output=$1 name=$2 mode=$3
  shift 3
  SPIN_SHOTS="end=$work/$name.png" "$build/spinsong" '?' "$@" >/dev/null 2>"$work/$name.err" &
  local pid=$!
  track "$pid"
  sleep 1.5
  shot "$output" "$work/$name.ppm"
  type_keys x
  wait_for "$pid" 10
  [ "$status" -eq 0 ] || fail "status $status after the help screen ($name), expected 0"
  python3 "$here/lib/screen_matches.py" --scale "$mode" "$work/$name.png" "$work/$name.ppm" \
    >"$work/$name.log" ||
    fail "the $name does not show the emulated screen: $(cat "$work/$name.log")"
}
check HEADLESS-1 window sharp
check HEADLESS-1 window-whole whole --scale whole
SPIN_SCALE=smooth check HEADLESS-1 window-smooth smooth
check HEADLESS-2 overlay sharp --layer overlay --output HEADLESS-2
echo "ok"
