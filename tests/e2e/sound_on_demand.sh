#!/usr/bin/env bash
# The sound device is opened at the first note: without a device, a run
# that plays nothing says nothing about sound, and spinsong -m says once
# that there is none.
set -u
build=${1:?usage: sound_on_demand.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb
start_xvfb 1280x1024x24
# A driver that does not exist: opening the device fails every time.
export DISPLAY=$display SDL_AUDIODRIVER=no-such-driver SPIN_HOST=window
unset SPIN_SOUND

# Runs the show for a while, then ends it with SIGTERM; prints how many
# lines of standard error speak of sound.
sound_lines() {
  "$@" >"$work/run.out" 2>"$work/run.err" &
  local pid=$!
  sleep 2
  kill -TERM $pid
  wait_gone $pid 3 || fail "$* did not end on SIGTERM"
  wait $pid
  grep -c "no sound" "$work/run.err"
}
[ "$(sound_lines "$build/spinsong" -i)" -eq 0 ] || fail "spinsong without -m spoke of sound"
[ "$(sound_lines "$build/spinpace" -i)" -eq 0 ] || fail "spinpace spoke of sound"
[ "$(sound_lines "$build/spinsong" -i -m)" -eq 1 ] ||
  fail "spinsong -m did not say once that there is no sound: $(cat "$work/run.err")"
echo "ok"
