#!/usr/bin/env bash
# The scale modes as a user sets them: on a 1366 x 768 screen (no whole
# factor) -root draws the rings inside the area of the mode asked for with
# --scale or SPIN_SCALE (the argument wins), margins black; a mode that is
# none gives one line and status 1 before anything opens.
set -u
build=${1:?usage: scale_modes.sh BUILD_DIR}
program="$build/spinsong"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb import python3
[ -x "$program" ] || fail "no $program"
start_xvfb 1366x768x24
export DISPLAY=$display SPIN_SOUND=0
unset XSCREENSAVER_WINDOW SPIN_HOST SPIN_SCALE

# The area of each mode on 1366 x 768: the 4:3 area (1024 x 768 from x =
# 171) for sharp and smooth, one 640 x 480 in the middle for whole. At the
# whole factor 1 every pixel is one of the 16 colours ("few"); filling the
# area mixes the pixels on points' edges into many more ("many").
check_mode() {
  local what=$1 x=$2 y=$3 w=$4 h=$5 colours=$6
  shift 6
  "$@" >"$work/$what.out" 2>"$work/$what.err" &
  local pid=$!
  track $pid
  sleep 2.5
  kill -0 $pid 2>/dev/null || fail "$what: ended early"
  shot "$display" root "$work/$what.ppm"
  kill -TERM $pid
  wait $pid 2>/dev/null
  [ ! -s "$work/$what.err" ] || fail "$what: wrote on standard error: $(cat "$work/$what.err")"
  local why="not drawn in the mode's area, or not in its colours"
  python3 - "$work/$what.ppm" "$x" "$y" "$w" "$h" "$colours" <<'PY' || fail "$what: $why"
import sys
data = open(sys.argv[1], "rb").read()
header = data.split(maxsplit=4)
width, height = int(header[1]), int(header[2])
pixels = data[len(data) - width * height * 3:]
x0, y0, w, h = (int(v) for v in sys.argv[2:6])
lit = [(i // 3 % width, i // 3 // width, pixels[i:i + 3]) for i in range(0, len(pixels), 3)
       if max(pixels[i:i + 3]) > 0]
xs = [p[0] for p in lit]
ys = [p[1] for p in lit]
colours = len({p[2] for p in lit})
print(f"{len(lit)} lit pixels in columns {min(xs)}..{max(xs)}, rows {min(ys)}..{max(ys)}, "
      f"{colours} colours")
inside = all(x0 <= x < x0 + w and y0 <= y < y0 + h for x, y, _ in lit)
few = colours <= 16
sys.exit(0 if len(lit) > 200 and inside and few == (sys.argv[6] == "few") else 1)
PY
}

check_mode default 171 0 1024 768 many "$program" -i -root
check_mode smooth 171 0 1024 768 many "$program" -i -root --scale smooth
check_mode whole 363 144 640 480 few env SPIN_SCALE=whole "$program" -i -root
check_mode argument-wins 363 144 640 480 few env SPIN_SCALE=smooth "$program" -i -root --scale whole

for bad in "--scale big" "SPIN_SCALE=big"; do
  if [ "${bad#--}" != "$bad" ]; then
    # shellcheck disable=SC2086 # the argument and its value
    "$program" -i -root $bad >"$work/bad.out" 2>"$work/bad.err"
  else
    env "$bad" "$program" -i -root >"$work/bad.out" 2>"$work/bad.err"
  fi
  status=$?
  [ "$status" -eq 1 ] || fail "$bad: status $status, expected 1"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] || fail "$bad: not one line: $(cat "$work/bad.err")"
  grep -q "^spinsong: .*expected whole, sharp or smooth" "$work/bad.err" ||
    fail "$bad: $(cat "$work/bad.err")"
done
echo "PASS"
