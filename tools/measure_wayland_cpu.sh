#!/usr/bin/env bash
# Measures what showing a program on Wayland costs, with the compositor's
# share: starts sway on its headless back-end with the software renderer
# (as tests/e2e do), one output of the given size at 60 Hz, and for each
# round runs, one after another, the program in a window, the program on
# the overlay layer, and weston-simple-damage (Debian's weston) in a window
# as a yardstick, each for a number of seconds after two of start-up. The
# yardstick aborts on sway 1.7's software renderer (which holds a shown
# buffer until the next is shown, so two are not enough for it), so each
# round also runs the program's window and the yardstick on weston's own
# headless back-end with its software renderer.
# Prints the CPU of the client and of the compositor in % of one core, and
# the client's pictures a second where it says them.
#
# Usage: tools/measure_wayland_cpu.sh [-s WIDTHxHEIGHT] [-t SECONDS] [-r ROUNDS]
#                                     PROGRAM [ARGUMENTS...]
#   -s  output size (default 1920x1080)
#   -t  seconds measured (default 20)
#   -r  rounds, the three runs alternating (default 3)
# The program runs with SPIN_SOUND=0 and SPIN_FPS=60 unless set.
# Example: tools/measure_wayland_cpu.sh build/spinsong -i
set -euo pipefail
size=1920x1080
seconds=20
rounds=3
while getopts "s:t:r:" option; do
  case $option in
    s) size=$OPTARG ;;
    t) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,18p' "$0"; exit 2; }
program=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/install_deps.sh" measure-wayland
work=$(mktemp -d)
# shellcheck source=tests/e2e/lib/sway_session.sh
. "$here/tests/e2e/lib/sway_session.sh"
start_sway "$size@60Hz"
sway_socket=$WAYLAND_DISPLAY
# weston beside it, under the same user, in the same runtime folder.
weston_as=()
[ "$(id -u)" -eq 0 ] && weston_as=(setpriv --reuid="$wayland_user"
  --regid="$(id -g "$wayland_user")" --clear-groups)
"${weston_as[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
  HOME="$XDG_RUNTIME_DIR" weston --backend=headless-backend.so --use-pixman --idle-time=0 \
  --width="${size%x*}" --height="${size#*x}" --socket=weston-measure >"$work/weston.log" 2>&1 &
weston_pid=$!
track "$weston_pid"
for _ in $(seq 50); do
  [ -S "$XDG_RUNTIME_DIR/weston-measure" ] && break
  sleep 0.1
done
export SPIN_SOUND=${SPIN_SOUND:-0} SPIN_FPS=${SPIN_FPS:-60}
ticks=$(getconf CLK_TCK)

# Processor ticks (user + system) a process has used.
used() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# $1: a label; the rest: the command. Prints one line.
measure() {
  local label=$1
  shift
  SPIN_DEBUG_TIMING=1 "$@" >/dev/null 2>"$work/run.err" &
  local pid=$!
  sleep 2
  local client0 server0 client1 server1
  client0=$(used "$pid")
  server0=$(used "$compositor")
  sleep "$seconds"
  client1=$(used "$pid")
  server1=$(used "$compositor")
  if ! kill -TERM "$pid" 2>/dev/null; then
    echo "$label: ended early: $(tail -n 1 "$work/run.err")"
    return
  fi
  wait "$pid" 2>/dev/null || true
  local rate
  rate=$(sed -n 's/^pictures shown \([0-9]*\) in \([0-9.]*\) s.*/\1 \2/p' "$work/run.err" |
    awk '{ if ($2 > 0) printf "%.1f", $1 / $2 }')
  awk -v c=$((client1 - client0)) -v s=$((server1 - server0)) -v t="$ticks" -v n="$seconds" \
    -v label="$label" -v rate="${rate:--}" \
    'BEGIN { printf "%-44s client %5.1f %%  compositor %5.1f %%  together %5.1f %%  pictures/s %s\n",
             label, 100 * c / t / n, 100 * s / t / n, 100 * (c + s) / t / n, rate }'
}

name=$(basename "$program")
for round in $(seq "$rounds"); do
  echo "round $round, $size, $seconds s each"
  export WAYLAND_DISPLAY=$sway_socket
  compositor=$sway_pid
  measure "sway: $name $* (window)" "$program" "$@"
  measure "sway: $name $* (overlay)" "$program" "$@" --layer overlay
  measure "sway: weston-simple-damage (window)" weston-simple-damage
  export WAYLAND_DISPLAY=weston-measure
  compositor=$weston_pid
  measure "weston: $name $* (window)" "$program" "$@"
  measure "weston: weston-simple-damage (window)" weston-simple-damage
done
