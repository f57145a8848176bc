#!/usr/bin/env bash
# Every true-colour visual: on X screens of depth 15, 16, 24 and 30 the
# rings are drawn in the root window (-root), in a window given by id and
# in the program's own window, in sliding colours, with nothing on standard
# error; an 8-bit colour-mapped screen is refused in one line. Depths this
# X server cannot start are skipped (status 77 when none could be).
set -u
build=${1:?usage: x_visuals.sh BUILD_DIR}
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb import python3 xdotool
[ -x "$program" ] || fail "no $program"
export SPIN_SOUND=0
unset XSCREENSAVER_WINDOW SPIN_HOST SPIN_SCALE

# Runs the program with its arguments for two seconds, screenshots the
# window ($1: an id, "root", or "own" for the program's own window) twice
# and checks rings in sliding colours there; the program must still run.
draws_in() {
  local where=$1 what=$2
  shift 2
  "$@" >"$work/$what.out" 2>"$work/$what.err" &
  local pid=$!
  track $pid
  sleep 2
  kill -0 $pid 2>/dev/null || fail "$what: ended early: $(head -c 300 "$work/$what.err")"
  local window=$where
  if [ "$where" = own ]; then
    window=$(DISPLAY=$display xdotool search --pid $pid 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "$what: no window of its own"
  fi
  shot "$display" "$window" "$work/$what.1.ppm"
  sleep 1
  shot "$display" "$window" "$work/$what.2.ppm"
  python3 "$here/lib/lit_pixels.py" "$work/$what.1.ppm" "$work/$what.2.ppm" ||
    fail "$what: no rings in sliding colours"
  kill -TERM $pid
  wait $pid 2>/dev/null
  [ ! -s "$work/$what.err" ] || fail "$what: wrote on standard error: $(head -c 300 "$work/$what.err")"
}

started=0
for depth in 15 16 24 30; do
  # A depth this Xvfb cannot offer is skipped, not failed.
  if ! Xvfb -help 2>&1 | grep -q -- -screen; then break; fi
  number_file="$work/display.$depth"
  Xvfb -screen 0 "1024x768x$depth" -displayfd 3 3>"$number_file" -nolisten tcp -noreset \
    >"$work/xvfb$depth.log" 2>&1 &
  track $!
  display=
  for _ in $(seq 50); do
    if [ -s "$number_file" ]; then
      display=":$(head -n 1 "$number_file")"
      break
    fi
    sleep 0.1
  done
  if [ -z "$display" ]; then
    echo "depth $depth: this Xvfb cannot start it, skipped"
    continue
  fi
  started=$((started + 1))
  export DISPLAY=$display
  got=$(xdpyinfo 2>/dev/null | sed -n 's/.*depth of root window: *\([0-9]*\).*/\1/p')
  [ -z "$got" ] || [ "$got" = "$depth" ] || fail "asked for depth $depth, got $got"

  draws_in root "root$depth" "$program" -i -root

  open_bare_window 400 300 "at depth $depth"
  draws_in "$window" "id$depth" "$program" -i --window-id "$window"
  echo destroy >&7
  exec 7>&-

  SPIN_HOST=window draws_in own "own$depth" "$program" -i
  echo "depth $depth: drawn in the root window, a window by id and its own window"
done
[ "$started" -gt 0 ] || { echo "SKIP: no Xvfb screen could be started"; exit 77; }

# An 8-bit colour-mapped screen is refused in one line, status 1.
start_xvfb 1024x768x8
DISPLAY=$display "$program" -i -root >"$work/eight.out" 2>"$work/eight.err"
status=$?
[ "$status" -eq 1 ] || fail "depth 8: status $status, expected 1"
[ "$(wc -l <"$work/eight.err")" -eq 1 ] && grep -q "^spinsong: .*not true colour" "$work/eight.err" ||
  fail "depth 8: $(cat "$work/eight.err")"
echo "depth 8: refused in one line"
echo "PASS"
