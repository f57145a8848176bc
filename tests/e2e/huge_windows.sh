#!/usr/bin/env bash
# However large the window grows, work and memory stay bounded: the
# picture is drawn at a bounded size in the middle and the margins grow. A
# window given by id grown to 32767 x 32767 and the program's own window
# grown to 8000 x 8000 leave the program's resident memory under a bound
# (read once from /proc after the resize), still running.
set -u
build=${1:?usage: huge_windows.sh BUILD_DIR}
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb python3 xdotool
[ -x "$program" ] || fail "no $program"
start_xvfb 1280x1024x24
export DISPLAY=$display SPIN_SOUND=0
unset XSCREENSAVER_WINDOW SPIN_HOST SPIN_SCALE
# The largest picture (3840 x 2880, 44 MB) and the program's own needs, far
# below what a window-sized picture would take (4.2 GB at 32767 x 32767).
bound_kb=$((160 * 1024))

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

check_bounded() {
  local pid=$1 what=$2
  kill -0 "$pid" 2>/dev/null || fail "$what: the program ended: $(cat "$work"/*.err)"
  local kb
  kb=$(resident_kb "$pid")
  echo "$what: resident $((kb / 1024)) MB"
  [ "$kb" -lt "$bound_kb" ] || fail "$what: resident ${kb} kB, more than ${bound_kb} kB"
}

open_bare_window 320 240
"$program" -i --window-id "$window" >"$work/preview.out" 2>"$work/preview.err" &
preview=$!
track $preview
sleep 1
echo "size 32767 32767" >&7
sleep 3
check_bounded $preview "a window by id at 32767 x 32767"
kill -TERM $preview
wait $preview 2>/dev/null

SPIN_HOST=window "$program" -i >"$work/own.out" 2>"$work/own.err" &
own=$!
track $own
sleep 1.5
own_window=$(xdotool search --pid $own 2>/dev/null | head -n 1)
[ -n "$own_window" ] || fail "no window of its own"
xdotool windowsize "$own_window" 8000 8000
sleep 3
size=$(xdotool getwindowgeometry "$own_window" | sed -n 's/.*Geometry: //p')
[ "$size" = 8000x8000 ] || fail "the own window is $size, not 8000x8000"
check_bounded $own "its own window at 8000 x 8000"
kill -TERM $own
wait $own 2>/dev/null
[ ! -s "$work/own.err" ] || fail "wrote on standard error: $(head -c 300 "$work/own.err")"
echo "PASS"
