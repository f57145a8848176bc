#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end a run alike on the headless host and in a
# window: every output is finished and in place, no temporary file is left
# beside it, and the status is 128 + the signal's number. Under nohup a
# hang-up is ignored.
set -u
build=$(realpath "${1:?usage: exit_signals.sh BUILD_DIR}")
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
. "$here/lib/x_session.sh"
need Xvfb
[ -x "$program" ] || fail "no $program"
unset SPIN_HOST SPIN_SHOTS SPIN_WAV SPIN_TRACE SPIN_VIDEO SPIN_UNTIL SPIN_CLOCK

# Waits up to $2 seconds for our child $1; sets status.
wait_for() {
  wait_gone "$1" "$2" || { kill -KILL "$1"; fail "$case: the program did not end within $2 s"; }
  wait "$1"
  status=$?
}

# Sends signal $2 after $3 seconds to a run already started as $1 in
# $work/$4, then checks its status and the files named after it.
check_run() {
  local pid=$1 signal=$2 delay=$3 case=$4 expected
  shift 4
  sleep "$delay"
  kill -0 "$pid" 2>/dev/null || fail "$case: ended before the signal"
  kill "-$signal" "$pid"
  wait_for "$pid" 30
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "$case: status $status after SIG$signal, expected $expected"
  for file in "$@"; do
    [ -s "$work/$case/$file" ] || fail "$case: no $file after SIG$signal"
  done
  leftover=$(find "$work/$case" -name '.*' -type f)
  [ -z "$leftover" ] || fail "$case: temporary files left: $leftover"
}

# --- Headless: the run goes on in virtual time until the signal.
for signal in INT TERM HUP; do
  mkdir "$work/headless-$signal"
  (cd "$work/headless-$signal" &&
    exec env SPIN_HOST=headless SPIN_UNTIL=100000 SPIN_CLOCK=43200+0.01 SPIN_VIDEO=o.mp4 \
      SPIN_WAV=o.wav SPIN_TRACE=t.txt "$program" -m -i >run.out 2>run.err) &
  check_run $! "$signal" 1.5 "headless-$signal" o.mp4 o.wav t.txt
done

# --- Under nohup a hang-up is still ignored.
mkdir "$work/nohup"
(cd "$work/nohup" && exec nohup env SPIN_HOST=headless SPIN_UNTIL=100000 SPIN_SHOTS=end=o.png \
  "$program" -i >run.out 2>run.err) &
pid=$!
sleep 1
kill -HUP "$pid"
check_run "$pid" TERM 1 nohup o.png

# --- A window: SIGHUP as SIGTERM.
start_xvfb 1280x1024x24
mkdir "$work/window-HUP"
# shellcheck disable=SC2154 # display is set by start_xvfb
(cd "$work/window-HUP" &&
  exec env DISPLAY="$display" SPIN_HOST=window SPIN_SOUND=0 SPIN_VIDEO=o.gif SPIN_WAV=o.wav \
    SPIN_SHOTS=end=o.png "$program" -i -m >run.out 2>run.err) &
check_run $! HUP 2.5 window-HUP o.gif o.wav o.png

echo "PASS: exit signals"
