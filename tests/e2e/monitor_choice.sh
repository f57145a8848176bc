#!/usr/bin/env bash
# SPIN_DISPLAY picks the monitor of the window and the full screen: one
# that exists runs the show, one out of range gives one line that lists
# the monitors and status 1.
set -u
build=${1:?usage: monitor_choice.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb
start_xvfb 1024x768x24
export DISPLAY=$display SPIN_SOUND=0
unset SPIN_HOST XSCREENSAVER_WINDOW

# A number past the monitors gets the list; what is no number is refused
# before any display opens.
for setting in 1 -1 x 0x0; do
  SPIN_DISPLAY=$setting timeout 10 "$build/spinsong" -i >"$work/bad.out" 2>"$work/bad.err"
  status=$?
  [ "$status" -eq 1 ] || fail "SPIN_DISPLAY=$setting: status $status, expected 1"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] || fail "SPIN_DISPLAY=$setting: not one line"
  expected="SPIN_DISPLAY: expected a monitor's number (0, 1, ...), got \"$setting\""
  [ "$setting" = 1 ] && expected="SPIN_DISPLAY=1 names no monitor; the monitors are 0 (1024x768 at 0,0)"
  grep -qF "$expected" "$work/bad.err" || fail "SPIN_DISPLAY=$setting: $(cat "$work/bad.err")"
done

for host in window fullscreen; do
  SPIN_HOST=$host SPIN_DISPLAY=0 "$build/spinsong" -i >"$work/run.out" 2>"$work/run.err" &
  pid=$!
  sleep 1
  kill -0 $pid 2>/dev/null || fail "SPIN_DISPLAY=0 on the $host host ended early"
  kill -TERM $pid
  wait $pid
  status=$?
  [ "$status" -eq 143 ] || fail "SPIN_DISPLAY=0 on the $host host: status $status"
done
echo "ok"
