#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end a run alike on the headless host and in a
# window: every output is finished and in place, no temporary file is left
# beside it, and the process ends by the signal (a parent sees the signal,
# the shell 128 + its number). A repeat while the outputs are finished is
# ignored; a quick third ends at once, without temporary files; other
# signals that end a process leave none either. Under nohup a hang-up is
# ignored.
set -u
build=$(realpath "${1:?usage: exit_signals.sh BUILD_DIR}")
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
. "$here/lib/x_session.sh"
need Xvfb python3
[ -x "$program" ] || fail "no $program"
unset SPIN_HOST SPIN_SHOTS SPIN_WAV SPIN_TRACE SPIN_VIDEO SPIN_UNTIL SPIN_CLOCK

# Waits up to $2 seconds for our child $1; sets status.
wait_for() {
  wait_gone "$1" "$2" || { kill -KILL "$1"; fail "$case: the program did not end within $2 s"; }
  wait "$1" 2>/dev/null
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

# Runs "$@" in $work/$1 under a parent that sends the signals $2 (TERM,
# TERM: two) after $3 seconds; sets seen to the return code the parent
# saw (-15: ended by SIGTERM) and checks that no temporary file is left.
parent_run() {
  local case=$1 signals=$2 delay=$3 leftover
  shift 3
  mkdir "$work/$case"
  seen=$(cd "$work/$case" && python3 "$here/lib/signal_parent.py" "$signals" "$delay" "$@" \
    2>"$work/$case.err") || fail "$case: $(tail -n 1 "$work/$case.err")"
  leftover=$(find "$work/$case" -name '.*' -type f)
  [ -z "$leftover" ] || fail "$case: temporary files left: $leftover"
}
headless=(env SPIN_HOST=headless SPIN_UNTIL=100000 SPIN_CLOCK=43200+0.01)

# --- The parent sees the signal, and the outputs are there.
parent_run parent-headless TERM 1.5 "${headless[@]}" SPIN_VIDEO=o.mp4 SPIN_WAV=o.wav \
  "$program" -m -i
[ "$seen" = -15 ] || fail "parent-headless: the parent saw $seen, not the end by SIGTERM"
[ -s "$work/parent-headless/o.mp4" ] && [ -s "$work/parent-headless/o.wav" ] ||
  fail "parent-headless: the outputs are missing"

# --- Other signals that end a process: no temporary file, the same end.
for signal in QUIT USR1 PIPE; do
  parent_run "fatal-$signal" "$signal" 1.5 "${headless[@]}" SPIN_VIDEO=o.webm SPIN_WAV=o.flac \
    SPIN_TRACE=t.txt "$program" -m -i
  number=$(kill -l "$signal")
  [ "$seen" = "-$number" ] || fail "fatal-$signal: the parent saw $seen, not -$number"
done

# --- A repeat while a large video is finished: ignored and said.
parent_run repeat TERM,TERM 4 "${headless[@]}" SPIN_VIDEO=o.webm SPIN_VIDEO_SCALE=4 \
  SPIN_WAV=o.flac "$program" -m -i
[ "$seen" = -15 ] || fail "repeat: the parent saw $seen"
[ -s "$work/repeat/o.webm" ] && [ -s "$work/repeat/o.flac" ] ||
  fail "repeat: a second SIGTERM lost the outputs"
grep -q "^spinsong: still finishing" "$work/repeat.err" || fail "repeat: the repeat was not said"

# --- Three quick ones: ended at once, the unfinished outputs removed.
parent_run impatient TERM,TERM,TERM 4 "${headless[@]}" SPIN_VIDEO=o.webm SPIN_VIDEO_SCALE=4 \
  "$program" -m -i
[ "$seen" = -15 ] || fail "impatient: the parent saw $seen"

# --- A window: SIGHUP as SIGTERM.
start_xvfb 1280x1024x24
mkdir "$work/window-HUP"
# shellcheck disable=SC2154 # display is set by start_xvfb
(cd "$work/window-HUP" &&
  exec env DISPLAY="$display" SPIN_HOST=window SPIN_SOUND=0 SPIN_VIDEO=o.gif SPIN_WAV=o.wav \
    SPIN_SHOTS=end=o.png "$program" -i -m >run.out 2>run.err) &
check_run $! HUP 2.5 window-HUP o.gif o.wav o.png

# --- The window and the daemon's window (here the root): the parent sees
# the signal.
parent_run parent-window TERM 2.5 env DISPLAY="$display" SPIN_HOST=window SPIN_SOUND=0 \
  SPIN_SHOTS=end=o.png "$program" -i
[ "$seen" = -15 ] || fail "parent-window: the parent saw $seen"
[ -s "$work/parent-window/o.png" ] || fail "parent-window: no end shot"
parent_run parent-xwindow TERM 2.5 env DISPLAY="$display" SPIN_SOUND=0 SPIN_SHOTS=end=o.png \
  "$program" -i --root
[ "$seen" = -15 ] || fail "parent-xwindow: the parent saw $seen"
[ -s "$work/parent-xwindow/o.png" ] || fail "parent-xwindow: no end shot"

echo "PASS: exit signals"
