#!/usr/bin/env bash
# A window lost under the program: destroyed by another client, it ends
# the run as a close does (status 0, every output complete); a lost
# connection (the client killed, the X server gone) gives one line that
# begins with the program's name and status 1, and the captures that can
# be finished are, with no temporary file left. For the own window and the
# daemon's.
set -u
build=$(realpath "${1:?usage: lost_window.sh BUILD_DIR}")
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb xdotool python3
[ -x "$program" ] || fail "no $program"
unset SPIN_HOST SPIN_SHOTS SPIN_WAV SPIN_TRACE SPIN_VIDEO SPIN_UNTIL SPIN_CLOCK XSCREENSAVER_WINDOW
export SPIN_SOUND=0
outputs=(o.mp4 o.wav o.png)

# Starts "$@" with every capture in $work/$case; sets pid.
start_run() {
  case=$1
  shift
  mkdir "$work/$case"
  (cd "$work/$case" && exec env SPIN_VIDEO=o.mp4 SPIN_WAV=o.wav SPIN_SHOTS=end=o.png \
    "$@" >run.out 2>"$work/$case.err") &
  pid=$!
  sleep 2.5
  kill -0 "$pid" 2>/dev/null || fail "$case: ended early"
}

# Checks that the run ended within 10 s with status $1, its outputs in
# place and no temporary file; every line on standard error is ours.
check_end() {
  local expected=$1 status leftover
  wait_gone "$pid" 10 || { kill -KILL "$pid"; fail "$case: did not end"; }
  wait "$pid"
  status=$?
  [ "$status" -eq "$expected" ] || fail "$case: status $status, expected $expected"
  for file in "${outputs[@]}"; do
    [ -s "$work/$case/$file" ] || fail "$case: no $file"
  done
  leftover=$(find "$work/$case" -name '.*' -type f)
  [ -z "$leftover" ] || fail "$case: temporary files left: $leftover"
  ! grep -qv '^spinsong: ' "$work/$case.err" || fail "$case: a line that is not the program's"
}

# Checks the one line of a lost connection.
check_lost_line() {
  grep -c 'connection to the X server' "$work/$case.err" | grep -qx 1 ||
    fail "$case: not one line about the lost connection"
}

start_xvfb 1280x1024x24
export DISPLAY=$display

# --- The own window, destroyed by another client.
start_run window-destroyed "$program" -i -m
window=$(xdotool search --pid "$pid" | head -n 1)
[ -n "$window" ] || fail "window-destroyed: no window found"
xdotool windowclose "$window"
check_end 0

# --- Its connection killed (XKillClient).
start_run window-killed "$program" -i -m
xdotool windowkill "$(xdotool search --pid "$pid" | head -n 1)"
check_end 1
check_lost_line

# --- The daemon's window (a bare window of another client) destroyed.
open_bare_window 320 240
start_run xwindow-destroyed "$program" -i -m --window-id "$window"
echo destroy >&7
check_end 0

# --- The X server gone, under each: an X server of its own for each run.
for host in window xwindow; do
  start_xvfb 800x600x24
  server=${tracked[${#tracked[@]} - 1]}
  if [ "$host" = window ]; then
    start_run "$host-server-gone" env DISPLAY="$display" SPIN_HOST=window "$program" -i -m
  else
    start_run "$host-server-gone" env DISPLAY="$display" "$program" -i -m --root
  fi
  kill "$server"
  check_end 1
  check_lost_line
done

echo "PASS: lost window"
