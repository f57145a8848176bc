#!/usr/bin/env bash
# The sound under the saver daemon: of two spinsong -m drawing on one
# display (the daemon starts one per monitor) only one opens the sound
# device and plays, and when it ends the next round's saver plays again; a
# settings dialog's preview (--window-id) opens no device, also with -m.
# SDL's disk driver stands for the device: each run writes its own file.
set -u
build=${1:?usage: daemon_sound.sh BUILD_DIR}
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb python3
[ -x "$program" ] || fail "no $program"

start_xvfb 1280x1024x24
# The lock lives in the user's runtime folder: here one of the test's own.
export DISPLAY=$display SDL_AUDIODRIVER=disk XDG_RUNTIME_DIR=$work
unset SPIN_SOUND SPIN_HOST

# Starts spinsong with its own sound file ($1), the rest as its arguments;
# prints its pid.
start_saver() {
  local sound=$1
  shift
  SDL_DISKAUDIOFILE="$work/$sound.raw" "$program" "$@" >"$work/$sound.out" 2>"$work/$sound.err" &
  echo $!
}
played() { [ -s "$work/$1.raw" ]; }
opened() { [ -e "$work/$1.raw" ]; }
stop() {
  kill -TERM "$1" 2>/dev/null
  wait_gone "$1" 3 || fail "spinsong $1 did not end on SIGTERM"
}

# Two monitors' savers, drawn into the root window as the daemon's are.
first=$(start_saver first --root -i -m)
track "$first"
second=$(start_saver second --root -i -m)
track "$second"
sleep 3
kill -0 "$first" && kill -0 "$second" || fail "a saver ended early"
count=0
for run in first second; do opened $run && count=$((count + 1)); done
[ "$count" -eq 1 ] || fail "$count of two savers on one display opened the sound device"
if played first; then player=$first other=second; else player=$second other=first; fi
played first || played second || fail "the saver holding the sound played nothing"
[ ! -s "$work/$other.err" ] || fail "the silent saver wrote: $(cat "$work/$other.err")"

# The daemon's next round: the player is told to end and a new saver
# starts at once, while the old one may still be ending.
kill -TERM "$player"
third=$(start_saver third --root -i -m)
track "$third"
wait_gone "$player" 3 || fail "spinsong $player did not end on SIGTERM"
sleep 3
played third || fail "the next round's saver did not play after the player ended"
opened "$other" && fail "the silent saver opened the device later"
stop "$third"
[ "$other" = first ] && stop "$first" || stop "$second"

# The preview pane: drawn, never sounding, even with -m.
open_bare_window 320 240
preview=$(start_saver preview --window-id "$window" -i -m)
track "$preview"
sleep 3
kill -0 "$preview" || fail "the preview ended early"
opened preview && fail "the preview opened the sound device"
# Nor does it hold the lock: a saver started beside it plays.
beside=$(start_saver beside --root -i -m)
track "$beside"
sleep 3
played beside || fail "a saver beside the preview did not play"
stop "$beside"
echo destroy >&7
wait_gone "$preview" 3 || fail "the preview did not end with its window"
echo "ok"
