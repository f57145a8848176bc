#!/usr/bin/env bash
# spinsong in a window on a virtual X display: the rings are shown, a key
# ends the show with the banner left on standard output and status 0, and
# SIGTERM ends it cleanly with 143; outputs that cannot be written end it
# with status 1.
set -u
build=${1:?usage: window_xvfb.sh BUILD_DIR}
program="$build/spinsong"
for tool in Xvfb xdotool import python3; do
  if ! command -v "$tool" >/dev/null; then
    # tools/test.sh installs them: a missing tool is a broken set-up.
    echo "FAIL: $tool is not installed" >&2
    exit 1
  fi
done
[ -x "$program" ] || { echo "FAIL: no $program"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.err; do [ -s "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

# A display number nobody uses.
display=""
for n in $(seq 97 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "FAIL: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X${display#:}" ] || fail "Xvfb did not start on $display"
export DISPLAY=$display

# Waits up to $2 seconds for process $1; sets status.
wait_for() {
  local pid=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    fail "the program did not end within $limit s"
  fi
  wait "$pid"
  status=$?
}

# --- The show, ended by a key.
SPIN_SOUND=0 SPIN_HOST=window "$program" -i >"$work/show.out" 2>"$work/show.err" &
run_pid=$!
# Two shots a second apart: the colours slide in between, so together
# they show several even while every ring still has the same attribute.
sleep 2
kill -0 "$run_pid" 2>/dev/null || fail "spinsong ended early"
import -window root -depth 8 "$work/first.ppm" || fail "no screenshot"
sleep 1
import -window root -depth 8 "$work/second.ppm" || fail "no screenshot"
python3 "$(dirname "$0")/lib/lit_pixels.py" "$work/first.ppm" "$work/second.ppm" ||
  fail "the screenshots show no rings"
window=$(xdotool search --name '^spinsong$' | head -n 1)
[ -n "$window" ] || fail "no window named spinsong"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key x
wait_for "$run_pid" 10
run_pid=""
[ "$status" -eq 0 ] || fail "status $status after a key, expected 0"
grep -q "SPINSONG 1.0" "$work/show.out" || fail "no exit banner on standard output: $(cat "$work/show.out")"

# --- SIGTERM while the rings run.
SPIN_SOUND=0 SPIN_HOST=window "$program" -i >"$work/term.out" 2>"$work/term.err" &
run_pid=$!
sleep 1
kill -TERM "$run_pid"
wait_for "$run_pid" 10
run_pid=""
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"

# --- Outputs that cannot be written fail the run: before the show when
# the file cannot be made, at the end when the disk is full.
SPIN_SOUND=0 SPIN_HOST=window SPIN_WAV=/nonexistent/a.wav "$program" -i >/dev/null \
  2>"$work/nowav.err" &
run_pid=$!
wait_for "$run_pid" 10
run_pid=""
[ "$status" -eq 1 ] || fail "status $status with an unwritable SPIN_WAV, expected 1"
grep -q '^spinsong: SPIN_WAV: cannot create "/nonexistent/a.wav"' "$work/nowav.err" ||
  fail "no message for the unwritable SPIN_WAV"
ln -s /dev/full "$work/full.png"
SPIN_SOUND=0 SPIN_HOST=window SPIN_SHOTS="end=$work/full.png" "$program" -i >/dev/null \
  2>"$work/full.err" &
run_pid=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^spinsong$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window for the run with a full disk"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key x
wait_for "$run_pid" 10
run_pid=""
[ "$status" -eq 1 ] || fail "status $status when the end shot hit a full disk, expected 1"
grep -q "^spinsong: SPIN_SHOTS: cannot write" "$work/full.err" || fail "no message for the full disk"
[ -L "$work/full.png" ] || fail "the full disk's link was replaced"

echo "ok"
