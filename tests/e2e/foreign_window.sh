#!/usr/bin/env bash
# The preview path: spinsong --window-id draws into a window it does not
# own, letterboxed at 4:3 and following its size, writes nothing on
# standard output, ends with status 0 when the window is destroyed and with
# 143 on SIGTERM; a window id that is none gives one line and status 1.
set -u
build=${1:?usage: foreign_window.sh BUILD_DIR}
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb import python3
[ -x "$program" ] || fail "no $program"

start_xvfb 1280x1024x24
export DISPLAY=$display SPIN_SOUND=0
unset XSCREENSAVER_WINDOW SPIN_HOST

# A window of another client, driven through a pipe.
open_bare_window 320 240

"$program" -i --window-id "$window" >"$work/preview.out" 2>"$work/preview.err" &
run_pid=$!
track $run_pid
sleep 2
kill -0 $run_pid 2>/dev/null || fail "spinsong ended early"
shot "$display" "$window" "$work/small1.ppm"
sleep 1
shot "$display" "$window" "$work/small2.ppm"
python3 "$here/lib/lit_pixels.py" "$work/small1.ppm" "$work/small2.ppm" ||
  fail "no rings in the window"

# Wider than 4:3: the picture stays in the centred 4:3 area, the margins
# black; and it grows with the window.
echo "size 1000 500" >&7
sleep 1.5
shot "$display" "$window" "$work/wide1.ppm"
sleep 1
shot "$display" "$window" "$work/wide2.ppm"
python3 - "$work/wide1.ppm" <<'PY' || fail "the picture does not follow the window's size"
import sys
data = open(sys.argv[1], "rb").read()
header = data.split(maxsplit=4)
width, height = int(header[1]), int(header[2])
pixels = data[len(data) - width * height * 3:]
xs = [(i // 3) % width for i in range(0, len(pixels), 3) if max(pixels[i:i + 3]) > 0]
# The 4:3 area of 1000 x 500 is 666 x 500 from x = 167.
print(f"{width}x{height}, lit columns {min(xs)} to {max(xs)}")
ok = width == 1000 and min(xs) >= 167 and max(xs) < 167 + 666 and max(xs) - min(xs) > 320
sys.exit(0 if ok else 1)
PY
python3 "$here/lib/lit_pixels.py" "$work/wide1.ppm" "$work/wide2.ppm" ||
  fail "no rings after the resize"

# The settings dialog closes: the window goes, the program ends quietly.
echo destroy >&7
wait_gone $run_pid 2 || fail "spinsong did not end within 2 s of its window's destruction"
wait $run_pid
status=$?
[ "$status" -eq 0 ] || fail "status $status after the window was destroyed, expected 0"
[ ! -s "$work/preview.out" ] || fail "wrote on standard output: $(head -c 200 "$work/preview.out")"
[ ! -s "$work/preview.err" ] || fail "wrote on standard error: $(cat "$work/preview.err")"

# SIGTERM, as the daemon ends its savers: 143.
open_bare_window 200 150
"$program" -i --window-id "$window" >"$work/term.out" 2>"$work/term.err" &
run_pid=$!
sleep 1
kill -TERM $run_pid
wait_gone $run_pid 2 || fail "spinsong did not end within 2 s of SIGTERM"
wait $run_pid
status=$?
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"
echo destroy >&7

# Ids that name no window: one line, status 1, nothing opened.
check_refused() {
  local what=$1 pattern=$2
  shift 2
  "$@" >"$work/bad.out" 2>"$work/bad.err"
  local code=$?
  [ "$code" -eq 1 ] || fail "$what: status $code, expected 1"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/bad.err")"
  grep -q "$pattern" "$work/bad.err" || fail "$what: unclear message: $(cat "$work/bad.err")"
  [ ! -s "$work/bad.out" ] || fail "$what: wrote on standard output"
}
check_refused "no such window" "no window 0x1fffff0" "$program" --window-id 0x1fffff0
check_refused "not an id" "not a window id" "$program" -window-id 12ab
check_refused "no id" "needs a value" "$program" --window-id
check_refused "daemon's variable" "XSCREENSAVER_WINDOW" env XSCREENSAVER_WINDOW=zz "$program" --root
echo "ok"
