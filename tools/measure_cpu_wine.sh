#!/usr/bin/env bash
# The processor time of a saver on the whole screen (1280 x 960, or
# SPIN_MEASURE_SIZE, such as 1920x1080) at 60 frames
# a second: the Windows build under wine (spinsong.scr /s) beside the Linux
# build in the root window (--root, the same picture pixel for pixel; the
# SDL full screen needs a window manager to cover the screen), both on a
# virtual X display. Counts the program, the X server and, for wine, its
# own helper processes, measured once wine's start-up has settled.
# Usage: tools/measure_cpu_wine.sh [SECONDS] [PROGRAM] [OPTIONS...] (default -i)
# The options go to both builds, host arguments too (--scale whole).
# (builds build/ and build-windows/ when they are missing)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
program=${2:-spinsong}
shift $(($# < 2 ? $# : 2))
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(-i)
bash "$here/tools/install_deps.sh" wine
[ -x "$here/build/$program" ] || bash "$here/tools/build.sh" "$here/build" >/dev/null
[ -e "$here/build-windows/$program.scr" ] || bash "$here/tools/windows.sh" >/dev/null

work=$(mktemp -d)
xvfb_pid=""
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The server picks a free display number itself.
size=${SPIN_MEASURE_SIZE:-1280x960}
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=$(cat "$work/display")
export DISPLAY=":$display"
sleep 1
timeout 180 wine wineboot -i >/dev/null 2>&1
# What the new prefix starts (its services, the menu builder) is over
# before anything is measured.
timeout 120 wineserver -w

ticks_per_second=$(getconf CLK_TCK)
# User and system clock ticks of the given processes so far.
ticks() {
  local total=0 pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    # Fields 14 and 15, after the command name in brackets.
    read -r -a fields <<<"$({ sed 's/^.*) //' "/proc/$pid/stat"; } 2>/dev/null)"
    [ ${#fields[@]} -gt 12 ] || continue
    total=$((total + fields[11] + fields[12]))
  done
  echo $total
}
# The processes of this wine prefix, the program's own first. The X
# server, started with the prefix in its environment too, is counted apart.
wine_processes() {
  local pid
  for pid in /proc/[0-9]*; do
    pid=${pid#/proc/}
    [ "$pid" = "$xvfb_pid" ] && continue
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      echo "$pid"
  done
}
percent() { awk -v t="$1" -v s="$seconds" -v h="$ticks_per_second" 'BEGIN{printf "%5.1f", 100*t/h/s}'; }

# The lists of process ids are words, one an id.
# shellcheck disable=SC2086
measure() {
  local name=$1 program_pids=$2 helper_pids=$3
  local p0 h0 x0 p1 h1 x1
  p0=$(ticks $program_pids); h0=$(ticks $helper_pids); x0=$(ticks "$xvfb_pid")
  sleep "$seconds"
  p1=$(ticks $program_pids); h1=$(ticks $helper_pids); x1=$(ticks "$xvfb_pid")
  printf '%-34s program %s %%   wine helpers %s %%   X server %s %%   all %s %%\n' "$name" \
    "$(percent $((p1 - p0)))" "$(percent $((h1 - h0)))" "$(percent $((x1 - x0)))" \
    "$(percent $((p1 - p0 + h1 - h0 + x1 - x0)))"
}

echo "CPU over $seconds s of $program ${options[*]} at $size, 60 frames a second (one core = 100 %):"
SPIN_FPS=60 SPIN_SOUND=0 "$here/build/$program" --root "${options[@]}" >/dev/null 2>&1 &
linux_pid=$!
sleep 3
measure "Linux, the root window (--root)" "$linux_pid" ""
kill "$linux_pid"
wait "$linux_pid" 2>/dev/null || true

SPIN_FPS=60 SPIN_SOUND=0 wine "$here/build-windows/$program.scr" /s "${options[@]}" >/dev/null 2>&1 &
# The prefix's own services start with the first program: some seconds.
sleep 10
all=$(wine_processes)
saver_pids=""
helper_pids=""
for pid in $all; do
  if { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -q "$program.scr"; then
    saver_pids="$saver_pids $pid"
  else
    helper_pids="$helper_pids $pid"
  fi
done
measure "Windows build under wine (/s)" "$saver_pids" "$helper_pids"
xdotool mousemove 10 10
sleep 0.3
xdotool mousemove 400 300
sleep 2
