#!/usr/bin/env bash
# --keys: keys pressed once the show has started, one a frame, for programs
# whose keys never reach them under the daemon. A key given to spinsong ends
# the show at its first frame, after the intro (whose keys are dropped);
# spinkeys started with the daemon dialog's "12 x 12" grid fills the
# screen's corners, which its one ring never reaches; the headless host
# and keys that are no characters are refused with one line.
set -u
build=${1:?usage: start_keys.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb import python3

start_xvfb 640x480x24
export DISPLAY=$display SPIN_SOUND=0
unset SPIN_HOST XSCREENSAVER_WINDOW

# Runs a saver in the root window for at most $1 seconds; prints its status
# and how long it ran, in tenths of a second.
run_for() {
  local limit=$1
  shift
  "$@" --root >"$work/run.out" 2>"$work/run.err" &
  local pid=$! tenths=0
  while kill -0 $pid 2>/dev/null && [ $tenths -lt $((limit * 10)) ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  kill -TERM $pid 2>/dev/null
  wait $pid
  echo "$? $tenths"
}
read -r status tenths <<<"$(run_for 5 "$build/spinsong" -i --keys x)"
[ "$status" -eq 0 ] && [ "$tenths" -lt 30 ] ||
  fail "spinsong -i --keys x: status $status after $tenths tenths, expected 0 within 3 s"
read -r status tenths <<<"$(run_for 9 "$build/spinsong" --keys x)"
[ "$status" -eq 0 ] && [ "$tenths" -ge 35 ] ||
  fail "spinsong --keys x: status $status after $tenths tenths; the key must wait for the 4 s intro"

# spinkeys as the dialog starts it, with the grid of its "12 x 12" option.
grid=$(python3 - "$build/packaging/spinkeys.xml" <<'PY'
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
print(root.find(".//option[@id='grid12']").get("arg-set"))
PY
)
[ -n "$grid" ] || fail "no 12 x 12 grid in spinkeys.xml"
# Lit pixels in the top-left corner of the root window, after a while.
corner_after() {
  # shellcheck disable=SC2086 # the option's arguments, split as the daemon splits them
  "$build/spinkeys" -i --root $1 >"$work/keys.out" 2>"$work/keys.err" &
  local pid=$!
  sleep 3
  shot "$display" root "$work/corner.ppm"
  kill -TERM $pid
  wait $pid
  python3 - "$work/corner.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
header = data.split(maxsplit=4)
width, height = int(header[1]), int(header[2])
pixels = data[len(data) - width * height * 3:]
print(sum(1 for y in range(60) for x in range(80)
          if max(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) > 0))
PY
}
one=$(corner_after "")
many=$(corner_after "$grid")
[ "$one" -eq 0 ] || fail "one ring lit $one pixels in the corner"
[ "$many" -gt 50 ] || fail "the 12 x 12 grid ($grid) lit only $many pixels in the corner"

# Refused: one line, status 1.
check_refused() {
  local pattern=$1
  shift
  "$@" >"$work/bad.out" 2>"$work/bad.err"
  local code=$?
  [ "$code" -eq 1 ] || fail "$*: status $code, expected 1"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] || fail "$*: not one line: $(cat "$work/bad.err")"
  grep -q -- "$pattern" "$work/bad.err" || fail "$*: unclear message: $(cat "$work/bad.err")"
}
check_refused "needs a live host" env SPIN_HOST=headless SPIN_UNTIL=1 \
  SPIN_WAV="$work/refused.wav" "$build/spinsong" --keys x
[ ! -e "$work/refused.wav" ] || fail "a refused run wrote its sound file"
check_refused "only printable" "$build/spinkeys" --keys "$(printf 'a\tb')" --root
check_refused "needs a value" "$build/spinkeys" --root --keys
echo "ok"
